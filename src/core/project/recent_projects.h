#pragma once
// The recent-projects list, the ring of last saved project paths, and the window values the
// editor keeps in its settings store between runs.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/support/settings_store.h"

namespace tessello {

// Most recent first, at most ten entries, no two equal without regard to letter case.
class RecentProjects {
 public:
  static constexpr int kMaxEntries = 10;

  // Moves the name to the front (an entry equal to it without regard to letter case is replaced
  // by it); the eleventh entry falls off.
  void Add(const QString& fileName);
  // Removes the first entry equal to the name without regard to letter case.
  bool Remove(const QString& fileName);
  void Clear() { items_.clear(); }
  const QStringList& Items() const { return items_; }

  // Reads "Projects" and "Project0".."ProjectN-1" (missing entries skipped); the list is
  // emptied first. Reading stops silently at a value of the wrong kind.
  void Load(const SettingsStore& store);
  // Writes "Projects" and one "Project" entry per item (longer old lists are left behind; the
  // count bounds the reading).
  void Save(SettingsStore& store) const;

 private:
  QStringList items_;
};

// What the recent-projects menu and the start page show: the entries whose files exist, in list
// order, numbered from 1; each carries its index in the list.
struct RecentMenuItem {
  QString caption;   // "&1. name.tslo" (the number is the keyboard accelerator)
  QString fileName;  // the file name without folder
  int listIndex = 0;
};
struct RecentMenu {
  std::vector<RecentMenuItem> menuItems;  // at most ten
  int labelCount = 0;  // the first labelCount items (at most four) fill the start-page labels;
                       // the other labels show CAPTION_EMPTY and are disabled
  bool submenuEnabled = false;
};
RecentMenu BuildRecentMenu(const QStringList& items,
                           const std::function<bool(const QString&)>& exists = {});

// The ring of the last saved projects: "Prg0".."Prg3" filled in turn, "SPIndex" the next slot.
class SaveRing {
 public:
  std::uint8_t Slot() const { return slot_; }
  void SetSlot(std::uint8_t slot) { slot_ = slot; }
  // Records a saved project: the slot advances (after 3 comes 0), "SPIndex" is written with the
  // new slot and then "Prg" + old slot with the path; the store is synced.
  void Record(SettingsStore& store, const QString& savedPath);

 private:
  std::uint8_t slot_ = 0;
};

// The main window's remembered layout.
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
struct MainWindowValues {
  int state = static_cast<int>(WindowState::Maximized);  // "WS"
  std::optional<int> width, height, left, top;           // only when not maximized
  std::optional<std::uint8_t> saveRingSlot;              // "SPIndex"
  std::optional<bool> toolbarVisible;                    // "MainPanel"
  std::optional<bool> statusBarVisible;                  // "StatusBar"
};
// Reads the recent list into recent, then "WS", "W", "H", "L", "T" (the last four only when the
// state is not maximized), "SPIndex", "MainPanel" and "StatusBar". A value of the wrong kind
// ends the reading; what was read stays.
MainWindowValues LoadMainWindowValues(const SettingsStore& store, RecentProjects* recent);

struct MainWindowGeometry {
  int width = 0, height = 0, state = 0, left = 0, top = 0;
  bool toolbarVisible = true, statusBarVisible = true;
};
// Writes the recent list, then "W", "H", "WS", "L", "T", "MainPanel", "StatusBar", and syncs.
Status SaveMainWindowValues(SettingsStore& store, const RecentProjects& recent,
                            const MainWindowGeometry& g);

// The photo picker's remembered window and folder.
struct PickerValues {
  std::optional<int> state, width, height;  // "opWS", "opW", "opH" (sizes only when not maximized)
  std::optional<QString> folder;            // "Path"
};
PickerValues LoadPickerValues(const SettingsStore& store);
Status SavePickerValues(SettingsStore& store, int state, int width, int height,
                        const QString& folder);

}  // namespace tessello
