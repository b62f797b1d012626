#include <gtest/gtest.h>

#include "core/project/presets.h"

namespace tessello {
namespace {

TEST(Presets, PageSizeToPixelsTruncates) {
  struct Case {
    double f;
    PageUnit unit;
    int dpi, px;
  };
  const Case cases[] = {
      {150, PageUnit::Millimetres, 300, 1771},  // 1771.65
      {15, PageUnit::Centimetres, 300, 1771},
      {10, PageUnit::Inches, 300, 3000},
      {100, PageUnit::Millimetres, 96, 377},    // 377.95
      {150, PageUnit::Millimetres, 96, 566},    // 566.93
      {1234, PageUnit::Pixels, 600, 1234},      // pixels ignore the resolution
      {297, PageUnit::Millimetres, 300, 3507},  // A4 long side
      {1, PageUnit::Millimetres, 72, 2},        // 2.83
      {0, PageUnit::Inches, 300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PageSizeToPixels(c.f, c.unit, c.dpi), c.px) << c.f;
}

TEST(Presets, WizardCanvasIsCappedAsAPair) {
  EXPECT_EQ(WizardCanvasSize(9000, 100, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(100, 5201, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(7800, 5200, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  // A portrait page over the limit also becomes the landscape 7800 × 5200.
  EXPECT_EQ(WizardCanvasSize(5000, 7000, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(100, 150, PageUnit::Millimetres, 96), (PixelSize{377, 566}));
  EXPECT_EQ(WizardCanvasSize(420, 297, PageUnit::Millimetres, 600), (PixelSize{7800, 5200}));
}

TEST(Presets, UnitAndResolutionLists) {
  EXPECT_EQ(PageUnitIndexOf("px"), 2);
  EXPECT_EQ(PageUnitIndexOf("mm"), 0);
  EXPECT_EQ(PageUnitIndexOf("sm"), 1);
  EXPECT_EQ(PageUnitIndexOf("inch"), 3);
  EXPECT_EQ(PageUnitIndexOf("cm"), -1);
  EXPECT_EQ(PageUnitIndexOf("PX"), -1);
  const std::pair<int, int> dpi[] = {{72, 0}, {96, 1}, {200, 2}, {300, 3}, {600, 4}, {150, 4}};
  for (auto [d, i] : dpi) EXPECT_EQ(ResolutionIndexOfDpi(d), i) << d;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ResolutionIndexOfDpi(DpiOfResolutionIndex(i)), i);
}

}  // namespace
}  // namespace tessello
