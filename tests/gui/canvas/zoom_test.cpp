/*
 * Tests the zoom arithmetic and a ZoomBar driving a CanvasView over a 2000 x 1000 canvas. The
 * bar's buttons, slider, text box and fit mode each set the view's zoom, and the box and slider
 * are then set to match it. The fixture forwards the view's resizes to the bar so that fit mode
 * can refit. Text typed into the box takes effect only on Enter or when the focus leaves it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/canvas/zoom_rules.h"
#include "gui/controls/slim_track_bar.h"

namespace tessello {
namespace {

TEST(ZoomRules, StepsStayInRangeAndNeverStall) {
  EXPECT_EQ(zoom::StepIn(5.0f, zoom::kButtonStep), 5.0f);
  EXPECT_EQ(zoom::StepIn(5.0f, zoom::kWheelStep), 5.0f);
  EXPECT_EQ(zoom::StepIn(4.8f, zoom::kButtonStep), 5.0f);
  EXPECT_EQ(zoom::StepOut(0.01f, zoom::kButtonStep), 0.01f);
  EXPECT_EQ(zoom::StepOut(0.011f, zoom::kButtonStep), 0.01f);
  EXPECT_FLOAT_EQ(zoom::StepOut(1.0f, zoom::kButtonStep), 0.85f);
  // 2 % / 0.95 would show as 2 % again and the box would put it back: one percent more instead.
  EXPECT_EQ(zoom::Percent(zoom::StepIn(0.02f, zoom::kWheelStep)), 3);
  // Stepping out from 3 % lands on a value shown as 2 %, one whole percent lower.
  EXPECT_EQ(zoom::Percent(zoom::StepOut(0.03f, zoom::kWheelStep)), 2);
}

TEST(ZoomRules, SliderAndBoxMappings) {
  // Positions run from -20 to 20, with 0 at 100 %. From -19 to 0 each position is 5 % (-10 gives
  // 50), above 0 each adds 20 % (10 gives 300), and -20 is held at 1 %.
  const std::pair<int, int> slider[] = {{-20, 1}, {-19, 5},  {-10, 50},
                                        {0, 100}, {10, 300}, {20, 500}};
  for (auto [pos, pct] : slider) EXPECT_EQ(zoom::SliderPercent(pos), pct) << pos;
  const std::pair<float, int> back[] = {{0.01f, -20}, {0.5f, -10}, {1.0f, 0},
                                        {3.0f, 10},   {5.0f, 20},  {0.72f, -6}};
  // The inverse rounds to the nearest position: 0.72 is 72 / 5 = 14.4, so 14 steps up from -20,
  // which is -6.
  for (auto [z, pos] : back) EXPECT_EQ(zoom::SliderPosition(z), pos) << z;
  // 0.85 squared, 0.7225, shows as 72 %, the text the button test expects after two steps out.
  EXPECT_EQ(zoom::Percent(0.7225f), 72);
  // Spaces and a percent sign are ignored. A text with no digits left gives no value, and one with
  // other characters gives -1.
  EXPECT_EQ(zoom::ParseBoxText(" 2 5 0 %"), 250);
  EXPECT_EQ(zoom::ParseBoxText("%"), std::nullopt);
  EXPECT_EQ(zoom::ParseBoxText("abc"), -1);
  // Both fit results match 0.95 times the smaller of view / canvas per axis: min(500/2000,
  // 400/1000) = 0.25, times 0.95 is 0.2375. A zero canvas side gives no value.
  EXPECT_FLOAT_EQ(*zoom::FitZoom(500, 400, 2000, 1000), 0.2375f);
  EXPECT_EQ(zoom::FitZoom(500, 400, 0, 1000), std::nullopt);
}

// The bar is built over the view, and the view is shown at 500 x 400 on a white 2000 x 1000
// canvas.
class ZoomBarTest : public ::testing::Test {
 protected:
  ZoomBarTest() : bar(&view) {
    canvas.SetSize(2000, 1000, 0xFFFFFFFFu);
    view.SetBackground(&canvas);
    view.resize(500, 400);
    view.show();
    view.onResize = [this] { bar.onViewResized(); };
  }
  QString Box() const { return bar.ScaleEdit()->text(); }
  // The text typed over the box's own, then Enter.
  void Type(const QString& text) {
    // Selecting all first makes the typed keys replace the box's text rather than add to it.
    bar.ScaleEdit()->selectAll();
    QTest::keyClicks(bar.ScaleEdit(), text);
    QTest::keyClick(bar.ScaleEdit(), Qt::Key_Return);
  }
  Bitmap32 canvas;
  CanvasView view;
  ZoomBar bar;
};

// Fit gives 0.2375, which the bar rounds to 24 % and applies as 0.24. A resize while in fit mode
// refits; a button zoom leaves fit mode, so later resizes keep the zoom.
TEST_F(ZoomBarTest, FitEndsOnAWholePercentageAndFollowsResizes) {
  bar.FitToWindow();
  EXPECT_FLOAT_EQ(view.Zoom(), 0.24f);
  EXPECT_EQ(Box(), "24%");
  EXPECT_TRUE(bar.FitMode());
  view.resize(1000, 400);  // a = 0.5, b = 0.4 -> 0.38
  EXPECT_FLOAT_EQ(view.Zoom(), 0.38f);
  bar.ZoomIn();
  EXPECT_FALSE(bar.FitMode());
  const float z = view.Zoom();
  view.resize(600, 300);
  EXPECT_EQ(view.Zoom(), z);
}

// Two steps out from 100 %: 0.85, then 0.7225, which shows as 72 %. The view then gets the box's
// 0.72 rather than 0.7225, and the slider follows.
TEST_F(ZoomBarTest, ButtonsStepAndRoundThroughTheBox) {
  bar.ZoomToActualSize();
  bar.ZoomOut();
  EXPECT_EQ(Box(), "85%");
  bar.ZoomOut();
  EXPECT_EQ(Box(), "72%");
  EXPECT_FLOAT_EQ(view.Zoom(), 0.72f);
  EXPECT_EQ(bar.ScaleTrackBar()->value(), zoom::SliderPosition(0.72f));
}

TEST_F(ZoomBarTest, BoxAcceptsOneToFiveHundred) {
  bar.ZoomToActualSize();
  // Zero, over 500 and non-numeric text are each rejected, and the box is set back to the current
  // 100 %.
  for (const char* bad : {"0", "900", "abc"}) {
    Type(bad);
    EXPECT_EQ(Box(), "100%") << bad;
    EXPECT_EQ(view.Zoom(), 1.0f) << bad;
  }
  Type("250");
  EXPECT_EQ(view.Zoom(), 2.5f);
  EXPECT_EQ(Box(), "250%");
  // The cursor is left after the three digits, before the percent sign.
  EXPECT_EQ(bar.ScaleEdit()->cursorPosition(), 3);
  EXPECT_EQ(bar.ScaleTrackBar()->value(), 8);  // round(150 / 400 * 20) = 7.5 -> 8
  // Typing into the box leaves fit mode alone.
  bar.FitToWindow();
  Type("50");
  EXPECT_TRUE(bar.FitMode());
}

// The typed digits wait for Enter or for the focus to leave: "90" does not zoom to 9 % and then
// 90 %, and a digit typed before leaving the box counts as well.
TEST_F(ZoomBarTest, BoxAppliesItsValueOnEnterOrLeaving) {
  bar.ZoomToActualSize();
  std::vector<float> zooms;
  QLineEdit* box = bar.ScaleEdit();
  box->selectAll();
  for (const char digit : {'9', '0'}) {
    QTest::keyClicks(box, QString(digit));
    zooms.push_back(view.Zoom());
  }
  // Neither digit zoomed on its own.
  EXPECT_EQ(zooms, (std::vector<float>{1.0f, 1.0f}));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FLOAT_EQ(view.Zoom(), 0.9f);
  box->selectAll();
  QTest::keyClicks(box, "300");
  EXPECT_FLOAT_EQ(view.Zoom(), 0.9f);
  // A focus-out sent straight to the box applies the pending "300".
  QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &leaving);
  EXPECT_FLOAT_EQ(view.Zoom(), 3.0f);
  EXPECT_EQ(Box(), "300%");
}

// The slider's -20 gives 1 % and leaves fit mode. A button step out at 1 %, or a button or wheel
// step in at 500 %, changes nothing.
TEST_F(ZoomBarTest, SliderEndsAtOnePercent) {
  bar.FitToWindow();
  bar.ScaleTrackBar()->setValue(-20);
  EXPECT_FLOAT_EQ(view.Zoom(), 0.01f);
  EXPECT_EQ(Box(), "1%");
  EXPECT_FALSE(bar.FitMode());
  bar.ZoomOut();
  EXPECT_FLOAT_EQ(view.Zoom(), 0.01f);
  bar.ScaleTrackBar()->setValue(20);
  EXPECT_FLOAT_EQ(view.Zoom(), 5.0f);
  bar.ZoomIn();
  bar.WheelZoom(true);
  EXPECT_FLOAT_EQ(view.Zoom(), 5.0f);
}

// At zoom 1 a 100 x 50 red canvas in a 300 x 200 viewport is centred at (100, 75), and the area
// around it is grey 128.
TEST(CanvasView, CentresASmallCanvasOnGrey) {
  Bitmap32 canvas(100, 50, 0xFFFF0000u);
  CanvasView view;
  view.SetBackground(&canvas);
  view.resize(300, 200);
  view.show();
  const QImage shot = view.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(5, 5), qRgb(128, 128, 128));
  EXPECT_EQ(shot.pixel(150, 100), qRgb(255, 0, 0));
  EXPECT_EQ(view.CanvasScreenRect(), QRectF(100, 75, 100, 50));
}

}  // namespace
}  // namespace tessello
