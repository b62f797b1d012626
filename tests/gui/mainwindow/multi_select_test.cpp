// Editing several layers at once, as in other layer editors: Ctrl+click and a band on empty canvas
// choose them, and move, nudge, delete, cut, copy and paste and the z-order act on all of them as
// one step of the history, which an undo takes back pixel for pixel.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/engine/flatten.h"
#include "core/layers/image_layer.h"
#include "gui/canvas/canvas_view.h"
#include "gui/fakes/canvas_input.h"
#include "gui/fakes/layer_fixtures.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/edit_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"

namespace tessello {
namespace {

// What the canvas shows and how the stack is made: every layer's place, in stacking order.
struct Look {
  Bitmap32 pixels;
  std::vector<const Layer*> order;
  std::vector<FloatRect> places;
  bool operator==(const Look&) const = default;
};

void PrintTo(const Look& look, std::ostream* os) {
  *os << look.order.size() << " layers:";
  for (const FloatRect& r : look.places)
    *os << " [" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
}

class MultiSelectTest : public ::testing::Test {
 protected:
  MultiSelectTest() : form(ScriptedServices(&ui, &dialogs)) {
    CollageSettings& s = form.Settings();
    s.W = 900;
    s.H = 600;
    s.collageType = 7;
    s.rows = 2;
    s.cols = 2;
    s.picW = s.picH = 0.3f;  // photo cells of 270 x 180
    s.ConturEnabled = false;
    s.ShadowEnabled = false;
    form.Canvas().SetSize(900, 600, 0xFFFFFFFFu);
    const Qt::GlobalColor colours[4] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow};
    QStringList photos;
    for (int i = 0; i < 4; ++i)
      photos << testing::WriteSolidPicture(dir, QString("p%1.png").arg(i).toUtf8().constData(), 300,
                                           200, colours[i]);
    form.PhotoSheet().Model()->Append(photos);
    testing::ShowLayersAtActualSize(form);
    form.findChild<QAction*>("BuildCollageItem")->trigger();
    EXPECT_EQ(form.Layers().Count(), 4);
    // The built photos laid as a staircase, each over the one before: p[0] at the bottom.
    for (int i = 0; i < 4; ++i) {
      p[i] = form.Layers().At(i);
      const float x = 100.0f + 100.0f * float(i), y = 100.0f + 50.0f * float(i);
      p[i]->location = FloatRect{x, y, x + 270, y + 180};
    }
    form.View()->LayersChanged();
    form.View()->SetZoom(1.0f);
    form.Document().Modified = false;
    form.History().Clear();
    FocusCanvas();
  }

  Look Seen() {
    Look look{FlattenLayers(form.Canvas(), form.Layers()), {}, {}};
    for (int i = 0; i < form.Layers().Count(); ++i) {
      look.order.push_back(form.Layers().At(i));
      look.places.push_back(form.Layers().At(i)->location);
    }
    return look;
  }
  void Mouse(QEvent::Type type, float x, float y, Qt::KeyboardModifiers keys,
             Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF at = testing::CanvasPoint(*form.View(), x, y);
    QMouseEvent e(type, at, form.View()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                  keys);
    QCoreApplication::sendEvent(form.View()->viewport(), &e);
  }
  void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, float(from.x()), float(from.y()), keys);
    Mouse(QEvent::MouseMove, float(to.x()), float(to.y()), keys);
    Mouse(QEvent::MouseButtonRelease, float(to.x()), float(to.y()), keys, Qt::NoButton);
    FocusCanvas();
  }
  // A press and a release, with no move between them.
  void Click(float x, float y, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, x, y, keys);
    Mouse(QEvent::MouseButtonRelease, x, y, keys, Qt::NoButton);
    FocusCanvas();
  }
  void CtrlClick(float x, float y) { Click(x, y, Qt::ControlModifier); }
  // The points where each photo of the staircase is the topmost.
  static QPointF On(int i) { return {110.0 + 100 * i, 110.0 + 50 * i}; }
  void Choose(std::initializer_list<int> photos) {
    Click(5, 5);  // empty canvas: nothing chosen
    for (int i : photos) CtrlClick(float(On(i).x()), float(On(i).y()));
  }
  void FocusCanvas() {
    form.activateWindow();
    form.View()->setFocus();
    QCoreApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers keys = Qt::ControlModifier) {
    QTest::keyClick(form.View(), Qt::Key(key), keys);
  }
  bool CanUndo() { return form.findChild<QAction*>("UndoItem")->isEnabled(); }
  std::vector<Layer*> Chosen() { return form.Document().SelectedLayers(); }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  Layer* p[4] = {};
};

