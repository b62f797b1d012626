#pragma once
// A FIFO, a folder and a link to a device side by side, named like pictures, for checking that
// nothing we write ever takes the place of one.

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace tessello::testing {

class SpecialFiles {
 public:
  SpecialFiles() {
    EXPECT_EQ(::mkfifo(QFile::encodeName(Fifo()).constData(), 0600), 0);
    EXPECT_TRUE(QDir().mkdir(Folder()));
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/null"), Device()));
  }
  QString Fifo() const { return dir_.filePath(QStringLiteral("fifo.png")); }
  QString Folder() const { return dir_.filePath(QStringLiteral("folder.jpg")); }
  QString Device() const { return dir_.filePath(QStringLiteral("null.psd")); }
  QStringList All() const { return {Fifo(), Folder(), Device()}; }

  // Each is still what it was, and nothing was left beside them.
  void ExpectUntouched() const {
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Fifo()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    EXPECT_TRUE(QFileInfo(Device()).isSymLink());
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              3);
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace tessello::testing
