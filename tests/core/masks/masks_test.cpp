/*
 * Checks the collage mask and the paths of its files. It covers which pixel colours count as
 * inside, and how canvas coordinates map onto the mask bitmap with rounding and clamping. It
 * checks the all-inside fallback and its message when a mask can't be read, and that the shipped
 * masks load as shapes. The path tests cover how a mask's path is stored in a project, found again
 * on reading and listed for the library from the program's and the user's Masks folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "core/masks/collage_mask.h"
#include "core/masks/mask_names.h"

namespace tessello {
namespace {

TEST(CollageMask, PixelRule) {
  struct Case {
    Color32 c;
    bool inside;
  };
  // In these cases a pixel is inside when one of its red, green or blue values is under 100; alpha
  // makes no difference.
  const Case cases[] = {
      {Argb(255, 99, 255, 255), true},   {Argb(255, 100, 100, 100), false},
      {Argb(255, 255, 0, 0), true},      {Argb(255, 0, 0, 0), true},
      {Argb(255, 255, 255, 255), false}, {Argb(0, 255, 255, 99), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMaskPixelInside(c.c), c.inside) << std::hex << c.c;
}

TEST(CollageMask, LooksUpStretchedAndClampedPixels) {
  // A 400 × 400 mask over a 1200 × 600 canvas, white except for marked pixels.
  Bitmap32 picture(400, 400, 0xFFFFFFFF);
  picture.SetPixel(399, 399, 0xFF000000);
  picture.SetPixel(0, 200, 0xFF000000);
  picture.SetPixel(2, 0, 0xFF000000);
  // A column is x × 400 / 1200 and a row y × 400 / 600, rounded, then clamped to 0..399.
  const CollageMask mask(picture);
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {1199, 599, true},   // column round(399.67) = 400, clamped to 399; row 399
      {5000, 9000, true},  // far past the bottom-right corner: the last column and row
      {1195, 599, false},  // column round(398.33) = 398
      {-50, 300, true},    // left of the canvas: first column, row 200
      {0, 299, false},     // row round(199.33) = 199
      {7.5, 0, true},      // column 2.5 rounds to 2 (half to even)
      {10.5, 0, false},    // column 3.5 rounds to 4
      {600, 300, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mask.IsInMask(c.x, c.y, 1200, 600), c.inside) << c.x << "," << c.y;
}

TEST(CollageMask, UnreadableMaskFallsBackToAllInside) {
  QTemporaryDir dir;
  const QString notAPicture = dir.filePath("broken.bmp");
  QFile f(notAPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("BM this is no bitmap");
  f.close();
  for (const QString& path : {QString(), dir.filePath("missing.png"), notAPicture}) {
    // The mask starts as a 4 × 4 picture, so the 10 × 10 all-inside result shows that the failed
    // load replaced it.
    CollageMask mask(Bitmap32(4, 4, 0xFFFFFFFF));
    const Status read = LoadCollageMask(path, mask);
    EXPECT_FALSE(read.ok()) << path.toStdString();
    // The reason names the file, so a message can say which shape failed.
    if (!path.isEmpty()) {
      EXPECT_TRUE(read.text().contains(path)) << read.text().toStdString();
    }
    EXPECT_EQ(mask.Width(), 10);
    EXPECT_EQ(mask.Height(), 10);
    EXPECT_TRUE(mask.IsInMask(0, 0, 100, 100));
    EXPECT_TRUE(mask.IsInMask(99, 99, 100, 100));
  }
  // The message is the built-in prefix and the path, then a newline and the reason.
  EXPECT_TRUE(MaskNotLoadedText("/m/cut.bmp", Fail(ErrorKind::Truncated, "the file ends early"))
                  .startsWith(QString::fromUtf8(
                      "Не удалось загрузить файл формы коллажа: /m/cut.bmp\nthe file ends early")));
}

TEST(CollageMask, ShippedMasksReadAsShapes) {
  const QDir masks(QStringLiteral(TESSELLO_DATA_DIR "/Masks"));
  const QStringList files = masks.entryList({"*.bmp"}, QDir::Files);
  // The shipped folder must hold at least 12 bitmaps.
  ASSERT_GE(files.size(), 12);
  for (const QString& name : files) {
    CollageMask mask;
    ASSERT_TRUE(LoadCollageMask(masks.filePath(name), mask).ok()) << name.toStdString();
    // Each shape leaves the corners outside and holds some of the canvas.
    EXPECT_FALSE(mask.IsInMask(0, 0, 800, 600)) << name.toStdString();
    // The grid has 40 × 30 = 1200 sample points, and more than 120 of them must be inside.
    int inside = 0;
    for (int y = 0; y < 600; y += 20)
      for (int x = 0; x < 800; x += 20) inside += mask.IsInMask(x, y, 800, 600);
    EXPECT_GT(inside, 30 * 40 / 10) << name.toStdString();
  }
}

TEST(MaskNames, StoredFormIsBareNameOnlyInTheShippedFolder) {
  struct Case {
    const char* maskname;
    const char* stored;
  };
  const Case cases[] = {
      {"/opt/PROG/Masks/Heart.png", "Heart.png"},
      {"/opt/Prog/masks/Heart.png", "Heart.png"},
      {"/opt/Prog/Masks/Sub/Star.png", "/opt/Prog/Masks/Sub/Star.png"},
      {"/home/me/.local/share/Varnholt Labs/Tessello/Masks/UserMask1.bmp",
       "/home/me/.local/share/Varnholt Labs/Tessello/Masks/UserMask1.bmp"},
      {"", ""},
      {"Heart.png", "Heart.png"},
  };
  // Only a file directly inside the program's Masks folder is stored by bare name, with the folder
  // names matched in any case. A subfolder, a user mask, an empty name or a bare name is kept as
  // given.
  for (const Case& c : cases)
    EXPECT_EQ(MaskFileForProject(QString::fromUtf8(c.maskname), "/opt/Prog/"),
              QString::fromUtf8(c.stored))
        << c.maskname;
}

TEST(MaskNames, ReadingFindsShippedMasksAndKeepsEverythingElse) {
  QTemporaryDir program;
  const QString folder = program.path() + "/";
  ASSERT_TRUE(QDir(folder).mkpath("Masks"));
  QFile heart(folder + "Masks/Heart.bmp");
  ASSERT_TRUE(heart.open(QIODevice::WriteOnly));
  heart.close();
  // A bare name is made a full path only if that file exists in the program's Masks folder; other
  // names, absolute paths and an empty name come back unchanged.
  EXPECT_EQ(ResolveMaskName("Heart.bmp", folder), folder + "Masks/Heart.bmp");
  EXPECT_EQ(ResolveMaskName("Gone.bmp", folder), "Gone.bmp");
  EXPECT_EQ(ResolveMaskName("", folder), "");
  EXPECT_EQ(ResolveMaskName("/elsewhere/Star.bmp", folder), "/elsewhere/Star.bmp");
  // Writing and reading back a shipped mask gives the same full path.
  EXPECT_EQ(ResolveMaskName(MaskFileForProject(folder + "Masks/Heart.bmp", folder), folder),
            folder + "Masks/Heart.bmp");
}

TEST(MaskNames, LibraryListsShippedThenUserPictureFilesWithoutSubfolders) {
  QTemporaryDir program, data;
  const QString prog = program.path() + "/", user = data.path() + "/";
  auto touch = [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // No folders at all: an empty library, no error.
  EXPECT_TRUE(ListMaskFiles(prog, user).isEmpty());
  EXPECT_TRUE(ListMaskFiles(prog, "").isEmpty());

  ASSERT_TRUE(QDir(prog).mkpath("Masks/Sub"));
  touch(prog + "Masks/Heart.bmp");
  touch(prog + "Masks/Star.png");
  touch(prog + "Masks/readme.txt");
  touch(prog + "Masks/Sub/Deep.bmp");
  EXPECT_EQ(UserMaskFolderOf(user), user + "Masks/");
  ASSERT_TRUE(QDir(user).mkpath("Masks"));
  touch(user + "Masks/UserMask1.bmp");

  const QStringList list = ListMaskFiles(prog, user);
  // readme.txt and Sub/Deep.bmp are not listed: only picture files lying directly in a Masks
  // folder count.
  ASSERT_EQ(list.size(), 3);
  // Shipped masks come first, in whatever order the folder gives them.
  EXPECT_EQ(QSet<QString>(list.begin(), list.begin() + 2),
            (QSet<QString>{prog + "Masks/Heart.bmp", prog + "Masks/Star.png"}));
  EXPECT_EQ(list[2], user + "Masks/UserMask1.bmp");
}

}  // namespace
}  // namespace tessello
