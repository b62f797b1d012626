// Moving a photo inside its cell on the canvas: Alt+left drag, or a middle drag, on a photo that
// fills its cell moves the window of the photo it shows, as one step of the history that undo
// and redo take back and give again pixel for pixel, and a saved project shows it the same.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "core/layers/image_layer.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/fakes/canvas_input.h"
#include "gui/fakes/layer_fixtures.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"

namespace tessello {
namespace {

struct Gesture {
  const char* name;
  Qt::MouseButton button;
  Qt::KeyboardModifiers keys;
};
const Gesture kAltDrag{"Alt+left drag", Qt::LeftButton, Qt::AltModifier};
const Gesture kMiddleDrag{"middle drag", Qt::MiddleButton, Qt::NoModifier};

// What a photo layer shows and where.
struct Shown {
  Bitmap32 pixels;
  QRectF window;
  FloatRect place;
  bool operator==(const Shown&) const = default;
};

class PanTest : public ::testing::Test {
 protected:
  PanTest() : form(ScriptedServices(&ui, &dialogs)) {}

  // A 2 x 2 index grid of 270 x 180 cells from wide photos (4:1) painted with a gradient across,
  // so every window of them shows other pixels.
  void Build(bool fill, const QString& name = "wide") {
    CollageSettings& s = form.Settings();
    s.W = 900;
    s.H = 600;
    s.collageType = 7;
    s.rows = 2;
    s.cols = 2;
    s.picW = s.picH = 0.3f;
    s.fillCells = fill;
    s.ConturEnabled = true;
    s.ConturW = 2;
    s.ShadowEnabled = false;
    form.Canvas().SetSize(900, 600, 0xFFFFFFFFu);
    QStringList photos;
    for (int i = 0; i < 4; ++i) {
      QImage img(800, 200, QImage::Format_RGB32);
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          img.setPixel(x, y, qRgb(x * 255 / 799, (y + 60 * i) % 256, 255 - x * 255 / 799));
      const QString path = dir.filePath(QString("%1%2.png").arg(name).arg(i));
      EXPECT_TRUE(img.save(path));
      photos << path;
    }
    form.PhotoSheet().Model()->Clear();
    form.PhotoSheet().Model()->Append(photos);
    testing::ShowLayersAtActualSize(form);
    form.CollageMenu().BuildCollage();
    ASSERT_EQ(form.Layers().Count(), 4);
    form.View()->SetZoom(1.0f);
    form.Document().Modified = false;
    form.History().Clear();
    photo = dynamic_cast<ImageLayer*>(form.Layers().At(0));
    ASSERT_TRUE(photo && photo->placement);
  }

