// The mask editor's pixel work, undo history and new-file rule, checked on small canvases.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "core/ini/small_disk.h"
#include "core/masks/collage_mask.h"
#include "core/masks/mask_history.h"
#include "core/masks/mask_painting.h"
#include "core/masks/mask_store.h"
#include "support/data_home.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::DataHome;
using testing::ReadAll;

// Opaque white and black, with alpha in the top byte.
constexpr Color32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// A pixel counts only on an exact match, alpha included.
int CountColour(const Bitmap32& b, Color32 c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

// The smallest rectangle holding every pixel that differs between two bitmaps.
QRect Difference(const Bitmap32& a, const Bitmap32& b) {
  // Starts as a null QRect and grows by one-pixel rectangles, so identical bitmaps give an empty
  // rectangle, the same as a draw that changed nothing.
  QRect r;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(MaskLine, RoundEndedStrokeOfTheGivenWidth) {
  Bitmap32 canvas(100, 60, kWhite);
  const Bitmap32 before = canvas;
  const QRect changed = DrawMaskLine(canvas, QPoint(20, 30), QPoint(70, 30), 20, kBlack);
  EXPECT_EQ(changed, Difference(before, canvas));
  // Width 20 means a radius of 10 around the segment from (20,30) to (70,30), so the changed area
  // spans columns 10..80 and rows 20..40 inclusive.
  EXPECT_EQ(changed, QRect(QPoint(10, 20), QPoint(80, 40)));
  struct Case {
    int x, y;
    bool black;
  };
  // (12,22) lies inside the bounding box but about 11.3 from the start point, outside the round
  // cap. At the end, (77,37) lies about 9.9 from (70,30), inside, and (78,38) about 11.3, outside.
  const Case cases[] = {
      {45, 20, true},  {45, 40, true},  {45, 19, false}, {45, 41, false},  // width 20 across
      {10, 30, true},  {9, 30, false},                                     // round start
      {77, 37, true},  {78, 38, false},                                    // round end corner
      {12, 22, false},                                                     // no square corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(canvas.Pixel(c.x, c.y) == kBlack, c.black) << c.x << "," << c.y;
}

TEST(MaskLine, ThinLinesLeaveNoGapForAFill) {
  // A closed outline of one-pixel segments at awkward angles: a fill inside stays inside.
  for (int width : {1, 2, 3}) {
    Bitmap32 canvas(120, 120, kWhite);
    const QPoint corners[] = {{10, 60}, {57, 7}, {113, 71}, {41, 115}};
    for (int i = 0; i < 4; ++i)
      DrawMaskLine(canvas, corners[i], corners[(i + 1) % 4], width, kBlack);
    FloodFillToBorder(canvas, QPoint(60, 60), kBlack);
    EXPECT_EQ(canvas.Pixel(1, 1), kWhite) << "width " << width;
    EXPECT_EQ(canvas.Pixel(118, 118), kWhite) << "width " << width;
    EXPECT_EQ(canvas.Pixel(60, 60), kBlack);
  }
}

TEST(MaskLine, ClippedAtTheCanvasAndAPointIsADot) {
  Bitmap32 canvas(30, 20, kWhite);
  // The line is clipped to the canvas: a width of 4 gives rows 5±2 = 3..7, and columns 0 up to the
  // end point 5 plus 2 = 7.
  EXPECT_EQ(DrawMaskLine(canvas, QPoint(-40, 5), QPoint(5, 5), 4, kBlack),
            QRect(QPoint(0, 3), QPoint(7, 7)));
  EXPECT_EQ(DrawMaskLine(canvas, QPoint(20, 10), QPoint(20, 10), 1, kBlack), QRect(20, 10, 1, 1));
  EXPECT_EQ(DrawMaskLine(canvas, QPoint(500, 500), QPoint(600, 500), 9, kBlack), QRect());
  // Drawing over what is already there changes nothing.
  EXPECT_EQ(DrawMaskLine(canvas, QPoint(20, 10), QPoint(20, 10), 1, kBlack), QRect());
}

TEST(MaskFill, FillsTheAreaEnclosedByTheDrawingColour) {
  Bitmap32 canvas(40, 30, kWhite);
  DrawMaskLine(canvas, QPoint(10, 5), QPoint(10, 25), 1, kBlack);
  DrawMaskLine(canvas, QPoint(30, 5), QPoint(30, 25), 1, kBlack);
  DrawMaskLine(canvas, QPoint(10, 5), QPoint(30, 5), 1, kBlack);
  DrawMaskLine(canvas, QPoint(10, 25), QPoint(30, 25), 1, kBlack);
  // A grey pixel inside is not a border: it is filled over.
  canvas.SetPixel(20, 15, Argb(255, 90, 90, 90));
  // The outline is a 21 × 21 ring at columns 10..30 and rows 5..25, and the fill covers its 19 ×
  // 19 inside, 11..29 by 6..24; with the ring that makes 441 black pixels.
  EXPECT_EQ(FloodFillToBorder(canvas, QPoint(15, 10), kBlack),
            QRect(QPoint(11, 6), QPoint(29, 24)));
  EXPECT_EQ(canvas.Pixel(20, 15), kBlack);
  EXPECT_EQ(CountColour(canvas, kBlack), 21 * 21);
  // Starting on the border colour does nothing, whatever the alpha there.
  canvas.SetPixel(0, 0, Argb(0, 0, 0, 0));
  EXPECT_EQ(FloodFillToBorder(canvas, QPoint(0, 0), kBlack), QRect());
  EXPECT_EQ(canvas.Pixel(0, 0), Argb(0, 0, 0, 0));
  EXPECT_EQ(FloodFillToBorder(canvas, QPoint(40, 0), kBlack), QRect());  // off the canvas
  // White fills outside up to the black square.
  EXPECT_EQ(FloodFillToBorder(canvas, QPoint(1, 1), kWhite), QRect());  // already white
  // The outside turns black up to the square. The transparent pixel at (0,0) is taken as border,
  // so it stays Argb(0,0,0,0), which leaves one pixel short of all 1200.
  EXPECT_EQ(FloodFillToBorder(canvas, QPoint(1, 1), kBlack), QRect(QPoint(0, 0), QPoint(39, 29)));
  EXPECT_EQ(CountColour(canvas, kBlack), 40 * 30 - 1);
}

TEST(MaskInvert, FreshCanvasBecomesTransparentBlackThatCountsAsInside) {
  Bitmap32 canvas(8, 6, kWhite);
  canvas.SetPixel(3, 2, Argb(255, 10, 200, 30));
  // Inversion flips each colour channel and sets alpha to 0, so (10,200,30) becomes (245,55,225)
  // and white becomes transparent black.
  EXPECT_EQ(InvertMask(canvas), QRect(0, 0, 8, 6));
  EXPECT_EQ(canvas.Pixel(0, 0), Argb(0, 0, 0, 0));
  EXPECT_EQ(canvas.Pixel(3, 2), Argb(0, 245, 55, 225));
  EXPECT_TRUE(IsMaskPixelInside(canvas.Pixel(0, 0)));
  EXPECT_EQ(FillMask(canvas, kWhite), QRect(0, 0, 8, 6));
  EXPECT_EQ(CountColour(canvas, kWhite), 48);
  EXPECT_EQ(ToggledMaskColor(kWinWhite), kWinBlack);
  EXPECT_EQ(ToggledMaskColor(kWinBlack), kWinWhite);
  // The two window colours swap with each other, and any other value gives kWinWhite.
  EXPECT_EQ(ToggledMaskColor(0x123456), kWinWhite);
}

TEST(MaskHistory, UndoAndRedoRestoreEveryStepExactly) {
  MaskHistory history;
  Bitmap32 canvas(50, 40, kWhite);
  std::vector<Bitmap32> states{canvas};
  // Each step records the canvas before, the canvas after and the changed rectangle; states[0] is
  // the start and states[i] the canvas after step i.
  auto step = [&](auto&& change) {
    const Bitmap32 before = canvas;
    history.Record(before, canvas, change(canvas));
    states.push_back(canvas);
  };
  step([](Bitmap32& c) { return DrawMaskLine(c, QPoint(5, 5), QPoint(40, 30), 6, kBlack); });
  step([](Bitmap32& c) { return FloodFillToBorder(c, QPoint(45, 2), kBlack); });
  step([](Bitmap32& c) { return InvertMask(c); });
  ASSERT_EQ(history.UndoCount(), 3);
  for (int i = 2; i >= 0; --i) {
    EXPECT_FALSE(history.Undo(canvas).isEmpty());
    EXPECT_EQ(canvas, states[size_t(i)]) << "after undo to " << i;
  }
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Undo(canvas), QRect());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(history.Redo(canvas).isEmpty());
    EXPECT_EQ(canvas, states[size_t(i)]) << "after redo to " << i;
  }
  EXPECT_FALSE(history.CanRedo());

  // A new step after an undo drops what could be redone.
  history.Undo(canvas);
  history.Undo(canvas);
  step([](Bitmap32& c) { return FillMask(c, kWhite); });
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.UndoCount(), 2);
  // A change that changed nothing is no step.
  const Bitmap32 same = canvas;
  // The full-canvas rectangle is passed, yet nothing is recorded, so Record compares the bitmaps
  // rather than trusting the rectangle.
  history.Record(same, canvas, QRect(0, 0, 50, 40));
  EXPECT_EQ(history.UndoCount(), 2);
  // A step does not apply to a canvas of another size.
  Bitmap32 other(10, 10, kWhite);
  // Undo on a canvas of another size returns an empty rectangle and uses up no step.
  EXPECT_EQ(history.Undo(other), QRect());
  EXPECT_EQ(history.UndoCount(), 2);
}

