/*
 * Checks the pieces a gradient or texture background is built from. A ramp of 256 colours runs
 * between two end colours. A numbered pattern gives a ramp entry for each of its pixels. A texture
 * tile grid places scaled or natural-size tiles from the canvas's top-left corner. The cases fix
 * exact sizes, entries and rectangles, so a change in rounding shows up as a failed test.
 */
#include "core/background/gradient.h"

#include <gtest/gtest.h>

#include "core/background/texture_tiles.h"

namespace tessello {
namespace {

TEST(GradientRamp, EndsAreTheTwoColoursAndStepsTruncateTowardZero) {
  // Entry 128 of black to white is 128 × 255 / 255 = 128, so 0x80 in each channel.
  const GradientRamp up = MakeGradientRamp(0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(up[0], 0xFF000000u);
  EXPECT_EQ(up[255], 0xFFFFFFFFu);
  EXPECT_EQ(up[128], 0xFF808080u);
  // 100 → 0 at entry 128: 100 + 128 × (−100) / 255 = 100 − 50.19…, truncated to 50 (not 49).
  // 0 → 100 at entry 128: 50.19… truncated to 50.
  const GradientRamp mixed = MakeGradientRamp(0xFF640000, 0xFF000064);
  EXPECT_EQ(mixed[128], 0xFF320032u);
  EXPECT_EQ(mixed[0], 0xFF640000u);
  EXPECT_EQ(mixed[255], 0xFF000064u);
}

TEST(GradientPattern, SizesAndNamedPixels) {
  // Each case holds a pattern index, the pattern's expected size, and one pixel with the ramp
  // entry expected there.
  struct Case {
    int index, w, h;
    int x, y, t;
  };
  const Case cases[] = {
      {0, 362, 362, 0, 0, 255},      {0, 362, 362, 180, 180, 0},    {0, 362, 362, 181, 181, 0},
      {0, 362, 362, 361, 180, 180},  {1, 362, 181, 180, 0, 0},      {1, 362, 181, 0, 180, 255},
      {2, 362, 181, 181, 180, 0},    {3, 181, 362, 0, 181, 0},      {4, 181, 362, 180, 180, 0},
      {5, 181, 181, 0, 0, 0},        {5, 181, 181, 180, 180, 255},  {6, 181, 181, 180, 0, 0},
      {7, 181, 181, 0, 180, 0},      {8, 181, 181, 180, 180, 0},    {9, 256, 1, 128, 0, 128},
      {10, 1, 256, 0, 255, 255},     {11, 1, 512, 0, 255, 0},       {11, 1, 512, 0, 256, 0},
      {11, 1, 512, 0, 511, 255},     {12, 512, 1, 0, 0, 255},       {13, 128, 129, 127, 128, 255},
      {14, 128, 129, 127, 0, 0},     {14, 128, 129, 0, 128, 255},   {15, 256, 256, 255, 0, 0},
      {15, 256, 256, 0, 0, 255},     {15, 256, 256, 255, 255, 255}, {16, 256, 256, 100, 100, 0},
      {16, 256, 256, 0, 255, 255},   {17, 129, 256, 128, 127, 0},   {17, 129, 256, 128, 128, 0},
      {17, 129, 256, 0, 255, 255},   {18, 129, 256, 0, 127, 0},     {18, 129, 256, 0, 128, 0},
      {19, 256, 129, 127, 128, 0},   {19, 256, 129, 128, 128, 0},   {20, 256, 129, 127, 0, 0},
      {20, 256, 129, 255, 128, 255}, {21, 256, 256, 127, 127, 1},   {21, 256, 256, 0, 0, 255},
      {21, 256, 256, 255, 255, 255}, {22, 256, 256, 0, 127, 1},     {22, 256, 256, 64, 64, 128},
      {22, 256, 256, 200, 55, 128},  {22, 256, 256, 127, 0, 255},   {22, 256, 256, 0, 128, 0},
  };
  for (const Case& c : cases) {
    int w, h;
    // Reports the size through the two reference arguments.
    GradientPatternSize(c.index, w, h);
    EXPECT_EQ(w, c.w) << c.index;
    EXPECT_EQ(h, c.h) << c.index;
    EXPECT_EQ(GradientPatternEntry(c.index, c.x, c.y), c.t)
        << c.index << " at " << c.x << "," << c.y;
  }
}

TEST(GradientPattern, EveryPixelOfEveryPatternIsARampEntry) {
  for (int i = 0; i < kGradientPatternCount; ++i) {
    int w, h;
    GradientPatternSize(i, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int t = GradientPatternEntry(i, x, y);
        // ASSERT stops at the first bad pixel instead of reporting thousands of them; an entry
        // inside 0…255 can always index the ramp.
        ASSERT_TRUE(t >= 0 && t <= 255) << "pattern " << i << " at " << x << "," << y << ": " << t;
      }
  }
  // An index above or below the known patterns gives an empty bitmap.
  EXPECT_TRUE(MakeGradientPattern(23, MakeGradientRamp(0, 0)).Empty());
  EXPECT_TRUE(MakeGradientPattern(-1, MakeGradientRamp(0, 0)).Empty());
}

TEST(GradientPattern, HorizontalMiddleColumnIsMidGrey) {
  // With a black-to-white ramp, the pixel at column x of pattern 9 is ramp entry x.
  const Bitmap32 p = MakeGradientPattern(9, MakeGradientRamp(0xFF000000, 0xFFFFFFFF));
  ASSERT_EQ(p.Width(), 256);
  EXPECT_EQ(p.Pixel(128, 0), 0xFF808080u);
  EXPECT_EQ(p.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(p.Pixel(255, 0), 0xFFFFFFFFu);
  // The literal is decoded as UTF-8, so the source must keep that encoding for the Cyrillic name
  // to compare equal.
  EXPECT_EQ(GradientPatternName(9), QString::fromUtf8("Горизонтальный"));
}

TEST(TextureTiles, GridsForScaledAndNaturalTiles) {
  struct Case {
    int size;
    double e, f;
    int n, m;
    QRect first, last;  // tile (0, 0) and tile (n, m)
    size_t visible;
  };
  // In the scaled grids the last column and row lie past the canvas, while at natural size they
  // are the last visible ones. Rounded edges land on the even neighbour in both cases, 187.5 to
  // 188 and 562.5 to 562.
  const Case cases[] = {
      // 25 % of a 1000-wide canvas from a 400 × 300 texture: 250 × 187.5 tiles, 5 columns and 4
      // rows of which the last column and the last row lie wholly outside the 1000 × 500 canvas.
      {4, 250, 187.5, 4, 3, QRect(0, 0, 250, 188), QRect(1000, 562, 250, 188), 4 * 3},
      // Natural size: 3 columns and 2 rows of 400 × 300 from the top-left corner.
      {0, 400, 300, 2, 1, QRect(0, 0, 400, 300), QRect(800, 300, 400, 300), 3 * 2},
      // An unknown choice counts as natural size.
      {7, 400, 300, 2, 1, QRect(0, 0, 400, 300), QRect(800, 300, 400, 300), 3 * 2},
      // 5 % of the width: 20 tiles of 50 × 37.5; 500 / 37.5 = 13.3 gives rows 0 … 14.
      {1, 50, 37.5, 20, 14, QRect(0, 0, 50, 38), QRect(1000, 525, 50, 37), 20 * 14},
  };
  for (const Case& c : cases) {
    const TextureTileGrid g = MakeTextureTileGrid(1000, 500, 400, 300, c.size);
    EXPECT_DOUBLE_EQ(g.tileWidth, c.e) << c.size;
    EXPECT_DOUBLE_EQ(g.tileHeight, c.f) << c.size;
    EXPECT_EQ(g.lastColumn, c.n) << c.size;
    EXPECT_EQ(g.lastRow, c.m) << c.size;
    EXPECT_EQ(TextureTileRect(g, 0, 0), c.first) << c.size;
    EXPECT_EQ(TextureTileRect(g, c.n, c.m), c.last) << c.size;
    // Counts only the tiles that reach into the 1000 × 500 canvas.
    EXPECT_EQ(TextureTileRects(g, 1000, 500).size(), c.visible) << c.size;
  }
  // Neighbouring tiles share their edges: rounding never leaves a seam or an overlap.
  const TextureTileGrid g = MakeTextureTileGrid(1000, 500, 400, 300, 4);
  // QRect's bottom() is top + height − 1, so a top one below it means no gap and no overlap.
  EXPECT_EQ(TextureTileRect(g, 0, 1).top(), TextureTileRect(g, 0, 0).bottom() + 1);
  // 2 × 187.5 = 375 exactly, so the third row needs no rounding.
  EXPECT_EQ(TextureTileRect(g, 0, 2).top(), 375);
}

}  // namespace
}  // namespace tessello
