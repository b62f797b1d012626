#include "core/project/autosave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "core/ini/ini_file.h"
#include "core/layers/image_layer.h"
#include "core/project/collage_fixture.h"
#include "core/support/app_folders.h"
#include "support/files.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::FixtureCollage;
using testing::ReadAll;
using testing::ScriptedUi;

TEST(Autosave, FolderFollowsTheStateHome) {
  const QByteArray before = qgetenv("XDG_STATE_HOME");
  qputenv("XDG_STATE_HOME", "/somewhere/state");
  EXPECT_EQ(AutosaveFolder(), "/somewhere/state/tessello/autosave");
  for (const char* unusable : {"", "relative/state"}) {
    qputenv("XDG_STATE_HOME", unusable);
    EXPECT_EQ(AutosaveFolder(), QDir::homePath() + "/.local/state/tessello/autosave");
  }
  qputenv("XDG_STATE_HOME", before);
}

// Written in the background and complete when it ends; a discard or a clean end removes the file
// and the lock, and nothing else is left in the folder.
TEST(Autosave, WritesInTheBackgroundAndCleansUp) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("state/tessello/autosave");
  QString file;
  {
    AutosaveSession session(folder);
    file = session.File();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(folder).absolutePath());
    ASSERT_TRUE(session.Write("first"));
    ASSERT_TRUE(session.Wait().ok());
    EXPECT_EQ(ReadAll(file), "first");
    ASSERT_TRUE(session.Write(QByteArray(1 << 20, 'x')));
    EXPECT_TRUE(session.Wait().ok());
    EXPECT_EQ(ReadAll(file).size(), 1 << 20);
    session.Discard();
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(session.Write("again"));
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

  // A folder that cannot be made: the write fails and names it.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  AutosaveSession nowhere(dir.filePath("file/autosave"));
  ASSERT_TRUE(nowhere.Write("lost"));
  const Status failed = nowhere.Wait();
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(failed.text().contains(QFileInfo(nowhere.File()).absolutePath()))
      << failed.text().toStdString();
}

// A file whose editor is gone (no lock, or a lock of a process that no longer runs) is offered
// once; the file of an editor that still runs is not.
TEST(Autosave, OnlyFilesOfEndedEditorsAreOrphans) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("autosave");
  AutosaveSession running(folder);
  ASSERT_TRUE(running.Write("still working"));
  ASSERT_TRUE(running.Wait().ok());
  QDir().mkpath(folder);
  const QString crashed = QDir(folder).filePath("4000000-1.tslo");
  QFile f(crashed);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("left behind");
  f.close();
  // The lock of a killed editor: a process id that runs no more.
  QFile lock(QDir(folder).filePath("4000000-1.lock"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write("4000000\ntessello\n\n");
  lock.close();

  AutosaveSession next(folder);
  EXPECT_EQ(next.Orphans(), QStringList{QFileInfo(crashed).absoluteFilePath()});
  EXPECT_EQ(next.Orphans(), QStringList()) << "claimed once";
  AutosaveSession third(folder);
  EXPECT_EQ(third.Orphans(), QStringList()) << "claimed by the session that offers it";
  next.Forget(QFileInfo(crashed).absoluteFilePath());
  EXPECT_FALSE(QFileInfo::exists(crashed));
  EXPECT_TRUE(QFileInfo::exists(running.File()));
}

// The autosaved text opens as the project it was made from: every layer, the photo list, the
// project's own file and name, and modified, since the work is not in that file.
TEST(Autosave, RestoredWorkIsTheProjectAsItWas) {
  FixtureCollage f;
  f.doc.CurrentProjectFile = f.dir.filePath("Отпуск.tslo");
  f.doc.ProjectName = "Отпуск";
  const QString file = f.dir.filePath("saved.tslo");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(AutosaveText(f.doc, ProgramFolder()));
  out.close();

  ScriptedUi host{MsgResult::Ok};
  CollageDocument back(&host);
  const Result<OpenFailures> restored = RestoreAutosavedProject(back, file, ProgramFolder());
  ASSERT_TRUE(Succeeded(restored));
  EXPECT_TRUE(restored->Notices().empty());
  EXPECT_TRUE(host.asked.isEmpty());
  EXPECT_EQ(back.photos, f.doc.photos);
  EXPECT_EQ(back.CurrentProjectFile, f.doc.CurrentProjectFile);
  EXPECT_EQ(back.ProjectName, "Отпуск");
  EXPECT_TRUE(back.Modified);
  ASSERT_EQ(back.layers.Count(), f.doc.layers.Count());
  for (int i = 0; i < back.layers.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.layers.At(i)->location, f.doc.layers.At(i)->location);
    EXPECT_TRUE(back.layers.At(i)->bitmap == f.doc.layers.At(i)->bitmap);
  }
  EXPECT_TRUE(back.canvas == f.doc.canvas);

  // An untitled project comes back untitled.
  f.doc.CurrentProjectFile.clear();
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(AutosaveText(f.doc, ProgramFolder()));
  out.close();
  CollageDocument untitled(&host);
  ASSERT_TRUE(Succeeded(RestoreAutosavedProject(untitled, file, ProgramFolder())));
  EXPECT_EQ(untitled.CurrentProjectFile, "");
  EXPECT_EQ(untitled.ProjectName, "Отпуск");
  EXPECT_FALSE(
      RestoreAutosavedProject(untitled, f.dir.filePath("gone.tslo"), ProgramFolder()).ok());
}

}  // namespace
}  // namespace tessello
