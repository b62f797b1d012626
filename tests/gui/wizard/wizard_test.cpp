#include "gui/wizard/wizard_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/imageio/picture_writer.h"
#include "core/project/settings_store.h"
#include "gui/controls/spin_edit.h"
#include "gui/fakes/scripted.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/wizard/wizard_format_page.h"
#include "gui/wizard/wizard_kind_page.h"
#include "gui/wizard/wizard_photos_page.h"
#include "gui/wizard/wizard_template_page.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;

const QString kData = QStringLiteral(TESSELLO_DATA_DIR "/");

class WizardTest : public ::testing::Test {
 protected:
  WizardTest() : picker(&store) {
    for (int i = 0; i < 3; ++i) {
      const QString path = photos.filePath(QString("photo%1.png").arg(i));
      EXPECT_TRUE(SavePicture(Bitmap32(40, 30, 0xFF336699u), path).ok());
      paths << path;
    }
  }
  WizardDialog& Wizard() {
    if (!wizard) {
      WizardDialog::Services s;
      s.ui = &ui;
      s.dialogs = &dialogs;
      s.pickPhotos = [this] {
        return PickPhotos(picker, [this](PhotoPickerDialog& form) {
          ++pickerRuns;
          EXPECT_EQ(form.ChosenCount(), 0) << "the caller empties the chosen list";
          form.SelectFolder(photos.path());
          form.onAddAllClicked();
          return pickerAnswer;
        });
      };
      s.programFolder = kData;
      s.userFolder = user.path() + "/";
      s.presets = presets.empty() ? LoadPresets(kData + "preset.dat") : presets;
      wizard = std::make_unique<WizardDialog>(s);
    }
    return *wizard;
  }
  WizardFormatPage& Format() { return *Wizard().Format(); }
  void Type(SpinEdit* edit, const QString& text) { edit->setText(text); }
  void SetPage(int unit, int dpiIndex, const QString& w, const QString& h) {
    Format().ComboBoxUnits()->setCurrentIndex(unit);
    Format().ComboBox2()->setCurrentIndex(dpiIndex);
    Type(Format().WidthEdit(), w);
    Type(Format().HeightEdit(), h);
  }
  void GoToPhotos(int kind, int templateRow) {
    Wizard().Start();
    Wizard().onNextClicked();
    Wizard().Kind()->SelectKind(kind);
    Wizard().onNextClicked();
    Wizard().Templates()->View()->SelectRow(templateRow);
    Wizard().onNextClicked();
  }

  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  PhotoPickerDialog picker;
  QTemporaryDir photos, user;
  QStringList paths;
  std::vector<Tformats> presets;
  int pickerRuns = 0;
  bool pickerAnswer = true;
  std::unique_ptr<WizardDialog> wizard;
};

// The sizes a page format gives: units, resolutions and the cap of 7800 × 5200.
TEST_F(WizardTest, PageFormatArithmetic) {
  struct Case {
    int unit, dpiIndex;
    const char *w, *h;
    PixelSize px;
  };
  const Case cases[] = {
      {0, 3, "150", "100", {1771, 1181}},   // 150 mm at 300 dpi: 1771.65 truncated
      {1, 3, "15", "10", {1771, 1181}},     // the same in centimetres
      {3, 3, "10", "5", {3000, 1500}},      // inches
      {0, 1, "100", "150", {377, 566}},     // the screen entry is 96 dpi
      {2, 4, "9000", "100", {7800, 5200}},  // too wide: both sides replaced together
      {2, 0, "7800", "5200", {7800, 5200}},
      {2, 4, "640", "480", {640, 480}},  // pixels ignore the resolution
  };
  for (const Case& c : cases) {
    SetPage(c.unit, c.dpiIndex, c.w, c.h);
    EXPECT_EQ(Format().CanvasSize(), c.px) << c.w << "x" << c.h << " unit " << c.unit;
  }
  // At most four characters are typed, digits only.
  Format().WidthEdit()->clear();
  QTest::keyClicks(Format().WidthEdit(), "12a3456");
  EXPECT_EQ(Format().WidthEdit()->text(), "1234");
  // The arrows and presets reach the field's whole range, and a value beyond it is clamped.
  Type(Format().WidthEdit(), "20000");
  EXPECT_EQ(Format().WidthEdit()->text(), "10500");
}