TEST(MaskHistory, KeepsTheLatestStepsUpToItsLimit) {
  MaskHistory history;  // the editor's own limit
  Bitmap32 canvas(64, 48, kWhite);
  for (int i = 0; i < 120; ++i) {
    const Bitmap32 before = canvas;
    history.Record(before, canvas, InvertMask(canvas));
  }
  EXPECT_EQ(history.UndoCount(), MaskHistory::kDefaultSteps);
  EXPECT_GE(MaskHistory::kDefaultSteps, 50);
  while (history.CanUndo()) ASSERT_FALSE(history.Undo(canvas).isEmpty());
  // 120 inversions, the last 100 undone: 20 remain, an even number, so the canvas is white.
  EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
}

// home supplies the data folder for each test; MaskFolder is where these tests expect saved user
// masks to go.
class UserMaskFiles : public ::testing::Test {
 protected:
  QString MaskFolder() const { return home.Path() + "/Varnholt Labs/Tessello/Masks/"; }
  DataHome home;
};

TEST_F(UserMaskFiles, NextNumberIsTheSmallestFreeOne) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  EXPECT_EQ(NextUserMaskPath(folder), folder + "UserMask0.bmp");
  for (const char* name : {"UserMask0.bmp", "UserMask2.bmp"}) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Numbers are tried from 0 upward, so the gap at 1 is used before 3.
  EXPECT_EQ(NextUserMaskPath(folder), folder + "UserMask1.bmp");
}

