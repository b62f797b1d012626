/*
 * Checks how DrawFon fills a canvas for each background kind: a plain colour, a gradient pattern
 * stretched over the canvas, a tiled texture, or a stretched picture. Each test starts from the
 * default collage settings, changes only the fields it checks, and reads back single pixels or
 * whole canvases. In every test DrawFon first resizes the canvas to the settings' W × H, whatever
 * size the canvas had before. An empty path, a missing file or an unreadable file leaves the
 * canvas plain white.
 */
#include "core/background/draw_fon.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/settings/collage_settings.h"

namespace tessello {
namespace {

// Opaque white, the colour DrawFon gives when it has nothing to draw.
constexpr Color32 kWhite = 0xFFFFFFFF;

// Starts from the default settings so that only the canvas size changes; each test then sets the
// background fields it probes.
CollageSettings Background(int w, int h) {
  CollageSettings s = ReadDefaultCollageset();
  s.W = w;
  s.H = h;
  return s;
}

// A texture whose four quadrants have their own colours, so tiles can be recognised.
Bitmap32 Quadrants(int w, int h) {
  // Top-left is red, bottom-left green, top-right blue and bottom-right black, and no pixel is
  // white, so the seam check below can treat any white pixel as uncovered.
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 x < w / 2 ? (y < h / 2 ? 0xFFFF0000 : 0xFF00FF00)
                           : (y < h / 2 ? 0xFF0000FF : 0xFF000000));
  b.drawMode = DrawMode::Blend;
  return b;
}

// QImage::save picks the file format from the suffix, so the same helper writes both PNG and BMP.
// EXPECT rather than ASSERT records a failed save and still returns the path.
QString SavePicture(const QTemporaryDir& dir, const char* name, const Bitmap32& b) {
  const QString path = dir.filePath(name);
  EXPECT_TRUE(b.ToImage().save(path));
  return path;
}

// Returns at the first pixel that differs; a bitmap with no pixels passes for any colour.
bool AllPixels(const Bitmap32& b, Color32 c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != c) return false;
  return true;
}

TEST(DrawFon, PlainColourIsTheWindowsColourMadeOpaque) {
  CollageSettings s = Background(7, 5);
  s.backgroundcolor1 = 0x0000FF;  // red in the low byte
  // The canvas starts at 2 × 2 and transparent, so the checks below show that DrawFon resized it
  // to 7 × 5 and overwrote it.
  Bitmap32 canvas(2, 2, 0);
  DrawFon(canvas, s, BackgroundKind::Colour);
  EXPECT_EQ(canvas.Width(), 7);
  EXPECT_EQ(canvas.Height(), 5);
  EXPECT_EQ(canvas.drawMode, DrawMode::Opaque);
  EXPECT_TRUE(AllPixels(canvas, 0xFFFF0000));
}

TEST(DrawFon, GradientIsStretchedWithoutSmoothing) {
  // Colours 2 and 3 are the two ends of the ramp, black to white; index 9 is the 256 × 1
  // horizontal pattern.
  CollageSettings s = Background(2048, 3);
  s.backgroundcolor2 = 0x000000;
  s.backgroundcolor3 = 0xFFFFFF;
  s.backgroundGradientType = 9;
  Bitmap32 canvas;
  DrawFon(canvas, s, BackgroundKind::Gradient);
  // A 256-pixel ramp over 2048 pixels: bands of 8 equal pixels, no in-between colours.
  for (int x : {0, 7, 8, 15, 16, 1024, 1031, 2047}) {
    // 2048 / 256 = 8 pixels per entry, so x = 1031 falls in entry 128 and is expected as Argb(255,
    // 128, 128, 128).
    const int t = x / 8;
    EXPECT_EQ(canvas.Pixel(x, 1), Argb(255, t, t, t)) << x;
  }
  // The squeezed radial pattern: start colour in the middle, end colour in the corners.
  s.W = 362;
  // Pattern 0 is 362 × 362, so halving its height squeezes it; its centre entry 0 lands at (180,
  // 90).
  s.H = 181;
  s.backgroundGradientType = 0;
  DrawFon(canvas, s, BackgroundKind::Gradient);
  EXPECT_EQ(canvas.Pixel(180, 90), 0xFF000000u);
  // The bound is 253 rather than 255, so a scaled corner pixel may map to an entry just short of
  // the last one.
  EXPECT_GE(RedOf(canvas.Pixel(0, 0)), 253);
  EXPECT_GE(RedOf(canvas.Pixel(361, 180)), 253);
  EXPECT_GE(RedOf(canvas.Pixel(361, 0)), 253);
  // Every index outside the list: white.
  s.backgroundGradientType = 23;
  DrawFon(canvas, s, BackgroundKind::Gradient);
  EXPECT_TRUE(AllPixels(canvas, kWhite));
}

