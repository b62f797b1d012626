/*
 * Collects notices in a process-wide list under a mutex, so any thread may add one. Taking hands
 * over the whole list and leaves it empty, so each notice is returned once.
 */
#include "core/support/startup_notices.h"

#include <mutex>
#include <utility>

namespace tessello {

namespace {
std::mutex& NoticesMutex() {
  static std::mutex m;
  return m;
}
std::vector<StartupNotice>& Notices() {
  static std::vector<StartupNotice> notices;
  return notices;
}
}  // namespace

void AddStartupNotice(StartupNotice notice) {
  const std::lock_guard lock(NoticesMutex());
  Notices().push_back(std::move(notice));
}

std::vector<StartupNotice> TakeStartupNotices() {
  const std::lock_guard lock(NoticesMutex());
  return std::exchange(Notices(), {});
}

}  // namespace tessello
