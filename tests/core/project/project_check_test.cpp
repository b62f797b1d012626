/*
 * Tests that opening a project refuses any file that is not one, refuses a cut project by naming
 * the first missing section or key, and lets a salvage open what remains. The refusal tests load
 * into a FixtureCollage document and check that it keeps what it had. Salvages load into a fresh
 * document that shares the fixture's host. The last test calls CheckIsProject and
 * CheckProjectComplete directly on an IniFile loaded from text.
 */
#include "core/project/project_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/project/collage_fixture.h"
#include "core/project/project_io.h"
#include "core/support/app_folders.h"
#include "support/files.h"
#include "support/message_check.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::FixtureCollage;
using testing::ReadAll;

// Nothing that is not a project opens as one: the document keeps what it had and the reason
// names the file.
TEST(ProjectCheck, ForeignFilesAreRefusedNamingTheFile) {
  FixtureCollage f;
  QByteArray random(5000, '\0');
  // A fixed seed gives the same 5000 bytes on every run, so a failure can be repeated.
  QRandomGenerator gen(7);
  for (char& c : random) c = char(gen.bounded(256));
  // A real PNG under a .tslo name, so it must be refused by its content, not by its extension.
  QImage photo(16, 16, QImage::Format_RGB32);
  photo.fill(Qt::red);
  const QString photoPath = f.dir.filePath("photo.png");
  ASSERT_TRUE(photo.save(photoPath));
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty.tslo", QByteArray()},
      {"random.tslo", random},
      {"photo.tslo", ReadAll(photoPath)},
      {"notes.tslo", "[Notes]\r\ntype=7\r\n"},
      {"unknown-type.tslo", "[Collage]\r\ntype=99\r\n[99]\r\nimagecount=0\r\n"},
      {"no-type.tslo", "[Collage]\r\nLayers=0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = f.dir.filePath(c.name);
    ASSERT_TRUE(testing::WriteAll(path, c.bytes));
    const Result<OpenFailures> opened = LoadCollageProject(f.doc, path, ProgramFolder());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.kind(), ErrorKind::UnknownFormat) << opened.text().toStdString();
    EXPECT_TRUE(opened.text().contains(path)) << opened.text().toStdString();
    // The fixture's count of 22 layers is unchanged, so a refused open left the document as it
    // was.
    EXPECT_EQ(f.doc.layers.Count(), 22);
  }
}

// A project cut short anywhere past its first section is refused naming the first part missing;
// a salvage opens what is left as a modified project that names no file, so saving asks where.
TEST(ProjectCheck, ACutProjectIsRefusedAndASalvageNeverNamesTheFile) {
  FixtureCollage f;
  const QString whole = f.dir.filePath("whole.tslo");
  ASSERT_TRUE(SaveCollageProject(f.doc, whole, ProgramFolder()).file.ok());
  const QByteArray bytes = ReadAll(whole);
  // Each fraction keeps the leading part of the saved file: 0.99 of a 1000-byte file keeps the
  // first 990 bytes.
  for (const double part : {0.3, 0.5, 0.7, 0.9, 0.99}) {
    SCOPED_TRACE(part);
    const QString cut = f.dir.filePath("cut.tslo");
    ASSERT_TRUE(testing::WriteAll(cut, bytes.left(qsizetype(bytes.size() * part))));
    const Result<OpenFailures> refused = LoadCollageProject(f.doc, cut, ProgramFolder());
    ASSERT_EQ(refused.kind(), ErrorKind::Truncated) << refused.text().toStdString();
    EXPECT_TRUE(refused.text().contains(cut));
    EXPECT_TRUE(MadeFromMessage(refused.text(),
                                {"ERR_PROJECT_KEY_MISSING", "ERR_PROJECT_SECTION_MISSING"}));
    // The refusal leaves the document naming the file it was saved to.
    EXPECT_EQ(f.doc.CurrentProjectFile, whole);

    // A fresh document, so what the salvage reads is not mixed with the fixture's layers.
    CollageDocument salvaged(&f.host);
    const Result<OpenFailures> opened =
        LoadCollageProject(salvaged, cut, ProgramFolder(), ProjectOpen::Salvage);
    ASSERT_TRUE(opened.ok()) << opened.text().toStdString();
    (void)opened->Notices();
    EXPECT_TRUE(salvaged.Modified);
    EXPECT_TRUE(salvaged.CurrentProjectFile.isEmpty());
    // The name is the cut file's base name without its extension.
    EXPECT_EQ(salvaged.ProjectName, "cut");
    // A cut file can lose layers, but a salvage never makes more than the whole file held.
    EXPECT_LE(salvaged.layers.Count(), 22);
  }
  // The whole file opens as it always did.
  CollageDocument back(&f.host);
  ASSERT_TRUE(Succeeded(LoadCollageProject(back, whole, ProgramFolder())));
  EXPECT_EQ(back.layers.Count(), 22);
  EXPECT_FALSE(back.Modified);
}

// An unknown layer ID is not checked for keys, so the next missing part is Layer1. A count that is
// not a number is named as the missing key itself.
TEST(ProjectCheck, TheFirstMissingPartIsNamed) {
  const struct {
    const char* text;
    const char* section;
    const char* key;  // null when the whole section is missing
  } cases[] = {
      {"[Collage]\ntype=7\n", "7", nullptr},
      {"[Collage]\ntype=7\n[7]\nw=10\n", "7", "imagecount"},
      {"[Collage]\ntype=7\n[7]\nimagecount=2\nim0=/a.png\n", "7", "im1"},
      {"[Collage]\ntype=7\nLayers=2\n[7]\nimagecount=0\n[Layer0]\nID=SL\n", "Layer0", "L"},
      {"[Collage]\ntype=7\nLayers=2\n[7]\nimagecount=0\n[Layer0]\nID=XX\n", "Layer1", nullptr},
      {"[Collage]\ntype=7\nLayers=1\n[7]\nimagecount=0\n[Layer0]\nID=IL\nL=0\nT=0\nR=9\nB=9\n"
       "Rotate=0\nFileName=/a.png\nCellW=5\nCellH=5\n",
       "Layer0", "SizeHint"},
      {"[Collage]\ntype=7\nLayers=x\n[7]\nimagecount=0\n", "Collage", "Layers"},
  };
  for (const auto& c : cases) {
    IniFile ini;
    ini.LoadFromText(QString::fromLatin1(c.text));
    ASSERT_TRUE(CheckIsProject(ini, "p.tslo").ok()) << c.text;
    const Status s = CheckProjectComplete(ini, "p.tslo");
    EXPECT_EQ(s.kind(), ErrorKind::Truncated) << c.text;
    // The template takes the file, then the key, then the section; a missing section leaves out
    // the key.
    const QString named =
        c.key ? MessageText("ERR_PROJECT_KEY_MISSING").arg("p.tslo", c.key, c.section)
              : MessageText("ERR_PROJECT_SECTION_MISSING").arg("p.tslo", c.section);
    EXPECT_EQ(s.text(), named);
  }
  // Layers=0 asks for no layer sections, and imagecount=1 is met by im0 alone.
  IniFile complete;
  complete.LoadFromText("[Collage]\ntype=7\nLayers=0\n[7]\nimagecount=1\nim0=/a.png\n");
  EXPECT_TRUE(CheckProjectComplete(complete, "p.tslo").ok());
}

}  // namespace
}  // namespace tessello