  QPointF Middle() const {
    const FloatRect& r = photo->location;
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
  }
  Shown Now() const { return {photo->bitmap, photo->placement->cell.crop, photo->location}; }

  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers keys) {
    const QPointF p = testing::CanvasPoint(*form.View(), float(at.x()), float(at.y()));
    QMouseEvent e(type, p, form.View()->viewport()->mapToGlobal(p), button, held, keys);
    QCoreApplication::sendEvent(form.View()->viewport(), &e);
  }
  // A drag by (dx, dy) canvas pixels in a few steps, from the photo's middle.
  void Drag(const Gesture& g, double dx, double dy) {
    const QPointF from = Middle();
    Mouse(QEvent::MouseButtonPress, from, g.button, g.button, g.keys);
    for (int step = 1; step <= 3; ++step)
      Mouse(QEvent::MouseMove, from + QPointF(dx, dy) * step / 3.0, Qt::NoButton, g.button, g.keys);
    Mouse(QEvent::MouseButtonRelease, from + QPointF(dx, dy), g.button, Qt::NoButton, g.keys);
    QCoreApplication::processEvents();
  }
  bool CanUndo() { return form.findChild<QAction*>("UndoItem")->isEnabled(); }
  bool CanRedo() { return form.findChild<QAction*>("RedoItem")->isEnabled(); }
  void Undo() { form.findChild<QAction*>("UndoItem")->trigger(); }
  void Redo() { form.findChild<QAction*>("RedoItem")->trigger(); }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  ImageLayer* photo = nullptr;
};

TEST_F(PanTest, EachGestureMovesTheWindowAsOneStepKeptInTheProject) {
  for (const Gesture& g : {kAltDrag, kMiddleDrag}) {
    SCOPED_TRACE(g.name);
    // Photos of their own, so no window chosen before is kept for them.
    Build(true, g.button == Qt::MiddleButton ? "middle" : "alt");
    if (HasFatalFailure()) return;
    const Shown before = Now();
    const double cellWidth = photo->location.right - photo->location.left;
    // The photo is wider than its cell: the window spans its height and part of its width.
    ASSERT_NEAR(before.window.height(), 1.0, 1e-9);
    ASSERT_GT(before.window.left(), 0.1);
    ASSERT_LT(before.window.right(), 0.9);

    // A drag that comes back to where it began is no step.
    const QPointF from = Middle();
    Mouse(QEvent::MouseButtonPress, from, g.button, g.button, g.keys);
    Mouse(QEvent::MouseMove, from + QPointF(30, 0), Qt::NoButton, g.button, g.keys);
    EXPECT_NE(photo->placement->cell.crop, before.window) << "the photo follows the pointer";
    Mouse(QEvent::MouseMove, from, Qt::NoButton, g.button, g.keys);
    Mouse(QEvent::MouseButtonRelease, from, g.button, Qt::NoButton, g.keys);
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(form.Document().Modified);

    // Dragged right, the photo shows more of its left part; it does not move up or down.
    Drag(g, 40, 25);
    const Shown after = Now();
    EXPECT_NEAR(after.window.left(), before.window.left() - 40 / cellWidth * before.window.width(),
                1e-9);
    EXPECT_EQ(after.window.top(), before.window.top());
    EXPECT_EQ(after.place, before.place) << "the layer stays where it is";
    EXPECT_FALSE(after.pixels == before.pixels);
    EXPECT_TRUE(photo->placement->cell.cropChosen);
    EXPECT_TRUE(form.Document().Modified);

    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(photo->placement->cell.cropChosen);
    EXPECT_FALSE(CanUndo()) << "one drag is one step";
    EXPECT_FALSE(form.Document().Modified);
    ASSERT_TRUE(CanRedo());
    Redo();
    EXPECT_EQ(Now(), after);

    // Saved and opened again, the photo shows the same window with the same pixels.
    const QString project = dir.filePath(QString("panned%1.tslo").arg(g.button));
    ASSERT_TRUE(form.Project().SaveCollage(project));
    MainWindow other(ScriptedServices(&ui, &dialogs));
    ASSERT_TRUE(other.Project().LoadCollage(project));
    const auto* reopened = dynamic_cast<const ImageLayer*>(other.Layers().At(0));
    ASSERT_TRUE(reopened && reopened->placement);
    EXPECT_EQ(reopened->placement->cell.crop, after.window);
    EXPECT_TRUE(reopened->bitmap == after.pixels);
    EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join("\n").toStdString();
  }
}

// The drag goes on with the photo it read; at the release the person hears once that the file is
// gone, and the step keeps what the drag showed last.
TEST_F(PanTest, APhotoGoneDuringTheDragIsToldOnceAndKeepsWhatItShows) {
  Build(true);
  if (HasFatalFailure()) return;
  const Shown before = Now();
  const QPointF from = Middle();
  Mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  Mouse(QEvent::MouseMove, from + QPointF(20, 0), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  ASSERT_TRUE(QFile::remove(photo->FileName));
  Mouse(QEvent::MouseMove, from + QPointF(50, 0), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  const Shown last = Now();
  EXPECT_NE(last.window, before.window);
  Mouse(QEvent::MouseButtonRelease, from + QPointF(50, 0), Qt::MiddleButton, Qt::NoButton,
        Qt::NoModifier);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains(QFileInfo(photo->FileName).fileName()))
      << ui.asked[0].toStdString();
  EXPECT_EQ(Now(), last);
  ASSERT_TRUE(CanUndo());
  Undo();
  EXPECT_EQ(Now(), before);
}

TEST_F(PanTest, APhotoThatDoesNotFillItsCellIsMovedAsBeforeAndNeverPanned) {
  Build(false);
  if (HasFatalFailure()) return;
  const Shown before = Now();
  ASSERT_FALSE(photo->placement->cell.fill);
  // The middle button chooses the photo and moves nothing.
  Drag(kMiddleDrag, 40, 0);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(form.Selection(), photo);
  EXPECT_FALSE(CanUndo());
  // Alt+drag and a plain drag move the layer, with the pixels it has.
  for (const Gesture& g : {kAltDrag, Gesture{"plain drag", Qt::LeftButton, Qt::NoModifier}}) {
    SCOPED_TRACE(g.name);
    const Shown was = Now();
    Drag(g, 40, 10);
    EXPECT_EQ(photo->location.left, was.place.left + 40);
    EXPECT_EQ(photo->location.top, was.place.top + 10);
    EXPECT_TRUE(photo->bitmap == was.pixels);
    EXPECT_EQ(photo->placement->cell.crop, was.window);
    EXPECT_TRUE(CanUndo());
  }
}

}  // namespace
}  // namespace tessello
