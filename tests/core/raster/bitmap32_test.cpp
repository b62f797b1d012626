/*
 * Checks that Bitmap32's QImage view shows pixels as ARGB values, that FromImage rebuilds an equal
 * bitmap, and that zero width makes it empty.
 */
#include "core/raster/bitmap32.h"

#include <gtest/gtest.h>

namespace tessello {
namespace {

TEST(Bitmap32, ImageViewSharesPixelsInArgbOrder) {
  Bitmap32 b(3, 2, 0xFF112233);
  b.SetPixel(2, 1, 0x80FF0000);
  QImage v = b.View();
  EXPECT_EQ(v.pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(v.pixel(2, 1), 0x80FF0000u);
  EXPECT_EQ(Bitmap32::FromImage(v), b);
  b.SetSize(0, 5);
  EXPECT_TRUE(b.Empty());
}

}  // namespace
}  // namespace tessello
