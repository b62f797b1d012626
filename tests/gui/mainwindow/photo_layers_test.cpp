// A photo layer's picture changes only when the user asks, and stays as it was made: a resize
// keeps its transparency and its own frame, a click never reads it again, a recovered session
// shows it as it was on screen, and a photo that cannot be read costs only its own place.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/project/autosave.h"
#include "core/support/app_folders.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/fakes/canvas_input.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"
#include "support/status_check.h"

namespace tessello {
namespace {

constexpr Color32 kGreyHalfSeen = 0x64808080;  // grey at alpha 100
constexpr Color32 kFrame = 0xFF00C000;

class PhotoLayers : public ::testing::Test {
 protected:
  PhotoLayers() : form(ScriptedServices(&ui, &dialogs)) {
    CollageSettings& s = form.Settings();
    s.W = 600;
    s.H = 400;
    s.collageType = 7;
    s.rows = s.cols = 2;
    s.gapX = s.gapY = 0;
    s.picW = s.picH = 0.3f;
    s.ConturEnabled = s.ShadowEnabled = false;
    form.Canvas().SetSize(600, 400, 0xFFFFFFFFu);
    form.CanvasChanged();
    form.UpdateMainControls();
    form.resize(1400, 1000);
    form.show();
    form.View()->SetZoom(1.0f);
  }
  // A grey picture seen through at alpha 100, as a PNG keeps it.
  QString AlphaPicture() {
    QImage image(90, 60, QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128, 100));
    const QString path = dir.filePath("alpha.png");
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QString Solid(const char* name, Qt::GlobalColor color) {
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // A JPEG cut off after a third of its bytes, as an interrupted copy leaves it.
  QString Truncated() {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) image.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    const QString path = dir.filePath("cut.jpg");
    EXPECT_TRUE(image.save(path, "JPEG", 90));
    QFile file(path);
    EXPECT_TRUE(file.resize(file.size() / 3));
    return path;
  }
  void Build(const QStringList& photos) {
    form.Photos() = photos;
    form.PhotoSheet().Model()->Reset();
    form.findChild<QAction*>("BuildCollageItem")->trigger();
    form.History().Clear();
    form.Document().SetModified(false);
  }
  QPointF Screen(float x, float y) { return testing::CanvasPoint(*form.View(), x, y); }
  void Press(float x, float y) {
    testing::SendMouse(*form.View(), QEvent::MouseButtonPress, Screen(x, y));
  }
  void Release(float x, float y) {
    testing::SendMouse(*form.View(), QEvent::MouseButtonRelease, Screen(x, y), Qt::NoButton);
  }
  void Move(float x, float y) { testing::SendMouse(*form.View(), QEvent::MouseMove, Screen(x, y)); }
  // Selects the layer, then drags its right edge `by` pixels further.
  void WidenBy(Layer* layer, float by) {
    const FloatRect r = layer->location;
    const float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    Press(cx, cy);
    Release(cx, cy);
    Press(r.right, cy);
    Move(r.right + by, cy);
    Release(r.right + by, cy);
  }
  static bool Every(const Bitmap32& b, Color32 c) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) != c) return false;
    return !b.Empty();
  }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
};

// The build draws a picture with transparency opaque; so does its layer read again at another
// size, pixel for pixel, and the undo of the resize brings back the very pixels of the build.
TEST_F(PhotoLayers, AResizedPhotoKeepsItsPixelsOpaque) {
  const QString alpha = AlphaPicture();
  Build({alpha, alpha, alpha, alpha});
  Layer* layer = form.Layers().At(0);
  const Bitmap32 built = layer->bitmap;
  ASSERT_TRUE(Every(built, kGreyHalfSeen | 0xFF000000u));
  WidenBy(layer, 60);
  EXPECT_GT(layer->bitmap.Width(), built.Width());
  EXPECT_TRUE(Every(layer->bitmap, 0xFF808080u)) << "opaque grey, as the build drew it";
  EXPECT_EQ(layer->bitmap.masterAlpha, built.masterAlpha);
  EXPECT_TRUE(form.Document().Modified);
  form.findChild<QAction*>("UndoItem")->trigger();
  EXPECT_EQ(layer->bitmap, built);
  EXPECT_FALSE(form.Document().Modified);
}

