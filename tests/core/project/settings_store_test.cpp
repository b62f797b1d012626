/*
 * Tests the settings layer. RecentProjects ordering, case matching, limit and stored form are
 * covered, along with the recent-files menu builder and the SaveRing slot rotation. It also checks
 * the reading rules for main-window and picker values, and FileSettingsStore persistence, merging
 * between instances, failure on a full disk and setting aside unreadable files.
 * MemorySettingsStore serves the in-memory tests, while each FileSettingsStore test works in a
 * temporary folder.
 */
#include "core/project/file_settings_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "core/ini/small_disk.h"
#include "core/project/recent_projects.h"
#include "core/support/startup_notices.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::ReadAll;
using testing::WriteAll;

// Adding a path already in the list moves it to the front instead of duplicating it. Matching
// ignores letter case, and the newest spelling replaces the old one. The list keeps at most ten
// entries, dropping the oldest.
TEST(RecentProjects, OrderCaseAndLimit) {
  RecentProjects r;
  r.Add("/p/A.tslo");
  r.Add("/p/B.tslo");
  r.Add("/p/A.tslo");
  EXPECT_EQ(r.Items(), (QStringList{"/p/A.tslo", "/p/B.tslo"}));
  r.Add("/P/b.TSLO");  // the same file in another letter case takes its place, at the front
  EXPECT_EQ(r.Items(), (QStringList{"/P/b.TSLO", "/p/A.tslo"}));
  // Before the loop the list is [b, A]; adding 0 to 10 gives [10 … 0, b, A], cut to the newest
  // ten, 10 down to 1.
  for (int i = 0; i < 11; ++i) r.Add(QString("/p/%1.tslo").arg(i));
  ASSERT_EQ(r.Items().size(), 10);
  EXPECT_EQ(r.Items().front(), "/p/10.tslo");
  EXPECT_EQ(r.Items().back(), "/p/1.tslo");
  // Removal also matches case-insensitively and reports whether anything went, so the second call
  // returns false.
  EXPECT_TRUE(r.Remove("/P/5.TSLO"));
  EXPECT_FALSE(r.Remove("/p/5.tslo"));
  EXPECT_EQ(r.Items().size(), 9);
}

TEST(RecentProjects, StoredListIsBoundedByItsCount) {
  MemorySettingsStore store;
  RecentProjects r;
  for (const char* p : {"/c.tslo", "/b.tslo", "/a.tslo"}) r.Add(p);
  r.Save(store);
  RecentProjects shorter;
  shorter.Add("/z.tslo");
  shorter.Save(store);  // Project1 and Project2 stay behind
  // The first list was stored newest first (a, b, c), so its oldest path is left in Project2.
  EXPECT_EQ(store.ReadString("Project2"), QString("/c.tslo"));
  RecentProjects back;
  back.Load(store);
  EXPECT_EQ(back.Items(), QStringList{"/z.tslo"});

  // With the count at 4, the removed Project1 and the absent Project3 are skipped, leaving
  // Project0 and Project2.
  store.WriteInt("Projects", 4);
  store.Remove("Project1");  // a missing entry is skipped
  back.Load(store);
  EXPECT_EQ(back.Items(), (QStringList{"/z.tslo", "/c.tslo"}));
  store.WriteInt("Project0", 7);  // wrong kind: reading stops there
  back.Load(store);
  EXPECT_TRUE(back.Items().isEmpty());
  store.WriteInt("Projects", 2000000000);
  back.Load(store);  // returns promptly
}

// Only paths the predicate accepts become items. Each caption is a number from 1 with an ampersand
// accelerator and the bare file name, while listIndex keeps the position in the full list, so the
// second item is at index 6.
TEST(RecentProjects, MenuShowsExistingFilesWithTheirListIndex) {
  const QStringList items{"/gone/first.tslo", "/d/second.tslo", "/d/third.tslo", "/d/4.tslo",
                          "/d/5.tslo",        "/gone/6.tslo",   "/d/7.tslo"};
  const RecentMenu menu =
      BuildRecentMenu(items, [](const QString& p) { return !p.startsWith("/gone/"); });
  ASSERT_EQ(menu.menuItems.size(), 5u);
  EXPECT_EQ(menu.menuItems[0].caption, "&1. second.tslo");
  EXPECT_EQ(menu.menuItems[0].listIndex, 1);
  EXPECT_EQ(menu.menuItems[4].caption, "&5. 7.tslo");
  EXPECT_EQ(menu.menuItems[4].listIndex, 6);
  EXPECT_EQ(menu.labelCount, 4);
  EXPECT_TRUE(menu.submenuEnabled);

  // With no existing file, the menu has no items and no labels, and the submenu is disabled.
  const RecentMenu none = BuildRecentMenu({"/gone/x.tslo"}, [](const QString&) { return false; });
  EXPECT_TRUE(none.menuItems.empty());
  EXPECT_EQ(none.labelCount, 0);
  EXPECT_FALSE(none.submenuEnabled);
}

