#include "core/support/app_folders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessello {
namespace {

// Points the application data folder at a fresh place for one test.
class DataHome {
 public:
  DataHome() : old_(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", Path().toUtf8()); }
  ~DataHome() { qputenv("XDG_DATA_HOME", old_); }
  QString Path() const { return dir_.path() + "/share"; }

 private:
  QTemporaryDir dir_;
  QByteArray old_;
};

TEST(AppFolders, ApplicationDataFolderIsMadeAndEndsWithOneSlash) {
  DataHome home;
  ASSERT_FALSE(QFileInfo::exists(home.Path()));
  const QString appData = GetSpecialFolder(kCsidlAppData);
  EXPECT_EQ(appData, home.Path() + "/");
  EXPECT_TRUE(QFileInfo(home.Path()).isDir());
  EXPECT_EQ(UserDataFolder(), home.Path() + "/Varnholt Labs/Tessello/");
  EXPECT_FALSE(QFileInfo::exists(UserDataFolder()));  // asking creates nothing below
  EXPECT_EQ(GetSpecialFolder(12345), "");

  // Nothing is cached: another data home gives another answer.
  DataHome other;
  EXPECT_EQ(GetSpecialFolder(kCsidlAppData), other.Path() + "/");
}

TEST(AppFolders, UserFoldersAreCreatedLevelByLevel) {
  DataHome home;
  QString error;
  const QString templates = EnsureUserDataFolder("Collages/3d", &error);
  EXPECT_EQ(templates, home.Path() + "/Varnholt Labs/Tessello/Collages/3d/");
  EXPECT_TRUE(QFileInfo(templates).isDir());
  EXPECT_EQ(EnsureUserDataFolder("Collages/3d", &error), templates);  // existing: fine

  // A file where a folder should be: reported, nothing else made.
  QFile blocker(home.Path() + "/Varnholt Labs/Tessello/Masks");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(EnsureUserDataFolder("Masks", &error), "");
  EXPECT_FALSE(error.isEmpty());
}

TEST(AppFolders, ProgramFolderOfABuildIsTheExecutablesFolder) {
  const QString folder = ProgramFolder();
  ASSERT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(
      QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
  EXPECT_TRUE(QFileInfo::exists(folder + "preset.dat"));
  EXPECT_EQ(InstallationDataRoot(), "");
}

TEST(AppFolders, AnInstalledProgramFindsItsContentInShare) {
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
  // Beside a bare bin/ (a copied program, a build) the executable's folder serves.
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin")), prefix.filePath("bin") + "/");
  ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/tessello")));
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin")), prefix.filePath("share/tessello/"));
  EXPECT_EQ(ShippedContentFolder(prefix.filePath("bin/")), prefix.filePath("share/tessello/"));
  EXPECT_EQ(ShippedContentFolder(""), "");
}

}  // namespace
}  // namespace tessello
