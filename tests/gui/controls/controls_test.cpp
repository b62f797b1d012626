/*
 * Checks three small widgets: where TwoLineButton places its glyph and two caption lines, how
 * ShapeSwatch paints when disabled and sizes its shapes, and that SlimTrackBar keeps its range and
 * draws no ticks.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/two_line_button.h"

namespace tessello {
namespace {

TEST(WZButton, TextLinesStartAfterTheGlyphAndShiftWhenPressed) {
  TwoLineButton b;
  b.resize(300, 60);
  b.setText("Новый проект");
  b.SetCaption2("Создание коллажа из Ваших фотографий...");
  // Without a glyph both lines start 24 pixels from the left edge.
  auto l = b.Layout(false);
  EXPECT_EQ(l.caption.x(), 24);
  EXPECT_EQ(l.caption2.x(), 24);

  QPixmap glyph(32, 40);
  glyph.fill(Qt::red);
  b.SetGlyph(glyph);
  l = b.Layout(false);
  // The glyph sits 16 from the left and is centred vertically: (60 - 40) / 2 = 10.
  EXPECT_EQ(l.glyph, QPoint(16, (60 - 40) / 2));
  // The caption starts 8 past the glyph (16 + 32 + 8 = 56) and 3 below the glyph's top.
  EXPECT_EQ(l.caption, QPoint(16 + 32 + 8, 10 + 3));
  const int th2 = QFontMetrics(TwoLineButton::Caption2Font()).height();
  // The second line ends 3 above the glyph's bottom, so its top is 10 + 40 - its height - 3.
  EXPECT_EQ(l.caption2, QPoint(56, 10 + 40 - th2 - 3));
  const auto pressed = b.Layout(true);
  // Pressed moves the glyph one pixel right and one down, from (16, 10) to (17, 11).
  EXPECT_EQ(pressed.glyph, QPoint(17, 11));
}

TEST(WZShape, DisabledSwatchLosesItsColourAndGetsItBack) {
  ShapeSwatch s;
  s.resize(40, 20);
  s.SetBrushColor(QColor(200, 10, 10));
  const QPoint mid(20, 10);
  EXPECT_EQ(s.grab().toImage().pixelColor(mid), QColor(200, 10, 10));
  s.setEnabled(false);
  const QImage off = s.grab().toImage();
  // When disabled the fill takes the palette's active Button colour, and the corner takes the
  // active Mid colour.
  EXPECT_EQ(off.pixel(mid), s.palette().color(QPalette::Active, QPalette::Button).rgb());
  EXPECT_EQ(off.pixel(0, 0), s.palette().color(QPalette::Active, QPalette::Mid).rgb());
  s.setEnabled(true);
  EXPECT_EQ(s.grab().toImage().pixelColor(mid), QColor(200, 10, 10));
}

TEST(WZShape, GeometryFollowsPenWidthAndSquareKinds) {
  using S = ShapeSwatch::Shape;
  EXPECT_EQ(ShapeSwatch::ShapeRect(S::Rectangle, 40, 20, 0), QRect(0, 0, 40, 20));
  // The results fit an inset of half the pen width, rounded down: pen 3 gives 1, so 40 x 20
  // becomes 38 x 18 at (1, 1), while pen 1 gives none.
  EXPECT_EQ(ShapeSwatch::ShapeRect(S::Rectangle, 40, 20, 3), QRect(1, 1, 38, 18));
  // A square uses the smaller side and is centred along the other.
  EXPECT_EQ(ShapeSwatch::ShapeRect(S::Square, 40, 20, 1), QRect(10, 0, 20, 20));
  // A circle in 20 x 41 uses side 20, with top at (41 - 20) / 2 = 10.
  EXPECT_EQ(ShapeSwatch::ShapeRect(S::Circle, 20, 41, 0), QRect(0, 10, 20, 20));
}

TEST(SlimTrackBar, HasNoTicksAndKeepsRange) {
  SlimTrackBar t(-20, 20, 0);
  EXPECT_EQ(t.tickPosition(), QSlider::NoTicks);
  EXPECT_EQ(t.minimum(), -20);
  EXPECT_EQ(t.maximum(), 20);
}

}  // namespace
}  // namespace tessello