// Each Record writes to slot Prg<SPIndex> and advances the index, wrapping from 3 to 0, so four
// slots are used. A repeated path is recorded again rather than merged.
TEST(SaveRing, SlotsFilledInTurn) {
  MemorySettingsStore store;
  SaveRing ring;
  for (const char* p : {"/A.tslo", "/B.tslo", "/A.tslo"}) ring.Record(store, p);
  EXPECT_EQ(store.ReadString("Prg0"), QString("/A.tslo"));
  EXPECT_EQ(store.ReadString("Prg1"), QString("/B.tslo"));
  EXPECT_EQ(store.ReadString("Prg2"), QString("/A.tslo"));
  EXPECT_EQ(store.ReadInt("SPIndex"), 3);
  ring.Record(store, "/D.tslo");
  EXPECT_EQ(store.ReadString("Prg3"), QString("/D.tslo"));
  EXPECT_EQ(store.ReadInt("SPIndex"), 0);
}

TEST(MainWindowValues, ReadingRules) {
  MemorySettingsStore store;
  RecentProjects recent;
  // An empty store gives state 2 and leaves every other value unset.
  MainWindowValues first = LoadMainWindowValues(store, &recent);  // first start
  EXPECT_EQ(first.state, 2);
  EXPECT_FALSE(first.width || first.toolbarVisible || first.statusBarVisible || first.saveRingSlot);

  store.WriteInt("WS", 2);
  store.WriteInt("W", 500);
  // 258 is 256 + 2, so the 8-bit slot reads back 2.
  store.WriteInt("SPIndex", 258);
  store.WriteInt("MainPanel", 0);
  // With WS at 2 the stored width is not read, and MainPanel 0 reads as a hidden toolbar.
  MainWindowValues max = LoadMainWindowValues(store, &recent);
  EXPECT_FALSE(max.width.has_value());
  EXPECT_EQ(max.saveRingSlot, std::uint8_t{2});  // kept in 8 bits
  EXPECT_EQ(max.toolbarVisible, false);

  store.WriteInt("WS", 0);
  store.WriteInt("L", 10);
  // W is read before H and is kept; L and the toolbar come after H and stay unset.
  store.WriteString("H", "tall");  // wrong kind: the rest is not read
  MainWindowValues normal = LoadMainWindowValues(store, &recent);
  EXPECT_EQ(normal.state, 0);
  EXPECT_EQ(normal.width, 500);
  EXPECT_FALSE(normal.left.has_value());
  EXPECT_FALSE(normal.toolbarVisible.has_value());

  MainWindowGeometry g{800, 600, 0, 20, 30, false, true};
  recent.Add("/x.tslo");
  // Saving writes the recent list along with the geometry, and the load below recovers both into a
  // fresh list.
  ASSERT_TRUE(SaveMainWindowValues(store, recent, g).ok());
  RecentProjects back;
  MainWindowValues v = LoadMainWindowValues(store, &back);
  EXPECT_EQ(v.width, 800);
  EXPECT_EQ(v.height, 600);
  EXPECT_EQ(v.left, 20);
  EXPECT_EQ(v.top, 30);
  EXPECT_EQ(v.toolbarVisible, false);
  EXPECT_EQ(v.statusBarVisible, true);
  EXPECT_EQ(back.Items(), QStringList{"/x.tslo"});

  // As with the main window, state 2 leaves the width unread, while the folder is kept as given.
  ASSERT_TRUE(SavePickerValues(store, 2, 640, 480, "/home/u/Pictures").ok());
  const PickerValues picker = LoadPickerValues(store);
  EXPECT_EQ(picker.state, 2);
  EXPECT_FALSE(picker.width.has_value());
  EXPECT_EQ(picker.folder, QString("/home/u/Pictures"));
}

// An int comes back as an int, and a numeric string stays a string that ReadInt refuses. Key
// lookup ignores case, so "ws" finds "WS". Quotes, backslashes, CR/LF, '=' and brackets survive
// intact, and so does the empty string.
TEST(FileSettingsStore, ValuesKeepTheirKindAcrossRuns) {
  QTemporaryDir dir;
  // The nested folders do not exist yet, so Sync has to create them.
  const QString path = dir.filePath("cfg/Varnholt Labs/Tessello.conf");
  {
    FileSettingsStore store(path);
    store.WriteInt("WS", -5);
    store.WriteString("Number", "123");
    store.WriteString("Odd", " \"a\\b\"\r\nc= [d] ");
    store.WriteString("Empty", "");
    const Status synced = store.Sync();
    ASSERT_TRUE(synced.ok()) << synced.text().toStdString();
  }
  FileSettingsStore back(path);
  EXPECT_EQ(back.ReadInt("ws"), -5);
  EXPECT_EQ(back.ReadInt("Number"), std::nullopt);
  EXPECT_EQ(back.ReadString("Number"), QString("123"));
  EXPECT_EQ(back.ReadString("Odd"), QString(" \"a\\b\"\r\nc= [d] "));
  EXPECT_EQ(back.ReadString("Empty"), QString(""));
  EXPECT_FALSE(back.Contains("Missing"));
  EXPECT_TRUE(FileSettingsStore::DefaultPath().endsWith("/.config/Varnholt Labs/Tessello.conf"));
}

