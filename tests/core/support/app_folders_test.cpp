/*
 * Tests how the program finds and creates its folders and how writers refuse the program folder.
 * DataHome supplies a data home path for the scope of a test. GetSpecialFolder, UserDataFolder and
 * EnsureUserDataFolder build paths below it, and ProgramFolder and ShippedContentFolder find the
 * executable's folder and the shipped content. IsInFolder decides containment for paths that may
 * not exist yet. WriteFileAtomically and SavePicture must refuse targets in the program folder.
 */
#include "core/support/app_folders.h"
#include "core/locale/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/imageio/picture_writer.h"
#include "core/support/atomic_file.h"
#include "support/data_home.h"

namespace tessello {
namespace {

using testing::DataHome;

TEST(AppFolders, ApplicationDataFolderIsMadeAndEndsWithOneSlash) {
  DataHome home;
  // The data home does not exist until the first request.
  ASSERT_FALSE(QFileInfo::exists(home.Path()));
  // Asking for the application data folder creates it, as the isDir check below confirms.
  const QString appData = GetSpecialFolder(kCsidlAppData);
  EXPECT_EQ(appData, home.Path() + "/");
  EXPECT_TRUE(QFileInfo(home.Path()).isDir());
  EXPECT_EQ(UserDataFolder(), home.Path() + "/Varnholt Labs/Tessello/");
  EXPECT_FALSE(QFileInfo::exists(UserDataFolder()));  // asking creates nothing below
  // An unknown folder id gives an empty string.
  EXPECT_EQ(GetSpecialFolder(12345), "");

  // Nothing is cached: another data home gives another answer.
  DataHome other;
  // The first DataHome is still in scope here, and the answer follows the newer one.
  EXPECT_EQ(GetSpecialFolder(kCsidlAppData), other.Path() + "/");
}

TEST(AppFolders, UserFoldersAreCreatedLevelByLevel) {
  DataHome home;
  // A single call creates both levels below the user data folder, and the result ends with a
  // slash.
  const Result<QString> templates = EnsureUserDataFolder("Collages/3d");
  ASSERT_TRUE(templates.ok()) << templates.text().toStdString();
  EXPECT_EQ(*templates, home.Path() + "/Varnholt Labs/Tessello/Collages/3d/");
  EXPECT_TRUE(QFileInfo(*templates).isDir());
  const Result<QString> again = EnsureUserDataFolder("Collages/3d");  // existing: fine
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *templates);

  // A file where a folder should be: reported, nothing else made.
  QFile blocker(home.Path() + "/Varnholt Labs/Tessello/Masks");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A regular file named Masks blocks the folder, so the call fails and names the path in its
  // message.
  const Result<QString> masks = EnsureUserDataFolder("Masks");
  EXPECT_FALSE(masks.ok());
  EXPECT_TRUE(masks.text().contains("Tessello/Masks")) << masks.text().toStdString();
}

TEST(AppFolders, ProgramFolderOfABuildIsTheExecutablesFolder) {
  const QString folder = ProgramFolder();
  ASSERT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(
      QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
  // preset.dat must sit beside the test executable, and a build reports no installation data root.
  EXPECT_TRUE(QFileInfo::exists(folder + "preset.dat"));
  EXPECT_EQ(InstallationDataRoot(), "");
}

TEST(AppFolders, AnInstalledProgramFindsItsContentInShare) {
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
  // Beside a bare bin/ (a copied program, a build) the executable's folder serves.
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin")), prefix.filePath("bin") + "/");
  ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/tessello")));
  // Once share/tessello exists beside bin it is chosen instead, with or without a trailing slash
  // on the bin path.
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin")), prefix.filePath("share/tessello/"));
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin/")), prefix.filePath("share/tessello/"));
  // An empty executable folder gives an empty answer.
  EXPECT_EQ(ShippedContentFolder(""), "");
}

TEST(AppFolders, InFolderResolvesLinksAndPathsNotThereYet) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/program";
  ASSERT_TRUE(QDir().mkpath(root + "/Collages/Simple"));
  // The link points at root, so paths through it must count as inside.
  ASSERT_TRUE(QFile::link(root, dir.path() + "/link"));
  struct Case {
    QString path;
    bool inside;
  };
  const Case cases[] = {
      {root, true},
      {root + "/", true},
      {root + "/Collages/Simple/0.blank", true},  // not there yet
      {root + "/new/deeper/file.png", true},
      {dir.path() + "/link/Collages/x.tslo", true},  // through a symbolic link
      {root + "/../program/x.jpg", true},
      {dir.path() + "/programme/x.jpg", false},  // a sibling sharing the prefix
      {dir.path() + "/x.jpg", false},
      {QString(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInFolder(c.path, root), c.inside) << c.path.toStdString();
  // A root that does not exist contains nothing, even a path that lies textually below it.
  EXPECT_FALSE(IsInFolder(root + "/x", dir.path() + "/missing"));
}

TEST(AppFolders, TheAtomicWriterRefusesTheProgramFolder) {
  // The test program's own folder stands in for the installed program's.
  const QString target = ProgramFolder() + "refused-by-the-writer.txt";
  const Status refused = WriteFileAtomically(target, "x");
  // The error is of kind NoPermission, and its message is the ERR_PROGRAM_FOLDER text with the
  // absolute target path.
  EXPECT_EQ(refused.kind(), ErrorKind::NoPermission);
  EXPECT_TRUE(refused.text().contains("refused-by-the-writer.txt")) << refused.text().toStdString();
  EXPECT_EQ(refused.text(),
            MessageText("ERR_PROGRAM_FOLDER").arg(QFileInfo(target).absoluteFilePath()));
  // The refusal happens before anything is created.
  EXPECT_FALSE(QFileInfo::exists(target));
  // The picture writer goes the same way.
  EXPECT_FALSE(SavePicture(Bitmap32(4, 4, 0xFF000000u), ProgramFolder() + "refused.png").ok());
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "refused.png"));

  QTemporaryDir elsewhere;
  // The same writer succeeds in a temporary folder, so the refusal depends only on where the
  // target is.
  EXPECT_TRUE(WriteFileAtomically(elsewhere.filePath("fine.txt"), "x").ok());
}

}  // namespace
}  // namespace tessello
