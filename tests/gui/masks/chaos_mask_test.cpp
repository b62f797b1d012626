// The chaos page's shape from the main window: a shape drawn in the editor and a shipped one
// chosen in the browser each decide where the next build puts the photos.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "core/masks/collage_mask.h"
#include "core/support/app_folders.h"
#include "gui/canvas/canvas_view.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/thumbnail_list.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/masks/mask_shape_group.h"
#include "gui/photos/photo_list_model.h"
#include "support/data_home.h"
#include "support/wait.h"

namespace tessello {
namespace {

using testing::DataHome;
using testing::ScriptedDialogs;
using testing::ScriptedUi;

class ChaosMask : public ::testing::Test {
 protected:
  ChaosMask() : form(ScriptedServices(&ui, &dialogs, &store)) {
    QStringList photos;
    const QRgb colours[4] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200),
                             qRgb(200, 200, 30)};
    for (int i = 0; i < 4; ++i) {
      QImage photo(40, 30, QImage::Format_RGB32);
      photo.fill(colours[i]);
      photo.save(dir.filePath(QString("p%1.png").arg(i)));
    }
    for (int i = 0; i < 100; ++i) photos << dir.filePath(QString("p%1.png").arg(i % 4));
    CollageSettings& s = form.Settings();
    s.W = 400;
    s.H = 300;
    s.collageType = 6;
    s.picW = s.picH = 0.1;  // a 10 x 10 grid of cells
    s.positionSpread = 0;
    s.angleSpread = 0;
    s.averageAngle = 0;
    s.ConturEnabled = s.ShadowEnabled = false;
    form.PhotoSheet().Model()->Append(photos);
    form.Canvas().SetSize(400, 300, 0xFFFFFFFFu);
    form.CanvasChanged();
    form.UpdateMainControls();
    form.Document().Modified = false;
  }
  MaskShapeGroup* Group() { return form.findChild<MaskShapeGroup*>("HaosMaskGroup"); }
  void Build() { form.findChild<QAbstractButton*>("BuildCollageButton")->click(); }
  // Every photo's centre lies inside the mask; returns how many photos there are.
  int PhotosInside(const QString& maskFile) {
    CollageMask mask;
    EXPECT_TRUE(LoadCollageMask(maskFile, mask).ok());
    for (int i = 0; i < form.Layers().Count(); ++i) {
      const FloatRect r = form.Layers().At(i)->location;
      EXPECT_TRUE(mask.IsInMask((r.left + r.right) / 2, (r.top + r.bottom) / 2, 400, 300))
          << "photo " << i;
    }
    return form.Layers().Count();
  }

  DataHome home;
  QTemporaryDir dir;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  MainWindow form;
};

TEST_F(ChaosMask, ADrawnShapeAndThenAShippedOneDecideWhereThePhotosGo) {
  // Draw the left half of the canvas: an outline, then a fill inside it.
  Group()->runEditor = [](MaskEditorDialog& editor) {
    editor.resize(1300, 900);
    editor.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.findChild<QAbstractButton*>("Scale100Button")->click();
    editor.findChild<SlimTrackBar*>("PenWidthBar")->setValue(3);
    QWidget* view = editor.View()->viewport();
    auto at = [&](int x, int y) {
      const QRectF c = editor.View()->CanvasScreenRect();
      return QPoint(int(std::floor(c.x() + x + 0.5)), int(std::floor(c.y() + y + 0.5)));
    };
    const QPoint outline[] = {{2, 2}, {398, 2}, {398, 597}, {2, 597}, {2, 2}};
    QTest::mousePress(view, Qt::LeftButton, {}, at(2, 2));
    for (QPoint p : outline) QTest::mouseMove(view, at(p.x(), p.y()));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(2, 2));
    editor.findChild<QAbstractButton*>("BrushButton")->click();
    QTest::mouseClick(view, Qt::LeftButton, {}, at(200, 300));
    editor.findChild<QAbstractButton*>("BitBtn2")->click();
    return editor.result();
  };
  form.findChild<QAbstractButton*>("Button15")->click();
  const QString drawn = UserDataFolder() + "Masks/UserMask0.bmp";
  EXPECT_EQ(form.Settings().maskname, drawn);
  EXPECT_EQ(form.findChild<QLineEdit*>("HaosEdit1")->text(), drawn);
  EXPECT_TRUE(form.Document().Modified);

  Build();
  EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join("; ").toStdString();
  // Five of the ten columns of cells have their centres in the left half.
  EXPECT_EQ(PhotosInside(drawn), 50);
  for (int i = 0; i < form.Layers().Count(); ++i)
    EXPECT_LT(form.Layers().At(i)->location.right, 201);

  // A shipped heart chosen in the browser: the rebuild fills the heart.
  const QString heart = form.ExePath + "Masks/Heart.bmp";
  Group()->runBrowser = [&](MaskBrowserDialog& browser) {
    browser.show();
    ThumbnailList* list = browser.MaskBrowser();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(list->RowOf(heart))).center());
    browser.findChild<QAbstractButton*>("OkButton")->click();
    return browser.result();
  };
  form.findChild<QAbstractButton*>("HaosBTmask")->click();
  EXPECT_EQ(form.Settings().maskname, heart);
  Build();
  const int inHeart = PhotosInside(heart);
  EXPECT_GT(inHeart, 20);
  EXPECT_LT(inHeart, 80);
}

TEST_F(ChaosMask, RebuildsKeepTheStylePageAsWideAsThePhotoSizeGroup) {
  form.resize(1600, 1000);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget* sheet = form.findChild<QWidget*>("CollageSheet");
  for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
    if (tabs->indexOf(sheet) >= 0) tabs->setCurrentWidget(sheet);
  QWidget* stack = form.findChild<QWidget*>("PageControlCollag");
  QWidget* sizeGroup = form.findChild<QWidget*>("SizeGroupBox");
  // The second build of the same style once left the page at its narrower size hint.
  for (int build = 0; build < 2; ++build) {
    Build();
    testing::RunPendingEvents();  // the layouts catch up
    EXPECT_EQ(stack->width(), sizeGroup->width()) << "build " << build;
  }
}

}  // namespace
}  // namespace tessello