TEST_F(UserMaskFiles, SavesNewNumberedBitmapsNeverOverwriting) {
  Bitmap32 drawing(80, 60, kWhite);
  DrawMaskLine(drawing, QPoint(10, 10), QPoint(70, 50), 8, kBlack);
  const Result<QString> saved = SaveNewUserMask(drawing);
  ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
  const QString first = *saved;
  EXPECT_EQ(first, MaskFolder() + "UserMask0.bmp");
  const QImage read(first);
  ASSERT_EQ(read.size(), QSize(80, 60));
  for (const QPoint p : {QPoint(0, 0), QPoint(40, 30), QPoint(70, 50), QPoint(70, 10)})
    EXPECT_EQ(read.pixel(p), drawing.Pixel(p.x(), p.y())) << p.x() << "," << p.y();
  const QByteArray firstBytes = ReadAll(first);
  // A 54-byte header plus 4 bytes per pixel: 80 × 60 × 4 = 19200, so 19254 bytes in all.
  EXPECT_EQ(firstBytes.size(), 54 + 80 * 60 * 4);

  InvertMask(drawing);
  const Result<QString> second = SaveNewUserMask(drawing);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, MaskFolder() + "UserMask1.bmp");
  // The second save took the next number, and the first file's bytes are unchanged.
  QFile again(first);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), firstBytes);
}

TEST_F(UserMaskFiles, BlockedMaskFolderFallsBackToTheDataFolder) {
  // A plain file named Masks stands where the folder should be, so the save falls back to the data
  // folder itself.
  ASSERT_TRUE(QDir().mkpath(home.Path() + "/Varnholt Labs/Tessello"));
  QFile blocker(home.Path() + "/Varnholt Labs/Tessello/Masks");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const Result<QString> saved = SaveNewUserMask(Bitmap32(4, 4, kBlack));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(*saved, home.Path() + "/UserMask0.bmp");
}

TEST(UserMaskFilesOnAFullDisk, FailureNamesTheFileAndLeavesNothing) {
  // At 4 bytes per pixel, an 800 × 600 bitmap needs about 1.9 MB and cannot fit in 64 KB, so the
  // write must fail.
  testing::SmallDisk disk("size=64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  DataHome home(disk.Path());
  const Result<QString> saved = SaveNewUserMask(Bitmap32(800, 600, kWhite));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.kind(), ErrorKind::NoSpace);
  EXPECT_TRUE(saved.text().contains(disk.Path() + "/Varnholt Labs/Tessello/Masks/UserMask0.bmp"))
      << saved.text().toStdString();
  // Hidden files are listed as well, so a leftover partial or temporary file would also fail this
  // check.
  EXPECT_TRUE(QDir(disk.Path() + "/Varnholt Labs/Tessello/Masks")
                  .entryList(QDir::Files | QDir::Hidden)
                  .isEmpty());
}

}  // namespace
}  // namespace tessello
