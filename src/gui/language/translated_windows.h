#pragma once
// One of every window that translates itself, made with inert services and the built-in texts
// showing: what the translator's template is written from and what the coverage check walks.
// A new translated window adds a line in MakeTranslatedWindows.

#include <QWidget>
#include <memory>
#include <vector>

#include "core/support/settings_store.h"

namespace tessello {

struct TranslatedWindows {
  MemorySettingsStore store;  // the main window reads and writes no user settings here
  std::vector<std::unique_ptr<QWidget>> windows;
  std::vector<QWidget*> List() const;
  // Owned windows go before their owner, who would delete them too.
  ~TranslatedWindows() {
    while (!windows.empty()) windows.pop_back();
  }
};

std::unique_ptr<TranslatedWindows> MakeTranslatedWindows();

// "tessello language-template [-o FILE]": writes the template of every translated window, with
// the built-in texts, to FILE (default Custom.ini in the program folder). Exit status 0 on
// success; the failure names the file on stderr.
int RunLanguageTemplate(const QStringList& args);

}  // namespace tessello