// Each Sync merges with the file on disk: two's B survives one's later sync, and one's removal of
// A is not undone by two's earlier write.
TEST(FileSettingsStore, TwoEditorsKeepEachOthersValues) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tessello.conf");
  FileSettingsStore one(path), two(path);
  one.WriteInt("A", 1);
  ASSERT_TRUE(one.Sync().ok());
  two.WriteInt("B", 2);
  ASSERT_TRUE(two.Sync().ok());
  one.Remove("A");
  one.WriteInt("C", 3);
  ASSERT_TRUE(one.Sync().ok());
  FileSettingsStore three(path);
  EXPECT_FALSE(three.Contains("A"));
  EXPECT_EQ(three.ReadInt("B"), 2);
  EXPECT_EQ(three.ReadInt("C"), 3);
}

TEST(FileSettingsStore, FullDiskKeepsTheGoodFile) {
  testing::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const QString path = disk.FilePath("Tessello.conf");
  FileSettingsStore store(path);
  store.WriteInt("WS", 0);
  store.WriteString("Project0", "/a.tslo");
  ASSERT_TRUE(store.Sync().ok());
  const QByteArray good = ReadAll(path);
  // Two thousand 60-character values, more than the small disk can hold.
  for (int i = 0; i < 2000; ++i) store.WriteString(QString("Big%1").arg(i), QString(60, u'x'));
  const Status full = store.Sync();
  // The failure is reported as NoSpace, and its message names the file.
  EXPECT_EQ(full.kind(), ErrorKind::NoSpace) << full.text().toStdString();
  EXPECT_TRUE(full.text().contains("Tessello.conf")) << full.text().toStdString();
  EXPECT_EQ(ReadAll(path), good);
  // Hidden is included so that a dot-named temporary file left behind would also be caught.
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tessello.conf"});
  ASSERT_TRUE(store.Reload().ok());  // nothing of the failed write is kept behind the scenes
  EXPECT_FALSE(store.Contains("Big0"));
}

// A settings file that can never be read (a link to a device, a FIFO, a huge or binary file) is
// set aside under a dated name and the run starts from the defaults, saying so once; the start
// never blocks or reads without end.
TEST(FileSettingsStore, ABrokenFileIsSetAsideAndToldOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tessello.conf");
  // Each case builds a different kind of unreadable file at the path.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
      {"2 MB of keys",
       [&] {
         QByteArray text = "[Tessello]\n";
         // 2 << 20 is 2,097,152 bytes; keys are added until the text reaches that size.
         for (int i = 0; text.size() < (2 << 20); ++i) text += "K" + QByteArray::number(i) + "=1\n";
         ASSERT_TRUE(WriteAll(path, text));
       }},
      {"binary",
       [&] {
         // A valid header and key followed by 64 NUL bytes; A must still be unread, so the whole
         // file is rejected.
         ASSERT_TRUE(WriteAll(path, QByteArray("[Tessello]\nA=1\n") + QByteArray(64, '\0')));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)TakeStartupNotices();
    // Clears what the last case left, including the set-aside file and any FIFO or link, so the
    // set-aside count starts at zero.
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
      QFile::remove(dir.filePath(f));
    c.make();
    FileSettingsStore store(path);
    EXPECT_FALSE(store.Contains("A"));
    // QFileInfo::exists follows links, so isSymLink catches a dangling link left at the path.
    EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
    const QStringList aside =
        QDir(dir.path()).entryList({"Tessello.conf.broken-*"}, QDir::Files | QDir::System);
    EXPECT_EQ(aside.size(), 1);
    const std::vector<StartupNotice> told = TakeStartupNotices();
    // Exactly one notice, keyed MSG_SETTINGS_SET_ASIDE, whose detail names the path.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].messageKey, "MSG_SETTINGS_SET_ASIDE");
    EXPECT_TRUE(told[0].detail.contains(path)) << told[0].detail.toStdString();
    // The next start finds no file and says nothing; the run's values go to a new one.
    FileSettingsStore next(path);
    EXPECT_TRUE(TakeStartupNotices().empty());
    next.WriteInt("A", 1);
    ASSERT_TRUE(next.Sync().ok());
    EXPECT_TRUE(QFileInfo(path).isFile());
  }
}

}  // namespace
}  // namespace tessello
