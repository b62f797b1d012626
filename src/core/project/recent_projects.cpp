/*
 * Keeps the recent-projects list (newest first, capped at kMaxEntries) and moves it, the main
 * window layout and the photo picker values to and from a SettingsStore. BuildRecentMenu turns the
 * list into numbered menu entries, skipping files that no longer exist. SaveRing cycles the last
 * saved paths through slots 0..3. Each loader stops at the first value of the wrong kind and keeps
 * what it had already read.
 */
#include "core/project/recent_projects.h"

#include <QFileInfo>
#include <algorithm>

#include "core/support/text_helpers.h"

namespace tessello {

namespace {
QString BareName(const QString& path) {
  // lastIndexOf gives -1 when the path has neither separator, so slash + 1 is 0 and the whole text
  // comes back; "C:\a/b.tslo" gives "b.tslo".
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(slash + 1);
}
}  // namespace

void RecentProjects::Add(const QString& fileName) {
  const int i = IndexOfText(fileName, items_);
  if (i >= 0) items_.removeAt(i);
  // With ten entries already, the prepend makes eleven and the trim below drops the one at index
  // 10.
  items_.prepend(fileName);
  while (items_.size() > kMaxEntries) items_.removeAt(kMaxEntries);
}

bool RecentProjects::Remove(const QString& fileName) {
  const int i = IndexOfText(fileName, items_);
  if (i < 0) return false;
  items_.removeAt(i);
  return true;
}

void RecentProjects::Load(const SettingsStore& store) {
  items_.clear();
  // A "Projects" value that is present but not a number leaves the list empty.
  if (store.Contains(QStringLiteral("Projects")) && !store.ReadInt(QStringLiteral("Projects")))
    return;
  // A damaged count cannot make the loop run on for long.
  const int count = std::min(store.ReadInt(QStringLiteral("Projects")).value_or(0), 10000);
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("Project%1").arg(i);
    if (!store.Contains(name)) continue;
    const auto v = store.ReadString(name);
    // Entries read before the bad value stay in the list.
    if (!v) return;  // a value of the wrong kind ends the reading
    items_ << *v;
  }
}

void RecentProjects::Save(SettingsStore& store) const {
  // Entries from a longer earlier list remain in the store, but this count keeps Load from reading
  // them.
  store.WriteInt(QStringLiteral("Projects"), static_cast<int>(items_.size()));
  for (int i = 0; i < items_.size(); ++i)
    store.WriteString(QStringLiteral("Project%1").arg(i), items_[i]);
}

RecentMenu BuildRecentMenu(const QStringList& items,
                           const std::function<bool(const QString&)>& exists) {
  RecentMenu menu;
  int j = 1;
  // j counts only the entries shown, so the loop ends once ten existing files are listed, however
  // many are missing.
  for (int i = 0; i < items.size() && j <= RecentProjects::kMaxEntries; ++i) {
    const bool there = exists ? exists(items[i]) : QFileInfo(items[i]).isFile();
    if (!there) continue;
    RecentMenuItem item;
    item.fileName = BareName(items[i]);
    item.caption = QStringLiteral("&%1. %2").arg(j).arg(item.fileName);
    // listIndex points into the full list, not the menu: with items {missing, b.tslo}, the only
    // entry is "&1. b.tslo" with listIndex 1.
    item.listIndex = i;
    menu.menuItems.push_back(item);
    if (j <= 4) menu.labelCount = j;
    ++j;
  }
  menu.submenuEnabled = !menu.menuItems.empty();
  return menu;
}

void SaveRing::Record(SettingsStore& store, const QString& savedPath) {
  const QString name = QStringLiteral("Prg%1").arg(slot_);
  // From slot 3 the name is "Prg3", slot_ becomes 4, then wraps to 0, and "SPIndex" is written as
  // 0.
  slot_ = static_cast<std::uint8_t>(slot_ + 1);
  if (slot_ > 3) slot_ = 0;
  store.WriteInt(QStringLiteral("SPIndex"), slot_);
  store.WriteString(name, savedPath);
  (void)store.Sync();  // a settings failure never troubles a save
}

MainWindowValues LoadMainWindowValues(const SettingsStore& store, RecentProjects* recent) {
  MainWindowValues v;
  if (recent) recent->Load(store);
  // Each value, when present, must be a number; one that is not ends the reading.
  auto number = [&](const char* name, bool* stop) -> std::optional<int> {
    // Once stop is set, every later call returns nothing without reading, so one bad value skips
    // the rest.
    if (*stop || !store.Contains(QString::fromLatin1(name))) return std::nullopt;
    const auto n = store.ReadInt(QString::fromLatin1(name));
    if (!n) *stop = true;
    return n;
  };
  bool stop = false;
  if (const auto ws = number("WS", &stop)) v.state = *ws;
  if (stop) return v;
  // A missing "WS" leaves state at its Maximized default, so the sizes are not read.
  if (v.state != static_cast<int>(WindowState::Maximized)) {
    v.width = number("W", &stop);
    v.height = number("H", &stop);
    v.left = number("L", &stop);
    v.top = number("T", &stop);
    if (stop) return v;
  }
  if (const auto sp = number("SPIndex", &stop)) v.saveRingSlot = static_cast<std::uint8_t>(*sp);
  if (const auto mp = number("MainPanel", &stop)) v.toolbarVisible = *mp != 0;
  if (const auto sb = number("StatusBar", &stop)) v.statusBarVisible = *sb != 0;
  return v;
}

Status SaveMainWindowValues(SettingsStore& store, const RecentProjects& recent,
                            const MainWindowGeometry& g) {
  recent.Save(store);
  store.WriteInt(QStringLiteral("W"), g.width);
  store.WriteInt(QStringLiteral("H"), g.height);
  store.WriteInt(QStringLiteral("WS"), g.state);
  store.WriteInt(QStringLiteral("L"), g.left);
  store.WriteInt(QStringLiteral("T"), g.top);
  store.WriteBool(QStringLiteral("MainPanel"), g.toolbarVisible);
  store.WriteBool(QStringLiteral("StatusBar"), g.statusBarVisible);
  return store.Sync();
}

PickerValues LoadPickerValues(const SettingsStore& store) {
  PickerValues v;
  v.state = store.ReadInt(QStringLiteral("opWS"));
  // A missing or non-numeric "opWS" counts as 0 here, so the sizes are read.
  if (v.state.value_or(0) != static_cast<int>(WindowState::Maximized)) {
    v.width = store.ReadInt(QStringLiteral("opW"));
    v.height = store.ReadInt(QStringLiteral("opH"));
  }
  v.folder = store.ReadString(QStringLiteral("Path"));
  return v;
}

Status SavePickerValues(SettingsStore& store, int state, int width, int height,
                        const QString& folder) {
  store.WriteInt(QStringLiteral("opWS"), state);
  store.WriteInt(QStringLiteral("opW"), width);
  store.WriteInt(QStringLiteral("opH"), height);
  store.WriteString(QStringLiteral("Path"), folder);
  return store.Sync();
}

}  // namespace tessello
