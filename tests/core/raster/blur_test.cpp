#include "core/raster/blur.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/support/cpu_features.h"

namespace tessello {
namespace {

TEST(Blur, SpreadsASilhouetteNoFurtherThanItsReach) {
  // A 20 × 20 opaque square in the middle of a 60 × 60 transparent bitmap.
  const double radius = 5;
  Bitmap32 b(60, 60, 0x00204060);
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) b.SetPixel(x, y, 0xFF204060);
  BlurAlpha(b, radius);
  ASSERT_EQ(BlurReach(radius), 5);
  EXPECT_EQ(AlphaOf(b.Pixel(30, 30)), 255);                    // deep inside: untouched
  EXPECT_EQ(AlphaOf(b.Pixel(14, 30)), 0);                      // six pixels out: beyond the reach
  EXPECT_GT(AlphaOf(b.Pixel(15, 30)), 0);                      // five pixels out: a trace
  EXPECT_NEAR(AlphaOf(b.Pixel(20, 30)), 128 + 128 * 0.19, 8);  // just inside the edge
  EXPECT_NEAR(AlphaOf(b.Pixel(19, 30)), 128 - 128 * 0.19, 8);
  for (int x = 14; x < 30; ++x) ASSERT_LE(AlphaOf(b.Pixel(x, 30)), AlphaOf(b.Pixel(x + 1, 30)));
  // Symmetric, colours kept.
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(AlphaOf(b.Pixel(i, 25)), AlphaOf(b.Pixel(59 - i, 25))) << i;
    ASSERT_EQ(AlphaOf(b.Pixel(25, i)), AlphaOf(b.Pixel(i, 25))) << i;
    ASSERT_EQ(b.Pixel(i, 25) & 0x00FFFFFFu, 0x00204060u);
  }
}

TEST(Blur, KeepsTheTotalAwayFromTheEdgesAndIgnoresZeroRadius) {
  std::vector<uint8_t> plane(31 * 31, 0);
  plane[15 * 31 + 15] = 255;
  plane[10 * 31 + 12] = 100;
  std::vector<uint8_t> before = plane;
  BlurPlane(plane.data(), 31, 31, 31, 0);
  EXPECT_EQ(plane, before);
  BlurPlane(plane.data(), 31, 31, 31, 2.5);
  const int total = std::accumulate(plane.begin(), plane.end(), 0);
  EXPECT_NEAR(total, 355, 355 * 0.1);     // rounding of many faint pixels loses a little
  EXPECT_EQ(plane[15 * 31 + 15 + 4], 0);  // beyond ceil(2.5) = 3
}

// Rows equal to the one above are not summed again. Against the same plane whose rows are all
// made different by a marker column beyond the blur's reach: runs of equal rows just shorter,
// as long as and longer than the blur's window, at the plane's edges and inside.
TEST(Blur, EqualRowsBlurAsIfSummedAgain) {
  const double radius = 2.5;
  const int reach = BlurReach(radius), width = 23, wider = width + reach + 1;
  const int runs[] = {2 * reach + 3, 1, 2 * reach, 2 * reach + 1, 3, 2 * reach + 2, 2 * reach + 5};
  std::vector<uint8_t> plane, marked;
  int y = 0;
  for (size_t r = 0; r < std::size(runs); ++r)
    for (int i = 0; i < runs[r]; ++i, ++y) {
      for (int x = 0; x < width; ++x) plane.push_back(r % 3 == 0 ? 0 : uint8_t(40 * r + 7 * x));
      marked.insert(marked.end(), plane.end() - width, plane.end());
      marked.insert(marked.end(), reach, 0);
      marked.push_back(uint8_t(y + 1));
    }
  BlurPlane(plane.data(), width, y, width, radius);
  BlurPlane(marked.data(), wider, y, wider, radius);
  for (int row = 0; row < y; ++row)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(plane[size_t(row) * width + x], marked[size_t(row) * wider + x]) << x << "," << row;
}

// The AVX2 loops give the portable loops' very levels: widths below, at and past a register's
// worth of pixels, radii from one tap to many, on a plane of random levels.
TEST(Blur, WideLoopsGiveThePortableLevels) {
  if (!ProcessorRuns(InstructionSet::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
  const bool plainBefore = PlainKernelsForced();
  uint32_t seed = 12345;
  for (const int width : {5, 32, 77})
    for (const double radius : {0.4, 2.5, 9.0}) {
      std::vector<uint8_t> plane(size_t(width) * 19);
      for (uint8_t& v : plane) v = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
      std::vector<uint8_t> portable = plane, wide = plane;
      SetPlainKernels(true);
      BlurPlane(portable.data(), width, 19, width, radius);
      SetPlainKernels(false);
      BlurPlane(wide.data(), width, 19, width, radius);
      SetPlainKernels(plainBefore);
      EXPECT_EQ(wide, portable) << "width " << width << ", radius " << radius;
    }
}

}  // namespace
}  // namespace tessello