// After an undone resize, a click on the photo (pressed and released without a move) reads
// nothing: the pixels, `Modified` and the history stay as they were.
TEST_F(PhotoLayers, AClickWithoutAMoveNeverReadsThePhotoAgain) {
  Build({Solid("r.png", Qt::red), Solid("b.png", Qt::blue)});
  Layer* layer = form.Layers().At(0);
  WidenBy(layer, 60);
  form.findChild<QAction*>("UndoItem")->trigger();
  const Bitmap32 shown = layer->bitmap;
  const FloatRect place = layer->location;
  // On the body and on the handle of the right edge.
  for (const QPointF at : {QPointF((place.left + place.right) / 2, (place.top + place.bottom) / 2),
                           QPointF(place.right, (place.top + place.bottom) / 2)}) {
    Press(float(at.x()), float(at.y()));
    Release(float(at.x()), float(at.y()));
    EXPECT_EQ(layer->bitmap, shown);
    EXPECT_EQ(layer->location, place);
    EXPECT_FALSE(form.Document().Modified);
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_TRUE(form.History().Stack().canRedo()) << "no new step took the redo away";
  }
}

// A photo read again at its new size keeps the frame it was built with, although the settings
// now say none; a session recovered from its autosave shows the very pixels that were on
// screen, as does the project saved and opened again.
TEST_F(PhotoLayers, AReloadedPhotoKeepsItsOwnFrameThroughARecovery) {
  CollageSettings& s = form.Settings();
  s.ConturEnabled = true;
  s.ConturW = 5;
  s.ConturColor = 0x00C000;  // green, as the settings keep colours
  Build({Solid("r.png", Qt::red), Solid("b.png", Qt::blue)});
  // The next build is to have no frame; the photos on the canvas keep theirs.
  s.ConturEnabled = false;
  form.Document().Edited(DocumentPart::Settings);
  auto* layer = static_cast<ImageLayer*>(form.Layers().At(0));
  WidenBy(layer, 80);
  ASSERT_TRUE(layer->placement.has_value());
  EXPECT_EQ(layer->bitmap.Pixel(0, 0), kFrame);
  EXPECT_EQ(layer->bitmap.Pixel(layer->bitmap.Width() - 1, layer->bitmap.Height() - 1), kFrame);
  EXPECT_EQ(layer->bitmap.Pixel(layer->bitmap.Width() / 2, layer->bitmap.Height() / 2),
            0xFFFF0000u);

  const QString autosaved = dir.filePath("session.tslo");
  QFile file(autosaved);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AutosaveText(form.Document(), ProgramFolder()));
  file.close();
  testing::ScriptedUi otherUi;
  CollageDocument recovered(&otherUi);
  ASSERT_TRUE(Succeeded(RestoreAutosavedProject(recovered, autosaved, ProgramFolder())));
  ASSERT_EQ(recovered.layers.Count(), form.Layers().Count());
  for (int i = 0; i < recovered.layers.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recovered.layers.At(i)->location, form.Layers().At(i)->location);
    EXPECT_EQ(recovered.layers.At(i)->bitmap, form.Layers().At(i)->bitmap);
  }
}

// One truncated JPEG among good photos: the build places the others, tells once which file it
// left out and why, and the photo list marks that file with the same reason.
TEST_F(PhotoLayers, ABuildGoesOnWithoutAPhotoItCannotRead) {
  const QString bad = Truncated();
  const QStringList photos = {Solid("r.png", Qt::red), bad, Solid("b.png", Qt::blue),
                              Solid("g.png", Qt::darkGreen)};
  Build(photos);
  EXPECT_EQ(form.Layers().Count(), 3);
  for (int i = 0; i < form.Layers().Count(); ++i)
    EXPECT_NE(static_cast<ImageLayer*>(form.Layers().At(i))->FileName, bad);
  ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n---\n").toStdString();
  const QString told = ui.asked.first();
  EXPECT_TRUE(told.startsWith(MessageText("MSG_PHOTOS_SKIPPED"))) << told.toStdString();
  EXPECT_TRUE(told.contains(bad));
  ASSERT_EQ(form.Document().skippedPhotos.size(), 1u);
  const QString reason = form.Document().skippedPhotos.front().reason;
  EXPECT_FALSE(reason.isEmpty());

  PhotoListModel* list = form.PhotoSheet().Model();
  EXPECT_TRUE(list->data(list->index(1), PhotoListModel::BrokenRole).toBool());
  EXPECT_TRUE(list->data(list->index(1), Qt::ToolTipRole).toString().contains(reason));
  EXPECT_FALSE(list->data(list->index(0), PhotoListModel::BrokenRole).toBool());

  // A build with every photo readable again clears the marks.
  form.Photos().removeAt(1);
  form.PhotoSheet().Model()->Reset();
  form.findChild<QAction*>("BuildCollageItem")->trigger();
  EXPECT_TRUE(form.Document().skippedPhotos.empty());
  EXPECT_FALSE(list->data(list->index(1), PhotoListModel::BrokenRole).toBool());
}

}  // namespace
}  // namespace tessello
