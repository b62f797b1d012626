/*
 * Checks the print layout helpers: page orientation from the canvas shape, where a picture lands
 * in the printable area for each scale mode and anchor, and proportional centred fitting.
 */
#include "core/output/print_layout.h"

#include <gtest/gtest.h>

namespace tessello {
namespace {

TEST(PrintLayout, OrientationFollowsTheCanvas) {
  EXPECT_EQ(PrintOrientation(1200, 1600), QPageLayout::Portrait);
  EXPECT_EQ(PrintOrientation(1600, 1200), QPageLayout::Landscape);
  // A square canvas prints portrait.
  EXPECT_EQ(PrintOrientation(1000, 1000), QPageLayout::Portrait);
}

// A picture of 600 x 300 pixels on a printable area of 500 x 400 points (fitted: 500 x 250).
TEST(PrintLayout, PlacementSizesAndAnchorsThePicture) {
  using S = PrintPlacement::Scale;
  // Percent scales the fitted size, not the print size: 50% of 500 x 250 gives 250 x 125. Centred
  // at 200%: (500 - 1000) / 2 = -250 and (400 - 500) / 2 = -50.
  const struct {
    S scale;
    int percent;
    Qt::Alignment align;
    QRectF expected;
  } cases[] = {
      {S::FitPage, 100, Qt::AlignCenter, {0, 75, 500, 250}},
      {S::FitPage, 100, Qt::AlignTop | Qt::AlignLeft, {0, 0, 500, 250}},
      {S::FitPage, 100, Qt::AlignBottom | Qt::AlignHCenter, {0, 150, 500, 250}},
      // 600 pixels at 300 dpi are 2 inches, 144 points.
      {S::PrintSize, 100, Qt::AlignCenter, {178, 164, 144, 72}},
      {S::PrintSize, 100, Qt::AlignBottom | Qt::AlignRight, {356, 328, 144, 72}},
      {S::Percent, 50, Qt::AlignTop | Qt::AlignRight, {250, 0, 250, 125}},
      // Larger than the page: it overflows on the sides the anchor leaves free.
      {S::Percent, 200, Qt::AlignCenter, {-250, -50, 1000, 500}},
      {S::Percent, 200, Qt::AlignTop | Qt::AlignLeft, {0, 0, 1000, 500}},
  };
  for (const auto& c : cases) {
    PrintPlacement p;
    p.scale = c.scale;
    p.percent = c.percent;
    p.dpi = 300;
    p.align = c.align;
    const QRectF r = PlacePicture(QSizeF(500, 400), QSize(600, 300), p);
    EXPECT_EQ(r, c.expected) << int(c.scale) << " " << c.percent << " " << int(c.align);
  }
  // An empty picture size places an empty rectangle.
  EXPECT_TRUE(PlacePicture(QSizeF(500, 400), QSize(), PrintPlacement()).isEmpty());
}

TEST(PrintLayout, FitKeepsTheProportionsCentred) {
  // 1600 x 400 is halved to 800 x 200, so it sits (600 - 200) / 2 = 200 down; the 40 x 30 case
  // shows small pictures are enlarged to fill the area.
  EXPECT_EQ(FitCentred(QSizeF(1600, 400), QRectF(0, 0, 800, 600)), QRectF(0, 200, 800, 200));
  EXPECT_EQ(FitCentred(QSizeF(300, 900), QRectF(0, 0, 800, 600)), QRectF(300, 0, 200, 600));
  EXPECT_EQ(FitCentred(QSizeF(40, 30), QRectF(0, 0, 800, 600)), QRectF(0, 0, 800, 600));
}

}  // namespace
}  // namespace tessello