TEST_F(WizardTest, OrientationFollowsTheSidesAndSwapsThem) {
  SetPage(2, 1, "800", "600");
  EXPECT_TRUE(Format().Landscape()->isChecked());
  // A height typed larger than the width selects portrait, without touching the sides.
  Type(Format().HeightEdit(), "900");
  EXPECT_TRUE(Format().PortraitButton()->isChecked());
  EXPECT_EQ(Format().WidthEdit()->text(), "800");
  // Choosing landscape now swaps the two values.
  Format().Landscape()->click();
  EXPECT_EQ(Format().WidthEdit()->text(), "900");
  EXPECT_EQ(Format().HeightEdit()->text(), "800");
  EXPECT_TRUE(Format().Landscape()->isChecked());
  // The preview and the working settings follow.
  EXPECT_EQ(Wizard().ChosenSettings.W, 900);
  EXPECT_EQ(Wizard().ChosenSettings.H, 800);
  const QRect page = Format().PagePreview()->geometry();
  EXPECT_GT(page.width(), page.height());
  Format().PortraitButton()->click();
  EXPECT_EQ(Format().WidthEdit()->text(), "800");
  EXPECT_LT(Format().PagePreview()->geometry().width(),
            Format().PagePreview()->geometry().height());
}

TEST_F(WizardTest, PresetRowsSetSidesUnitResolutionAndOrientation) {
  Tformats portraitA4{297, 210, 300, 1, "A4", "mm"};
  Tformats oddDpi{1024, 768, 150, 0, "screen", "sm"};
  Tformats unknownUnit{500, 400, 72, 0, "x", "furlong"};
  presets = {portraitA4, oddDpi, unknownUnit};
  // Row 0 is applied when the wizard is made: a portrait preset swaps its sides.
  EXPECT_EQ(Format().WidthEdit()->text(), "210");
  EXPECT_EQ(Format().HeightEdit()->text(), "297");
  EXPECT_TRUE(Format().PortraitButton()->isChecked());
  EXPECT_EQ(Format().ComboBoxUnits()->currentText(), "Мм");
  EXPECT_EQ(Wizard().findChild<QLabel*>("outUnitLabel")->text(), "Мм");
  EXPECT_EQ(Format().Dpi(), 300);

  Format().ApplyPreset(1);
  EXPECT_TRUE(Format().Landscape()->isChecked());
  EXPECT_EQ(Format().ComboBoxUnits()->currentText(), "См");
  EXPECT_EQ(Format().ComboBox2()->currentIndex(), 4);  // 150 dpi has no entry: the last
  Format().ApplyPreset(2);
  EXPECT_EQ(Format().ComboBoxUnits()->currentText(), "См");  // an unknown unit changes nothing
  EXPECT_EQ(Format().ComboBox2()->currentIndex(), 0);
  // Rows beyond the table leave everything as it is.
  Format().ApplyPreset(7);
  EXPECT_EQ(Format().WidthEdit()->text(), "500");
}

