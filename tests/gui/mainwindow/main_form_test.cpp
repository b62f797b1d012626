/*
 * Tests the main window's start state and the side-page controls against a MainWindow built on
 * scripted message and dialog services, so that no real dialog blocks a test. MakeCanvas puts size
 * and collage type into the settings, refreshes the controls and clears Modified last, so each
 * test sees only the Modified that its own control edit causes. Controls are found by object name
 * through Get and driven with setValue, setText or sent mouse events. The tests then check the
 * CollageSettings fields, the text the controls show and the Modified flag.
 */
#include "gui/fakes/main_form_services.h"
#include "gui/mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <numbers>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/pages/collage_page.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;

class MainFormTest : public ::testing::Test {
 protected:
  // ui and dialogs are declared before form, and members are built in declaration order, so both
  // exist before their addresses reach the window's constructor.
  MainFormTest() : form(ScriptedServices(&ui, &dialogs)) {}
  // A canvas as a loaded project would leave it.
  void MakeCanvas(int w, int h, int type) {
    form.Settings().W = w;
    form.Settings().H = h;
    form.Settings().collageType = int16_t(type);
    form.Canvas().SetSize(w, h, 0xFFFFFFFFu);
    form.UpdateMainControls();
    // Cleared last, so whatever the earlier setup calls did to the flag, every test starts from an
    // unmodified project.
    form.Document().Modified = false;
  }
  template <class T>
  T* Get(const char* name) {
    T* w = form.findChild<T*>(name);
    // EXPECT rather than ASSERT, because ASSERT cannot return a value: a missing name records a
    // failure and nullptr goes back to the caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MainWindow form;
};

TEST_F(MainFormTest, StartsWithoutCanvasShowingTheStartPage) {
  form.show();
  EXPECT_FALSE(form.HasCanvas());
  EXPECT_TRUE(Get<QWidget>("ActionPanel")->isVisible());
  EXPECT_FALSE(Get<QWidget>("LeftPanel")->isVisible());
  EXPECT_FALSE(Get<QWidget>("Panel4")->isVisible());
  for (const char* name :
       {"SaveItem", "SaveAsItem", "BuildCollageItem", "Add2PhotoItem", "SavePhotoshopItem"})
    EXPECT_FALSE(Get<QAction>(name)->isEnabled()) << name;
  EXPECT_FALSE(Get<QWidget>("SaveButton")->isEnabled());
  EXPECT_EQ(form.StatusPanel(0), "");
  EXPECT_FALSE(form.Document().Modified);
  // The View menu's canvas items are disabled and unchecked when it opens.
  emit Get<QMenu>("ViewItem")->aboutToShow();
  EXPECT_FALSE(Get<QAction>("FitItem")->isEnabled());
  EXPECT_FALSE(Get<QAction>("FitItem")->isChecked());
  EXPECT_FALSE(Get<QAction>("Scale100Item")->isEnabled());
  EXPECT_TRUE(Get<QAction>("PanelItem")->isEnabled());
}

TEST_F(MainFormTest, StartPageStaysCentredOnResize) {
  form.show();
  // The second size is odd in both directions, so the expected position depends on integer halving
  // of the frame size: with a frame 1201 wide, the centre offset rounds down.
  for (QSize s : {QSize(900, 700), QSize(1201, 803)}) {
    form.resize(s);
    form.CentreStartPage();
    QWidget* panel = Get<QWidget>("ActionPanel");
    const QSize outer = form.frameGeometry().size();
    EXPECT_EQ(panel->x(), (outer.width() - panel->width()) / 2);
    EXPECT_EQ(panel->y(), (outer.height() - panel->height()) / 2);
  }
}

TEST_F(MainFormTest, CanvasEnablesCommandsAndFillsTheStatusBar) {
  MakeCanvas(1000, 500, 7);
  form.show();
  EXPECT_FALSE(Get<QWidget>("ActionPanel")->isVisible());
  EXPECT_TRUE(Get<QWidget>("LeftPanel")->isVisible());
  EXPECT_TRUE(Get<QAction>("BuildCollageItem")->isEnabled());
  EXPECT_EQ(form.StatusPanel(0), "Размер холста: 1000x500");
  EXPECT_TRUE(form.StatusPanel(1).startsWith("Количество изображений: "));
}

TEST_F(MainFormTest, PhotoSizeBarAndEditsFollowTheFormulas) {
  MakeCanvas(1000, 500, 1);
  Get<SlimTrackBar>("PicSizeBar")->setValue(10);
  // Two values make sure the second one is a real change whatever the bar started at. At 20 both
  // fractions become 0.2, shown as 0.2*1000 = 200 and 0.2*500 = 100 pixels.
  Get<SlimTrackBar>("PicSizeBar")->setValue(20);
  EXPECT_FLOAT_EQ(form.Settings().picW, 0.2f);
  EXPECT_FLOAT_EQ(form.Settings().picH, 0.2f);
  EXPECT_EQ(Get<SpinEdit>("PicWEdit")->text(), "200");
  EXPECT_EQ(Get<SpinEdit>("PicHEdit")->text(), "100");
  EXPECT_TRUE(form.Document().Modified);

  // Text that is not a number becomes the maximum; the bar follows the mean of both fractions.
  Get<SpinEdit>("PicWEdit")->setText("x");
  // "x" becomes the edit's maximum of 3200, and picW stores 3200/1000 = 3.2 of the canvas width.
  EXPECT_EQ(Get<SpinEdit>("PicWEdit")->text(), "3200");
  EXPECT_FLOAT_EQ(form.Settings().picW, 3200.0f / 1000.0f);
  Get<SpinEdit>("PicHEdit")->setText("0");
  // Zero is raised to the edit's minimum of 1.
  EXPECT_EQ(Get<SpinEdit>("PicHEdit")->text(), "1");
  // An empty text stays empty and stores nothing.
  const float before = form.Settings().picW;
  Get<SpinEdit>("PicWEdit")->setText("");
  EXPECT_EQ(Get<SpinEdit>("PicWEdit")->text(), "");
  EXPECT_FLOAT_EQ(form.Settings().picW, before);
}

TEST_F(MainFormTest, CountsChangePhotoFractionOnlyForTheirOwnType) {
  MakeCanvas(1000, 500, 7);
  const float picH = form.Settings().picH;
  // The way page's row edit stores rows but leaves picH alone, because the type is not its own.
  Get<SpinEdit>("WUDrow")->setText("4");  // the way page while the type is index grid
  EXPECT_EQ(form.Settings().rows, 4);
  EXPECT_FLOAT_EQ(form.Settings().picH, picH);
  Get<SpinEdit>("IndexUDrow")->setText("5");
  EXPECT_EQ(form.Settings().rows, 5);
  // The index grid's own edit sets picH to 1/rows: 1/5 = 0.2.
  EXPECT_FLOAT_EQ(form.Settings().picH, 1.0f / 5);
  Get<SpinEdit>("IndexUDrow")->setText("40");
  // 40 is clamped to 25, and the clamped value is what is stored.
  EXPECT_EQ(Get<SpinEdit>("IndexUDrow")->text(), "25");
  EXPECT_EQ(form.Settings().rows, 25);
}

TEST_F(MainFormTest, TrackBarsAndChecksStoreTheirFormulas) {
  MakeCanvas(800, 600, 1);
  struct Case {
    const char* name;
    int pos;
    std::function<bool(const CollageSettings&)> check;
  };
  const Case cases[] = {
      {"ElTBinvdeep", 1, [](const CollageSettings& s) { return s.scale == 50; }},
      {"ElTBinvdeep", 255, [](const CollageSettings& s) { return s.scale == 100; }},
      {"ELTBrad", 35, [](const CollageSettings& s) { return s.ellipseRadius == 0.35; }},
      {"SunTBug", 90, [](const CollageSettings& s) { return s.angle == 90; }},
      {"SpiralTBdr", 25, [](const CollageSettings& s) { return s.radiusStep == 0.025; }},
      {"HaosTBdpos", 40, [](const CollageSettings& s) { return s.positionSpread == 0.4; }},
      {"RoomTBsc", 33, [](const CollageSettings& s) { return s.scale == 33; }},
  };
  for (const Case& c : cases) {
    form.Document().Modified = false;
    auto* bar = Get<SlimTrackBar>(c.name);
    // If the bar already sits at pos, it first moves to pos+1, so the next setValue emits a change
    // and marks the document.
    bar->setValue(bar->value() == c.pos ? c.pos + 1 : c.pos);  // a real change first
    bar->setValue(c.pos);
    EXPECT_TRUE(c.check(form.Settings())) << c.name << " at " << c.pos;
    EXPECT_TRUE(form.Document().Modified) << c.name;
  }
  Get<QCheckBox>("SunCBrot")->setChecked(false);
  EXPECT_FALSE(form.Settings().rotatePhotos);
}

// Controls that edit one field show it in their own unit and store it back in the field's.
TEST_F(MainFormTest, FieldControlsConvertBetweenTheirUnitAndTheFields) {
  MakeCanvas(800, 600, 1);
  CollageSettings& s = form.Settings();
  s.startAngle = std::numbers::pi;  // radians, shown in degrees
  s.radiusStep = 0.0425;            // shown in per mille, rounded half to even
  s.cx = 0.255;                     // shown in percent
  form.UpdateMainControls();
  // pi radians shows as 180 degrees. 0.0425*1000 = 42.5 rounds half to even to 42. 0.255*100 gives
  // 26 on both centre bars.
  EXPECT_EQ(Get<SpinEdit>("ElUDug")->text(), "180");
  EXPECT_EQ(Get<SlimTrackBar>("SpiralTBdr")->value(), 42);
  EXPECT_EQ(Get<SlimTrackBar>("ELTBcx")->value(), 26);
  EXPECT_EQ(Get<SlimTrackBar>("RoomTBcx")->value(), 26);
  EXPECT_DOUBLE_EQ(s.radiusStep, 0.0425) << "showing stores nothing";
  Get<SpinEdit>("ElUDug")->setText("90");
  // 90 degrees stores as pi/2 radians.
  EXPECT_DOUBLE_EQ(s.startAngle, std::numbers::pi / 2);
  Get<SlimTrackBar>("RoomTBcx")->setValue(70);
  // 70 percent stores as 0.7.
  EXPECT_DOUBLE_EQ(s.cx, 0.7);
  EXPECT_TRUE(form.Document().Modified);
}

TEST_F(MainFormTest, ContourBarTicksItsBoxAndEnablesTheContour) {
  MakeCanvas(800, 600, 7);
  ASSERT_FALSE(Get<QCheckBox>("ConturCheckBox")->isChecked());
  Get<SlimTrackBar>("ConturSizeBar")->setValue(5);
  EXPECT_TRUE(Get<QCheckBox>("ConturCheckBox")->isChecked());
  EXPECT_TRUE(form.Settings().ConturEnabled);
  EXPECT_EQ(form.Settings().ConturW, 5);
  // A cancelled colour dialog changes nothing; a chosen colour ticks the shadow box too.
  form.Document().Modified = false;
  // The answers are used in order: the first press gets the cancel, the second gets blue.
  dialogs.colorAnswers = {std::nullopt, QColor(0, 0, 255)};
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Get<QWidget>("ShadowColorShape"), &press);
  EXPECT_FALSE(form.Document().Modified);
  // The same press event is sent a second time, and it takes the second scripted answer.
  QCoreApplication::sendEvent(Get<QWidget>("ShadowColorShape"), &press);
  // Blue (0,0,255) packs as r | g<<8 | b<<16 = 0xFF<<16 = 0xFF0000.
  EXPECT_EQ(form.Settings().ShadowColor, 0xFF0000);  // blue, red in the low byte
  EXPECT_TRUE(form.Settings().ShadowEnabled);
  EXPECT_TRUE(form.Document().Modified);
}