TEST_F(MultiSelectTest, CtrlClickAddsAndTakesOutWithoutChangingTheProject) {
  Choose({0, 2, 1});
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[0], p[2], p[1]}));
  EXPECT_EQ(form.Selection(), p[1]) << "the last one chosen is the one the panels edit";
  EXPECT_EQ(form.View()->FrameChild(), p[1]);
  EXPECT_EQ(form.View()->Group().size(), 3u);
  CtrlClick(float(On(2).x()), float(On(2).y()));
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[0], p[1]}));
  // Ctrl+click inside the selected layer's frame takes it out too; the one before leads then.
  CtrlClick(float(On(1).x()), float(On(1).y()));
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[0]}));
  EXPECT_EQ(form.View()->FrameChild(), p[0]);
  // A plain click on one of several chosen keeps them all and leads with it.
  Choose({0, 2});
  Click(float(On(0).x()), float(On(0).y()));
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[2], p[0]}));
  EXPECT_EQ(form.Selection(), p[0]);
  Click(float(On(3).x()), float(On(3).y()));
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[3]}));
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_FALSE(CanUndo());
}

TEST_F(MultiSelectTest, ABandOnEmptyCanvasChoosesTheLayersItTouches) {
  Drag({20, 20}, {210, 160});  // reaches p[0] and the corner of p[1]
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[0], p[1]}));
  EXPECT_EQ(form.Selection(), p[1]);
  EXPECT_TRUE(form.View()->Band().isEmpty()) << "the band is gone once released";
  // Ctrl adds what the band touches; a plain band starts again.
  Drag({880, 580}, {600, 420}, Qt::ControlModifier);
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[0], p[1], p[3]}));
  Drag({20, 590}, {350, 320});
  EXPECT_EQ(Chosen(), (std::vector<Layer*>{p[1], p[2]}));
  // A click on empty canvas, or a drag too short to be a band, chooses nothing.
  Drag({20, 20}, {21, 21});
  EXPECT_TRUE(Chosen().empty());
  EXPECT_EQ(form.View()->FrameChild(), nullptr);
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_FALSE(CanUndo());
}

