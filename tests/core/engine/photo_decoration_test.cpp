#include "core/engine/photo_decoration.h"

#include <gtest/gtest.h>

namespace tessello {
namespace {

TEST(DrawContour, FrameWidthAndSize) {
  struct Case {
    int w, h, percent, targetW, targetH;
    int expectW, expectH, frame;
  };
  const Case cases[] = {
      {200, 100, 10, 0, 0, 242, 142, 21},  // frame added around
      {50, 20, 1, 0, 0, 52, 22, 1},        // round(0.5) + 1: halves to even
      {51, 20, 1, 0, 0, 55, 24, 2},       {149, 20, 1, 0, 0, 153, 24, 2},
      {300, 300, 5, 120, 80, 120, 80, 7},  // target size: photo squeezed inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " p" << c.percent);
    Bitmap32 b(c.w, c.h, 0xFF00FF00u);
    DrawContour(b, c.percent, 0xFFFF0000u, c.targetW, c.targetH);
    ASSERT_EQ(b.Width(), c.expectW);
    ASSERT_EQ(b.Height(), c.expectH);
    EXPECT_EQ(b.Pixel(c.frame - 1, c.expectH / 2), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(c.frame, c.expectH / 2), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(c.expectW - c.frame, c.expectH / 2), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(c.expectW - c.frame - 1, c.expectH / 2), 0xFF00FF00u);
  }
}

TEST(DrawSoftShadow, GrowsRightAndDownAndLeavesNoPixelFullyTransparent) {
  Bitmap32 b(40, 30, 0);
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) b.SetPixel(x, y, 0xFF2040FFu);
  DrawSoftShadow(b, 4, 0xFF000000u);
  ASSERT_EQ(b.Width(), 40 + SoftShadowGrowth(4));
  ASSERT_EQ(b.Height(), 30 + SoftShadowGrowth(4));
  EXPECT_EQ(b.drawMode, DrawMode::Blend);
  EXPECT_EQ(b.Pixel(10, 10), 0xFF2040FFu) << "the photo stays on top, at its place";
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) ASSERT_GE(AlphaOf(b.Pixel(x, y)), 1) << x << "," << y;
  EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 1);
  // The shadow lies 2 x 4 pixels right and down: dark and strong below the photo's corner.
  const Color32 under = b.Pixel(35 + 4, 25 + 4);
  EXPECT_GT(AlphaOf(under), 100);
  EXPECT_EQ(under & 0xFFFFFF, 0u);
  EXPECT_LT(AlphaOf(b.Pixel(b.Width() - 1, b.Height() - 1)), AlphaOf(under));
}

TEST(RotatedPhoto, BoundsLocationAndFrame) {
  Bitmap32 cell(60, 40, 0xFF808080u);
  // No turn: the layer keeps the cell's size, the frame is cleared.
  const Bitmap32 same = RotatePhoto(cell, 0, false);
  EXPECT_EQ(same.Width(), 60);
  EXPECT_EQ(same.Height(), 40);
  EXPECT_EQ(AlphaOf(same.Pixel(0, 20)), 0);
  EXPECT_EQ(AlphaOf(same.Pixel(30, 20)), 255);
  // A quarter turn swaps the sides; the location is centred on the target point.
  const Bitmap32 quarter = RotatePhoto(cell, 90, false);
  EXPECT_EQ(quarter.Width(), 40);
  EXPECT_EQ(quarter.Height(), 60);
  EXPECT_EQ(RotatedLocation(60, 40, 90, 100, 200), (FloatRect{80, 170, 120, 230}));
  const QRectF b45 = RotatedBounds(60, 40, 45);
  EXPECT_NEAR(b45.width(), 100 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(b45.height(), 100 / std::sqrt(2.0), 1e-9);
  // The spiral clears the layer's frame after the turn instead of the cell's.
  const Bitmap32 late = RotatePhoto(cell, 0, true);
  EXPECT_EQ(AlphaOf(late.Pixel(0, 20)), 0);
  EXPECT_EQ(AlphaOf(late.Pixel(1, 20)), 255);
}

TEST(PreparePhotoCell, UnreadableFileGivesItsReason) {
  PhotoCell c;
  c.width = c.height = 10;
  const QString path = QStringLiteral("/nonexistent/photo.jpg");
  const Result<PreparedPhoto> p = PreparePhotoCell(c, path);
  ASSERT_FALSE(p.ok());
  EXPECT_EQ(p.kind(), ErrorKind::NotFound);
  // The path is named, and only once.
  EXPECT_EQ(p.text().count(path), 1) << p.text().toStdString();
}

}  // namespace
}  // namespace tessello
