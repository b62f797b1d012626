/*
 * Drives the main window's canvas with synthetic mouse and wheel events to check selection, frame
 * dragging, z-order commands and Ctrl+wheel zoom. The fixture builds a 1000 x 800 canvas with
 * three image layers added a, b, c and shows them at actual size. Screen converts canvas
 * coordinates to viewport points through the view's ToScreen, so each event lands on a known
 * canvas spot. Each test then reads back the window's selection, the view's frame child and resize
 * mark, the stack indexes and the document's Modified flag.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include "gui/canvas/canvas_view.h"
#include "gui/fakes/layer_fixtures.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/edit_commands.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

// Minimal image layer whose bitmap is one opaque colour sized to its rectangle; Clone copies it
// through the copy constructor.
class Photo : public Layer {
 public:
  explicit Photo(FloatRect r) {
    location = r;
    // int() truncates the float sizes, so a 0..400 rect gives a 400 x 400 bitmap.
    bitmap.SetSize(int(r.Width()), int(r.Height()), 0xFF00FF00u);
  }
  LayerKind Kind() const override { return LayerKind::Image; }
  std::unique_ptr<Layer> Clone() const override { return std::make_unique<Photo>(*this); }
};

class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() : form(ScriptedServices(&ui, &dialogs)) {
    form.Settings().W = 1000;
    form.Settings().H = 800;
    form.Settings().collageType = 7;
    form.Canvas().SetSize(1000, 800, 0xFFFFFFFFu);
    // Layers are added bottom to top (a at index 0, c at 2), which is why b lies above a where
    // they overlap.
    a = form.Layers().Add(std::make_unique<Photo>(FloatRect{0, 0, 400, 400}));
    b = form.Layers().Add(std::make_unique<Photo>(FloatRect{200, 200, 600, 400}));
    c = form.Layers().Add(std::make_unique<Photo>(FloatRect{700, 500, 900, 700}));
    // With the view at actual size, Screen's mapping matches the layer coordinates used below, and
    // the zoom test starts from 100 %.
    testing::ShowLayersAtActualSize(form);
  }
  // A degenerate rectangle at one canvas point is mapped, and its corner is that point on screen.
  QPointF Screen(float x, float y) {
    const QRectF r = form.View()->ToScreen(FloatRect{x, y, x, y});
    return r.topLeft();
  }
  // The changed button is always left, while buttons is the state after the event, hence NoButton
  // on release; the event goes synchronously to the viewport.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent e(type, at, form.View()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(form.View()->viewport(), &e);
  }
  // A click without movement, so neither a move nor a resize starts.
  void Press(float x, float y) {
    Mouse(QEvent::MouseButtonPress, Screen(x, y));
    Mouse(QEvent::MouseButtonRelease, Screen(x, y), Qt::NoButton);
  }
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  Layer *a, *b, *c;
};

TEST_F(SelectionTest, PressSelectsTopmostHitLayerOrClears) {
  Press(300, 300);  // a and b overlap here: b is above
  EXPECT_EQ(form.Selection(), b);
  EXPECT_EQ(form.View()->FrameChild(), b);
  Press(950, 50);  // empty canvas
  EXPECT_EQ(form.Selection(), nullptr);
  EXPECT_EQ(form.View()->FrameChild(), nullptr);
  EXPECT_EQ(form.StatusPanel(2), "");
  EXPECT_FALSE(form.Document().Modified) << "selecting does not modify the project";
}

TEST_F(SelectionTest, PressInsideTheFrameKeepsTheSelection) {
  form.SetSelection(a);
  Press(300, 300);  // inside a's frame, over b
  EXPECT_EQ(form.Selection(), a);
}

TEST_F(SelectionTest, DraggingAnEdgeResizesWithTheAspectRule) {
  form.SetSelection(b);                   // 400 x 200
  const QPointF from = Screen(600, 300);  // right edge handle
  Mouse(QEvent::MouseButtonPress, from);
  // Dragging the right edge 200 units widens b from 400 to 600; the height then follows the aspect
  // rule, moving bottom from 400 to 500.
  Mouse(QEvent::MouseMove, Screen(800, 300));
  Mouse(QEvent::MouseButtonRelease, Screen(800, 300), Qt::NoButton);
  EXPECT_EQ(b->location, (FloatRect{200, 200, 800, 500}));  // 600 wide: round(300.5) = 300
  EXPECT_EQ(form.View()->resizeMark, 1);
  EXPECT_TRUE(form.Document().Modified);
  // A move keeps the size and clears the resize mark.
  Mouse(QEvent::MouseButtonPress, Screen(500, 350));
  Mouse(QEvent::MouseMove, Screen(510, 330));
  Mouse(QEvent::MouseButtonRelease, Screen(510, 330), Qt::NoButton);
  // The drag of 10 right and 20 up shifts every edge: 200+10, 200-20, 800+10, 500-20.
  EXPECT_EQ(b->location, (FloatRect{210, 180, 810, 480}));
  EXPECT_EQ(form.View()->resizeMark, 0);
}

TEST_F(SelectionTest, ZOrderOperations) {
  form.SetSelection(a);
  form.RefreshEditCommands();
  // With a at the bottom, the send-to-bottom action is disabled and bring-to-top enabled.
  EXPECT_FALSE(form.findChild<QAction*>("BottomAllItem1")->isEnabled());
  EXPECT_TRUE(form.findChild<QAction*>("TopAllItem2")->isEnabled());
  form.Edit().BringToFront();  // directly under the frame
  // Moving a from 0 to the top shifts b to 0 and c to 1.
  EXPECT_EQ(form.Layers().IndexOf(a), 2);
  EXPECT_EQ(form.Layers().IndexOf(b), 0);
  EXPECT_FALSE(form.findChild<QAction*>("TopAllItem1")->isEnabled());
  // Each of these commands moves a one step or to an end: 2 to 1, 1 to 0, then 0 to 1.
  form.Edit().SendBackward();
  EXPECT_EQ(form.Layers().IndexOf(a), 1);
  form.Edit().SendToBack();
  EXPECT_EQ(form.Layers().IndexOf(a), 0);
  form.Edit().BringForward();
  EXPECT_EQ(form.Layers().IndexOf(a), 1);
  EXPECT_TRUE(form.Document().Modified) << "a new order is unsaved work";
  form.SetSelection(nullptr);
  form.Edit().BringToFront();  // nothing selected: nothing moves
  EXPECT_EQ(form.Layers().IndexOf(a), 1);
}

TEST_F(SelectionTest, CtrlWheelZoomsPlainWheelDoesNot) {
  const float z = form.View()->Zoom();
  // One vertical notch (angle delta 120) without Ctrl must leave the zoom as it was.
  QWheelEvent plain(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form.View()->viewport(), &plain);
  EXPECT_EQ(form.View()->Zoom(), z);
  QWheelEvent ctrl(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form.View()->viewport(), &ctrl);
  EXPECT_FLOAT_EQ(form.View()->Zoom(), 1.05f);  // 100 / 0.95 = 105.26 -> 105 %
}

}  // namespace
}  // namespace tessello
