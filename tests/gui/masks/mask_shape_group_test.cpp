// The chaos style's shape group: choosing a mask in the browser and drawing a new one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/engine/collage_document.h"
#include "core/support/app_folders.h"
#include "gui/canvas/canvas_view.h"
#include "gui/controls/thumbnail_list.h"
#include "gui/fakes/scripted.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/masks/mask_shape_group.h"
#include "support/data_home.h"
#include "support/wait.h"

namespace tessello {
namespace {

using testing::DataHome;
using testing::ScriptedUi;

class MaskShape : public ::testing::Test {
 protected:
  MaskShape() : doc(&ui), group(doc, QStringLiteral(TESSELLO_DATA_DIR "/"), &ui) {
    doc.settings.W = 1200;
    doc.settings.H = 600;
    group.ShowMask();
  }
  QColor PreviewCentre() {
    const QImage image = group.Preview()->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  }
  QString Shipped(const char* name) { return QStringLiteral(TESSELLO_DATA_DIR "/Masks/") + name; }

  DataHome home;
  ScriptedUi ui;
  CollageDocument doc;
  MaskShapeGroup group;
};

TEST_F(MaskShape, ChoosingInTheBrowserSetsTheMask) {
  EXPECT_EQ(group.title(), QString("Форма коллажа:"));
  EXPECT_TRUE(group.HaosEdit1()->isHidden());
  EXPECT_EQ(PreviewCentre(), QColor(230, 230, 230));  // no mask: a grey box
  int runs = 0;
  std::optional<QString> choice;
  group.runBrowser = [&](MaskBrowserDialog& browser) {
    ++runs;
    browser.show();  // lists the masks, as every showing does
    if (!choice) return int(QDialog::Rejected);
    browser.MaskBrowser()->SelectRow(browser.MaskBrowser()->RowOf(*choice));
    browser.findChild<QAbstractButton*>("OkButton")->click();
    return browser.result();
  };
  group.findChild<QAbstractButton*>("HaosBTmask")->click();  // cancelled
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(doc.settings.maskname, QString());
  EXPECT_FALSE(doc.Modified);

  choice = Shipped("Heart.bmp");
  group.findChild<QAbstractButton*>("HaosBTmask")->click();
  EXPECT_EQ(doc.settings.maskname, Shipped("Heart.bmp"));
  EXPECT_EQ(group.HaosEdit1()->text(), Shipped("Heart.bmp"));
  EXPECT_TRUE(doc.Modified);
  // The heart's middle shows; the preview takes the canvas's proportions, 2:1 here.
  EXPECT_TRUE(testing::WaitUntil([&] { return PreviewCentre() == QColor(Qt::black); }))
      << PreviewCentre().name().toStdString();
  EXPECT_EQ(group.Preview()->pixmap().width(), 2 * group.Preview()->pixmap().height());

  // OK with nothing selected clears the mask.
  choice = QString("none");
  group.findChild<QAbstractButton*>("HaosBTmask")->click();
  EXPECT_EQ(doc.settings.maskname, QString());
  EXPECT_EQ(PreviewCentre(), QColor(230, 230, 230));

  // A mask that cannot be read says so in the preview.
  doc.settings.maskname = "/gone/Shape.bmp";
  group.ShowMask();
  EXPECT_EQ(group.HaosEdit1()->text(), QString("/gone/Shape.bmp"));
  // A mask that cannot be read is crossed out in red.
  EXPECT_TRUE(testing::WaitUntil([&] { return PreviewCentre() == QColor(200, 0, 0); }))
      << PreviewCentre().name().toStdString();
}

TEST_F(MaskShape, ADrawingSavedFromHereBecomesTheMask) {
  doc.settings.maskname = Shipped("Star.bmp");
  bool save = false;
  group.runEditor = [&](MaskEditorDialog& editor) {
    EXPECT_FALSE(editor.EditingMask());
    EXPECT_EQ(editor.Canvas().Width(), 800);
    if (!save) return int(QDialog::Rejected);
    ui.answers = {MsgResult::Yes};
    editor.onFillBlackClicked();
    editor.findChild<QAbstractButton*>("BitBtn2")->click();
    return editor.result();
  };
  // Cancelled: the mask stays and nothing counts as changed.
  group.findChild<QAbstractButton*>("Button15")->click();
  EXPECT_EQ(doc.settings.maskname, Shipped("Star.bmp"));
  EXPECT_FALSE(doc.Modified);

  save = true;
  doc.Modified = false;
  group.findChild<QAbstractButton*>("Button15")->click();
  EXPECT_EQ(doc.settings.maskname, UserDataFolder() + "Masks/UserMask0.bmp");
  EXPECT_EQ(group.HaosEdit1()->text(), doc.settings.maskname);
  EXPECT_TRUE(doc.Modified);
  // Cleared to black, every pixel of the file as Qt's own reader sees it.
  const QImage saved(doc.settings.maskname);
  ASSERT_EQ(saved.size(), QSize(800, 600));
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), [] {
    QImage black(800, 600, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
  }());
  // The drawing, all black.
  EXPECT_TRUE(testing::WaitUntil([&] { return PreviewCentre() == QColor(Qt::black); }))
      << PreviewCentre().name().toStdString();
}

}  // namespace
}  // namespace tessello
