// The files the editor is asked to open: a project, or photos for a new collage, and a line for
// each one that is not opened.
#include "core/project/named_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/locale/messages.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::WriteAll;

class NamedFilesTest : public ::testing::Test {
 protected:
  NamedFilesTest() {
    for (const char* name :
         {"a.jpg", "b.HEIC", "notes.txt", "p.tslo", "q.tslo", "photos/b2.png", "photos/B1.jpg",
          "photos/a10.tif", "photos/info.txt", "photos/sub/deep.jpg", "empty/readme.txt"}) {
      QDir().mkpath(QFileInfo(Path(name)).absolutePath());
      EXPECT_TRUE(WriteAll(Path(name), name));
    }
    EXPECT_TRUE(WriteAll(Path("p.tslo"), "[Collage]\r\nCollageType=1\r\n"));
    // A project under another name, with the byte-order mark an editor may put first.
    EXPECT_TRUE(WriteAll(Path("renamed.dat"), "\xEF\xBB\xBF[Collage]\r\n"));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QStringList Paths(std::initializer_list<const char*> names) const {
    QStringList out;
    for (const char* n : names) out << Path(n);
    return out;
  }
  // Each line names its file, in the order the files were named.
  void ExpectNotOpened(const NamedFiles& got, std::initializer_list<const char*> names) {
    ASSERT_EQ(got.notOpened.size(), qsizetype(names.size()))
        << got.notOpened.join('\n').toStdString();
    int i = 0;
    for (const char* n : names)
      EXPECT_TRUE(got.notOpened[i++].startsWith(QDir::toNativeSeparators(Path(n)))) << n;
  }
  QTemporaryDir dir;
};

TEST_F(NamedFilesTest, PhotosInTheOrderNamedAndAFoldersPicturesAsThePickerTakesThem) {
  const NamedFiles got = SortNamedFiles(Paths({"b.HEIC", "photos", "a.jpg"}));
  EXPECT_TRUE(got.project.isEmpty());
  // By name without regard to case; the subfolder is not entered, the text file left out.
  EXPECT_EQ(got.photos,
            Paths({"b.HEIC", "photos/a10.tif", "photos/B1.jpg", "photos/b2.png", "a.jpg"}));
  EXPECT_TRUE(got.notOpened.isEmpty());
  EXPECT_TRUE(NotOpenedText(got).isEmpty());
}

TEST_F(NamedFilesTest, WhatCannotBeOpenedIsNamedAndTheRestStays) {
  const NamedFiles got =
      SortNamedFiles(Paths({"gone.jpg", "a.jpg", "notes.txt", "empty", "missing-folder"}));
  EXPECT_EQ(got.photos, Paths({"a.jpg"}));
  EXPECT_TRUE(got.project.isEmpty());
  ExpectNotOpened(got, {"gone.jpg", "notes.txt", "empty", "missing-folder"});
  // Three different reasons: no such file, not a picture or project, no pictures in the folder.
  EXPECT_EQ(got.notOpened[0].mid(Path("gone.jpg").size()),
            got.notOpened[3].mid(Path("missing-folder").size()));
  EXPECT_NE(got.notOpened[0].mid(Path("gone.jpg").size()),
            got.notOpened[1].mid(Path("notes.txt").size()));
  EXPECT_NE(got.notOpened[1].mid(Path("notes.txt").size()),
            got.notOpened[2].mid(Path("empty").size()));
}

TEST_F(NamedFilesTest, AProjectOpensAloneAndWhatCameWithItIsNamed) {
  struct Case {
    std::initializer_list<const char*> named;
    const char* project;
    std::initializer_list<const char*> notOpened;
  } cases[] = {
      {{"p.tslo"}, "p.tslo", {}},
      {{"renamed.dat"}, "renamed.dat", {}},
      // Photos before the project are not opened either; a folder is one line.
      {{"a.jpg", "p.tslo", "photos", "q.tslo"}, "p.tslo", {"a.jpg", "photos", "q.tslo"}},
      {{"gone.tslo", "q.tslo", "p.tslo"}, "q.tslo", {"gone.tslo", "p.tslo"}},
  };
  for (const Case& c : cases) {
    const NamedFiles got = SortNamedFiles(Paths(c.named));
    EXPECT_EQ(got.project, Path(c.project));
    EXPECT_TRUE(got.photos.isEmpty());
    ExpectNotOpened(got, c.notOpened);
    for (const QString& line : got.notOpened) {
      if (!line.startsWith(Path("gone.tslo"))) {
        EXPECT_TRUE(line.contains(Path(c.project)));
      }
    }
  }
}

TEST_F(NamedFilesTest, TheMessageShowsTheFirstLinesAndCountsTheRest) {
  QStringList many;
  for (int i = 0; i < 20; ++i) many << Path("gone.jpg").replace("gone", QString("gone%1").arg(i));
  const QString text = NotOpenedText(SortNamedFiles(many));
  EXPECT_TRUE(text.startsWith(MessageText("MSG_NAMED_NOT_OPENED")));
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(many[11])));
  EXPECT_FALSE(text.contains(QDir::toNativeSeparators(many[12])));
  EXPECT_TRUE(text.endsWith(MessageText("MSG_NAMED_MORE").arg(8)));
}

}  // namespace
}  // namespace tessello