TEST_F(WizardTest, NavigationAcrossThePages) {
  WizardDialog& w = Wizard();
  w.show();  // showing starts on the first page
  EXPECT_EQ(w.PageIndex(), WizardDialog::FormatPage);
  EXPECT_FALSE(w.BackButton()->isEnabled());
  EXPECT_EQ(w.NextButton()->text(), "Далее");
  EXPECT_EQ(w.InfoLabel()->text(), "Установка параметров формата коллажа...");

  w.onNextClicked();
  EXPECT_EQ(w.PageIndex(), WizardDialog::KindPage);  // the background page is skipped
  EXPECT_TRUE(w.BackButton()->isEnabled());
  EXPECT_EQ(w.InfoLabel()->text(), "Выбор типа автоматического коллажа...");
  w.Kind()->SelectKind(1);
  w.onNextClicked();
  EXPECT_EQ(w.PageIndex(), WizardDialog::TemplatePage);
  EXPECT_EQ(w.Templates()->Count(), 3);  // the shipped "Haos" folder
  EXPECT_EQ(w.Templates()->SelectedPreview(), kData + "Collages/Haos/0.bmp");

  w.onNextClicked();
  EXPECT_EQ(w.PageIndex(), WizardDialog::PhotosPage);
  EXPECT_EQ(w.NextButton()->text(), "Готово");
  EXPECT_TRUE(w.NextButton()->font().bold());
  // With no photos there is nothing to finish, and the hint says how to add some.
  EXPECT_FALSE(w.NextButton()->isEnabled());
  EXPECT_FALSE(w.PhotosSheet()->Hint()->isHidden());

  w.onBackClicked();
  EXPECT_EQ(w.PageIndex(), WizardDialog::TemplatePage);
  EXPECT_EQ(w.NextButton()->text(), "Далее");
  EXPECT_FALSE(w.NextButton()->font().bold());
  EXPECT_TRUE(w.NextButton()->isEnabled());
  w.onBackClicked();
  w.onBackClicked();
  EXPECT_EQ(w.PageIndex(), WizardDialog::FormatPage);
  EXPECT_FALSE(w.BackButton()->isEnabled());

  // A double click on a kind picture acts as the forward button.
  w.onNextClicked();
  QApplication::processEvents();  // the page lays its pictures out
  // A real double click: a press and release, then the double click.
  QTest::mouseClick(w.Kind()->Picture(3), Qt::LeftButton);
  EXPECT_EQ(w.Kind()->Highlight()->pos(), w.Kind()->Picture(3)->pos() - QPoint(4, 4));
  QTest::mouseDClick(w.Kind()->Picture(3), Qt::LeftButton);
  EXPECT_EQ(w.PageIndex(), WizardDialog::TemplatePage);
  EXPECT_EQ(w.Kind()->Kind(), 3);
  EXPECT_TRUE(w.Templates()->SelectedPreview().contains("/3d/"));
}

TEST_F(WizardTest, PhotoListCommands) {
  GoToPhotos(0, 0);
  WizardPhotosPage& page = *Wizard().PhotosSheet();
  // Insert in the list opens the picker; its chosen photos are appended.
  page.View()->setFocus();
  QTest::keyClick(page.View(), Qt::Key_Insert);
  EXPECT_EQ(pickerRuns, 1);
  EXPECT_EQ(page.ImageList()->Paths(), paths);
  EXPECT_TRUE(Wizard().NextButton()->isEnabled());
  EXPECT_TRUE(page.Hint()->isHidden());
  // A cancelled picker adds nothing.
  pickerAnswer = false;
  page.onAddFolderClicked();
  EXPECT_EQ(page.ImageList()->Count(), 3);

  // "Добавить фото": the open dialog's files in its order.
  dialogs.openAnswers.push_back(QStringList{paths[2], paths[0]});
  page.onAddPhotoClicked();
  EXPECT_EQ(page.ImageList()->Count(), 5);
  EXPECT_EQ(page.ImageList()->At(3).path, paths[2]);
  EXPECT_EQ(page.ImageList()->At(3).caption, "photo2.png");

  // Delete removes the selected photos.
  page.View()->selectionModel()->select(page.ImageList()->index(0),
                                        QItemSelectionModel::ClearAndSelect);
  page.View()->selectionModel()->select(page.ImageList()->index(4), QItemSelectionModel::Select);
  QTest::keyClick(page.View(), Qt::Key_Delete);
  EXPECT_EQ(page.ImageList()->Paths(), (QStringList{paths[1], paths[2], paths[2]}));

  // Clearing asks first; No keeps the list, Yes empties it.
  ui.answers = {MsgResult::No, MsgResult::Yes};
  page.onClearListClicked();
  EXPECT_EQ(page.ImageList()->Count(), 3);
  page.onClearListClicked();
  EXPECT_EQ(page.ImageList()->Count(), 0);
  ASSERT_EQ(ui.asked.size(), 2);
  EXPECT_EQ(ui.asked[0], "Вы действительно хотите очистить весь список фотографий?");
  EXPECT_FALSE(Wizard().NextButton()->isEnabled());
  EXPECT_FALSE(page.Hint()->isHidden());
  // An empty list is not asked about.
  page.onClearListClicked();
  EXPECT_EQ(ui.asked.size(), 2);
}

