#pragma once
// What the start-up had to put right before any window existed (a settings file set aside, a
// language file refused): kept until the window can tell it, and told once.

#include <QString>
#include <vector>

namespace tessello {

struct StartupNotice {
  const char* messageKey;  // the message-table text, looked up when told (the language may
                           // not be chosen yet when the notice is made)
  QString detail;          // the file and the reason
};

void AddStartupNotice(StartupNotice notice);

// The notices so far, in order; the list is empty afterwards.
std::vector<StartupNotice> TakeStartupNotices();

}  // namespace tessello