// Every command on the chosen photos changes what the canvas shows, is one step, and its undo
// gives back the canvas pixel for pixel and the stack as it was; redo makes it again.
TEST_F(MultiSelectTest, EveryGroupCommandIsOneStepUndonePixelForPixel) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    std::function<void(const Look& before)> check;
  };
  auto moved = [this](float dx, float dy) {
    return [this, dx, dy](const Look& before) {
      for (int i : {0, 2}) {
        const FloatRect& was = before.places[size_t(i)];
        EXPECT_EQ(p[i]->location,
                  (FloatRect{was.left + dx, was.top + dy, was.right + dx, was.bottom + dy}));
      }
      EXPECT_EQ(p[1]->location, before.places[1]) << "a layer not chosen stays";
      EXPECT_TRUE(form.Document().Modified);
    };
  };
  auto order = [this](std::vector<int> expected) {
    return [this, expected](const Look&) {
      for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(form.Layers().At(int(i)), p[expected[i]]) << i;
      EXPECT_EQ(Chosen().size(), 2u) << "the same layers stay chosen";
    };
  };
  auto gone = [this](const Look&) {
    EXPECT_EQ(form.Layers().Count(), 2);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_TRUE(form.Document().Modified);
  };
  auto action = [this](const char* name) { form.findChild<QAction*>(name)->trigger(); };
  const Case cases[] = {
      {"drag", [&] { Drag(On(2), On(2) + QPointF(60, 45)); }, moved(60, 45)},
      {"nudge burst",
       [&] {
         for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::NoModifier);
         Key(Qt::Key_Down, Qt::ShiftModifier);
         Key(Qt::Key_Down, Qt::ShiftModifier);
         Key(Qt::Key_Left, Qt::NoModifier);
       },
       moved(2, 20)},
      {"delete", [&] { Key(Qt::Key_Delete, Qt::NoModifier); }, gone},
      {"cut", [&] { Key(Qt::Key_X); }, gone},
      {"paste",
       [&] {
         Key(Qt::Key_C);
         Key(Qt::Key_V);
       },
       [&](const Look& before) {
         ASSERT_EQ(form.Layers().Count(), 6);
         // Each copy lies over its layer, in the same order, on top; the copies are chosen.
         EXPECT_EQ(form.Layers().At(4)->location, before.places[0]);
         EXPECT_EQ(form.Layers().At(5)->location, before.places[2]);
         EXPECT_EQ(Chosen(), (std::vector<Layer*>{form.Layers().At(4), form.Layers().At(5)}));
         EXPECT_TRUE(form.Document().Modified);
       }},
      {"to front", [&] { Key(Qt::Key_PageUp); }, order({1, 3, 0, 2})},
      {"to back",
       [&] {
         Choose({1, 3});
         Key(Qt::Key_PageDown);
       },
       order({1, 3, 0, 2})},
      {"one up", [&] { action("TopItem2"); }, order({1, 0, 3, 2})},
      {"one down",
       [&] {
         Choose({1, 3});
         action("BottomItem2");
       },
       order({1, 0, 3, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose({0, 2});
    const Look before = Seen();
    const bool modifiedBefore = form.Document().Modified;
    c.edit();
    const Look after = Seen();
    c.check(before);
    ASSERT_FALSE(before.pixels == after.pixels);
    ASSERT_TRUE(CanUndo());
    Key(Qt::Key_Z);
    EXPECT_EQ(Seen(), before);
    EXPECT_EQ(form.Document().Modified, modifiedBefore);
    EXPECT_FALSE(CanUndo()) << "one command on several layers is one step";
    Key(Qt::Key_Y);
    EXPECT_EQ(Seen(), after);
    Key(Qt::Key_Z);
    EXPECT_EQ(Seen(), before);
    form.History().Clear();
    form.Document().Modified = false;
  }
}

TEST_F(MultiSelectTest, ArrowsNudgeByCanvasPixelsAtAnyZoomAndScrollWithNothingChosen) {
  form.View()->SetZoom(2.0f);
  Key(Qt::Key_Right, Qt::NoModifier);
  EXPECT_FALSE(CanUndo()) << "with nothing chosen the arrows only scroll";
  Choose({1});
  const FloatRect was = p[1]->location;
  Key(Qt::Key_Right, Qt::NoModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(p[1]->location,
            (FloatRect{was.left + 1, was.top - 10, was.right + 1, was.bottom - 10}));
  EXPECT_TRUE(form.Document().Modified);
  // A burst broken by another step starts a step of its own.
  Key(Qt::Key_PageUp);
  Key(Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(form.History().Stack().count(), 3);
  Key(Qt::Key_Z);
  Key(Qt::Key_Z);
  Key(Qt::Key_Z);
  EXPECT_EQ(p[1]->location, was);
  EXPECT_EQ(form.Layers().IndexOf(p[1]), 1);

  // Saved in the middle of a burst: the presses after it are a step of their own, whose undo
  // gives back the saved project, unmodified.
  Key(Qt::Key_Down, Qt::NoModifier);
  dialogs.saveAnswers = {dir.filePath("saved.tslo")};
  ASSERT_TRUE(form.Project().SaveCollage(QString()));
  Key(Qt::Key_Down, Qt::NoModifier);
  EXPECT_TRUE(form.Document().Modified);
  Key(Qt::Key_Z);
  EXPECT_EQ(p[1]->location.top, was.top + 1);
  EXPECT_FALSE(form.Document().Modified);
}

}  // namespace
}  // namespace tessello