TEST(DrawFon, MissingOrUnreadableFilesGiveWhite) {
  QTemporaryDir dir;
  QFile junk(dir.filePath("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture at all");
  junk.close();
  for (const QString& path : {QString(), dir.filePath("missing.jpg"), dir.filePath("junk.png")}) {
    for (BackgroundKind kind : {BackgroundKind::Texture, BackgroundKind::Picture}) {
      CollageSettings s = Background(20, 10);
      // Both fields get the same path so that either kind reads it; the canvas starts in another
      // colour, so white shows that DrawFon redrew it.
      s.BackgroundTexture = s.BackgroundImage = path;
      Bitmap32 canvas(20, 10, 0xFF123456);
      DrawFon(canvas, s, kind);
      EXPECT_TRUE(AllPixels(canvas, kWhite)) << path.toStdString() << int(kind);
    }
  }
  // No kind chosen: the canvas only takes its size.
  Bitmap32 canvas;
  DrawFon(canvas, Background(6, 4), 9);
  EXPECT_EQ(canvas.Width(), 6);
  EXPECT_TRUE(AllPixels(canvas, kWhite));
}

TEST(DrawFon, TextureTilesCoverTheCanvasFromTheTopLeft) {
  QTemporaryDir dir;
  CollageSettings s = Background(1000, 500);
  s.BackgroundTexture = SavePicture(dir, "tex.png", Quadrants(400, 300));
  s.BackgroundTextureSize = 0;
  Bitmap32 canvas;
  // Size 0 keeps the texture's own 400 × 300.
  DrawFon(canvas, s, BackgroundKind::Texture);
  // Natural size: tiles start at 0, 400, 800 across and 0, 300 down.
  struct Probe {
    int x, y;
    Color32 c;
  };
  // (999, 499) lies at (199, 199) in the tile that starts at (800, 300): left half and bottom
  // half, so green.
  const Probe natural[] = {{0, 0, 0xFFFF0000},     {399, 299, 0xFF000000}, {400, 0, 0xFFFF0000},
                           {800, 300, 0xFFFF0000}, {999, 499, 0xFF00FF00}, {600, 150, 0xFF000000}};
  for (const Probe& p : natural) EXPECT_EQ(canvas.Pixel(p.x, p.y), p.c) << p.x << "," << p.y;

  // 25 % of the width: 250 × 187.5 tiles, the quadrant edges at 125 and 94 within each tile.
  s.BackgroundTextureSize = 4;
  DrawFon(canvas, s, BackgroundKind::Texture);
  // (750, 188) is the top-left of column 3 and row 1, since 187.5 rounds to 188; (999, 499) lies
  // at (249, 124) in the tile that starts at (750, 375), so black.
  const Probe scaled[] = {{0, 0, 0xFFFF0000},     {250, 0, 0xFFFF0000},   {249, 187, 0xFF000000},
                          {750, 188, 0xFFFF0000}, {999, 499, 0xFF000000}, {130, 0, 0xFF0000FF}};
  for (const Probe& p : scaled) EXPECT_EQ(canvas.Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
  // No seam: no pixel is left white between the tiles.
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1000; ++x) ASSERT_NE(canvas.Pixel(x, y), kWhite) << x << "," << y;
}

TEST(DrawFon, PictureIsStretchedOverTheWholeCanvas) {
  QTemporaryDir dir;
  // Each quadrant of the 40 × 40 picture becomes 150 × 50, so (100, 30) is still red; BMP also
  // exercises a second file format.
  CollageSettings s = Background(300, 100);
  s.BackgroundImage = SavePicture(dir, "pic.bmp", Quadrants(40, 40));
  Bitmap32 canvas;
  DrawFon(canvas, s, BackgroundKind::Picture);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(299, 0), 0xFF0000FFu);
  EXPECT_EQ(canvas.Pixel(0, 99), 0xFF00FF00u);
  EXPECT_EQ(canvas.Pixel(299, 99), 0xFF000000u);
  EXPECT_EQ(canvas.Pixel(100, 30), 0xFFFF0000u);
}

}  // namespace
}  // namespace tessello