// Finish hands on the canvas in pixels, a plain background and the chosen template's layout.
TEST_F(WizardTest, FinishTakesTheTemplateAndKeepsTheCanvas) {
  SetPage(0, 3, "297", "210");  // A4 landscape at 300 dpi
  Wizard().ChosenSettings.collageType = 7;
  Wizard().ChosenSettings.BackgroundImage = "/old/picture.jpg";
  GoToPhotos(1, 1);  // "Фигурный", the second template
  Wizard().PhotosSheet()->onAddFolderClicked();
  Wizard().onNextClicked();
  EXPECT_EQ(Wizard().result(), QDialog::Accepted);

  const CollageSettings& s = Wizard().ChosenSettings;
  EXPECT_EQ(s.W, 3507);
  EXPECT_EQ(s.H, 2480);
  EXPECT_EQ(s.dpi, 300);
  EXPECT_EQ(s.collageType, 6);
  EXPECT_DOUBLE_EQ(s.angleSpread, 40);  // from Haos/1.blank
  EXPECT_EQ(s.maskname, kData + "Masks/Star.bmp");
  EXPECT_EQ(s.backgroundcolor1, 5190166);  // the template's background wins
  EXPECT_TRUE(s.BackgroundImage.isEmpty());
  EXPECT_TRUE(s.BackgroundTexture.isEmpty());
  QStringList chosen;
  for (const ThumbItem& item : Wizard().Photos()) chosen << item.path;
  EXPECT_EQ(chosen, paths);

  // The next opening starts on the first page with every value kept.
  Wizard().Start();
  EXPECT_EQ(Wizard().PageIndex(), 0);
  EXPECT_EQ(Format().WidthEdit()->text(), "297");
  EXPECT_EQ(Wizard().Kind()->Kind(), 1);
  EXPECT_EQ(Wizard().Photos().size(), 3);
}

// A user template whose settings file is gone still shows; choosing it keeps the settings.
TEST_F(WizardTest, TemplateWithoutSettingsLeavesTheSettings) {
  ASSERT_TRUE(QDir().mkpath(user.filePath("Collages/Simple")));
  ASSERT_TRUE(
      SavePicture(Bitmap32(320, 240, 0xFF808080u), user.filePath("Collages/Simple/0.bmp")).ok());
  SetPage(2, 1, "1000", "800");
  Wizard().ChosenSettings.collageType = 3;
  Wizard().ChosenSettings.scale = 77;
  Wizard().ChosenSettings.backgroundcolor1 = 123;
  GoToPhotos(0, 3);  // three shipped "Simple" templates, then the user's
  EXPECT_EQ(Wizard().Templates()->SelectedPreview(), user.filePath("Collages/Simple/0.bmp"));
  Wizard().PhotosSheet()->onAddFolderClicked();
  Wizard().onNextClicked();
  const CollageSettings& s = Wizard().ChosenSettings;
  EXPECT_EQ(s.collageType, 3);
  EXPECT_EQ(s.scale, 77);
  EXPECT_EQ(s.W, 1000);
  EXPECT_EQ(s.backgroundIndex, 1);
  EXPECT_EQ(s.backgroundcolor1, 0xC0DCC0);  // the hidden background page's first swatch
}

// A settings file that cannot be read would give a collage nobody chose: the wizard says why and
// stays open for another choice.
TEST_F(WizardTest, AnUnreadableTemplateKeepsTheWizardOpen) {
  ASSERT_TRUE(QDir().mkpath(user.filePath("Collages/Simple")));
  ASSERT_TRUE(
      SavePicture(Bitmap32(320, 240, 0xFF808080u), user.filePath("Collages/Simple/0.bmp")).ok());
  QFile huge(user.filePath("Collages/Simple/0.blank"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(qint64(300) << 20));  // sparse, beyond what a settings file may be
  huge.close();
  GoToPhotos(0, 3);
  Wizard().PhotosSheet()->onAddFolderClicked();
  Wizard().onNextClicked();
  EXPECT_NE(Wizard().result(), QDialog::Accepted);
  EXPECT_EQ(Wizard().PageIndex(), WizardDialog::PhotosPage);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains("0.blank")) << ui.asked[0].toStdString();
  // Another template finishes.
  Wizard().onBackClicked();
  Wizard().Templates()->View()->SelectRow(0);
  Wizard().onNextClicked();
  Wizard().onNextClicked();
  EXPECT_EQ(Wizard().result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tessello