TEST_F(MainFormTest, RefreshLeavesEvenOutOfRangeSettingsUnchanged) {
  CollageSettings& s = form.Settings();
  s.W = 2000;
  s.H = 1000;
  s.collageType = 5;
  s.picW = 3.0f;  // 6000 px, beyond the edit's 3200
  s.picH = 0.0001f;
  s.scale = 500;
  s.rows = 99;
  s.cols = -3;
  s.ConturW = 40;
  s.ShadowW = 0;
  s.angle = 12.0;
  s.radiusStep = 5.0;
  s.averageAngle = -900;
  s.doubled = true;
  s.rotatePhotos = false;
  s.maskname = "/m/heart.bmp";
  s.gapX = 77;
  form.Canvas().SetSize(2000, 1000);
  const CollageSettings before = s;
  form.Document().Modified = false;
  // Called twice, so a second refresh that starts from the clamped controls still writes nothing
  // back into the settings.
  form.UpdateMainControls();
  form.UpdateMainControls();
  EXPECT_TRUE(form.Settings() == before);
  EXPECT_FALSE(form.Document().Modified);
  // The controls show the clamped values.
  EXPECT_EQ(Get<SpinEdit>("PicWEdit")->text(), "3200");
  EXPECT_EQ(Get<SpinEdit>("IndexUDrow")->text(), "25");
  EXPECT_EQ(Get<SpinEdit>("IndexUDcol")->text(), "1");
  EXPECT_EQ(Get<SlimTrackBar>("ConturSizeBar")->value(), 15);
  EXPECT_EQ(Get<SlimTrackBar>("RoomTBsc")->value(), 80);
}

TEST_F(MainFormTest, StylePageFollowsTheCollageType) {
  // isVisibleTo(&form) asks whether a widget would show with the form, whichever page is current.
  // Type 2 hides the size group, type 6 shows it with its own sheet, and type 0 hides the whole
  // style page control.
  MakeCanvas(800, 600, 2);
  form.CollageSheet().ShowCollageSettings();
  form.ShowPanelPage(2);
  form.show();
  EXPECT_FALSE(Get<QWidget>("SizeGroupBox")->isVisibleTo(&form));
  form.Settings().collageType = 6;
  form.CollageSheet().ShowCollageSettings();
  EXPECT_TRUE(Get<QWidget>("SizeGroupBox")->isVisibleTo(&form));
  EXPECT_TRUE(Get<QWidget>("HaosSheet")->isVisibleTo(&form));
  form.Settings().collageType = 0;  // no style page
  form.CollageSheet().ShowCollageSettings();
  EXPECT_FALSE(Get<QWidget>("PageControlCollag")->isVisibleTo(&form));
}

}  // namespace
}  // namespace tessello
