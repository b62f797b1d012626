// The text page: filling from the selected caption, the delayed update, adding and deleting
// captions, and the fill kinds.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "core/layers/text_layer.h"
#include "gui/background/texture_picker_dialog.h"
#include "gui/canvas/canvas_view.h"
#include "gui/controls/shape_swatch.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/text_page.h"

namespace tessello {
namespace {

class TextPageTest : public ::testing::Test {
 protected:
  // Shows a 1024 x 768 window with panel page 3 open so visibility checks see real widgets;
  // Modified is cleared last so every test starts unmodified.
  TextPageTest() : form(Services()) {
    form.Settings().W = 1024;
    form.Settings().H = 768;
    form.Canvas().SetSize(1024, 768, 0xFF808080u);
    form.CanvasChanged();
    form.UpdateMainControls();
    form.resize(1400, 1000);
    form.show();
    form.ShowPanelPage(3);
    form.Document().Modified = false;
  }
  // The texture picker is replaced: it records whether its scaling box was visible and how often
  // it ran, and returns false without showing anything.
  MainWindow::Services Services() {
    MainWindow::Services s = ScriptedServices(&ui, &dialogs);
    s.runTexturePicker = [this](TexturePickerDialog& picker) {
      pickerSizeListShown = picker.ScalingBox()->isVisible();
      ++pickerRuns;
      return false;
    };
    return s;
  }
  // A missing child fails the current test with its name, but null is still returned and the test
  // goes on.
  template <class T>
  T* Control(const char* name) {
    T* c = form.TextSheet().findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Returns null when the new selection is not a TextLayer.
  TextLayer* AddText() {
    Control<QAbstractButton>("AddTextButton")->click();
    return dynamic_cast<TextLayer*>(form.Selection());
  }
  // Runs events until the pending update has run.
  void WaitForUpdate() {
    // At most 50 polls of 20 ms, about one second, stopping as soon as the update timer is idle.
    for (int i = 0; i < 50 && form.TextSheet().UpdateTextTimer().isActive(); ++i) QTest::qWait(20);
  }

  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  int pickerRuns = 0;
  // Starts true so a picker run has to report the list hidden for the check to pass.
  bool pickerSizeListShown = true;
  MainWindow form;
};

TEST_F(TextPageTest, AddedCaptionIsCentredSelectedAndFocused) {
  TextLayer* layer = AddText();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(form.Layers().Count(), 1);
  EXPECT_EQ(layer->Text, "Текст надписи");
  EXPECT_EQ(layer->FontHeight, 76);
  // The layer's w and h are centred with integer division: a w of 300 gives left (1024 - 300) / 2
  // = 362.
  EXPECT_EQ(layer->location.left, float((1024 - layer->w) / 2));
  EXPECT_EQ(layer->location.top, float((768 - layer->h) / 2));
  EXPECT_EQ(layer->location.right - layer->location.left, float(layer->w));
  EXPECT_EQ(form.View()->FrameChild(), layer);
  EXPECT_TRUE(form.Document().Modified);
  EXPECT_EQ(form.focusWidget(), Control<QLineEdit>("TextEdit"));
  EXPECT_EQ(Control<QLineEdit>("TextEdit")->text(), "Текст надписи");
  EXPECT_EQ(Control<QSpinBox>("TextSizeEdit")->value(), 76);
  EXPECT_FALSE(form.TextSheet().UpdateTextTimer().isActive()) << "filling schedules nothing";

  // On a canvas only 40 x 9 the new caption gets a font height of 0.
  form.Canvas().SetSize(40, 9, 0xFF808080u);
  EXPECT_EQ(AddText()->FontHeight, 0);
}

TEST_F(TextPageTest, FillingFromALayerNeitherModifiesNorSchedules) {
  TextLayer* layer = AddText();
  // The layer is changed directly, so only reselecting it refreshes the controls; deselecting
  // first disables them.
  layer->Text = "Другая";
  layer->FontHeight = 30;
  layer->skewX = -1.5f;
  form.SetSelection(nullptr);
  EXPECT_FALSE(Control<QLineEdit>("TextEdit")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("TextConturLabel1")->isEnabled());
  form.Document().Modified = false;
  form.SetSelection(layer);
  EXPECT_TRUE(Control<QLineEdit>("TextEdit")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>("TextEdit")->text(), "Другая");
  // The skew of -1.5 is expected to show as slider value 6.
  EXPECT_EQ(Control<QSlider>("TextSkewBar")->value(), 6);
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_FALSE(form.TextSheet().UpdateTextTimer().isActive());
}

TEST_F(TextPageTest, AFaceNotInstalledIsShownAndKeptThroughOtherChanges) {
  TextLayer* layer = AddText();
  layer->FontName = "No Such Face Here";
  form.SetSelection(nullptr);
  form.SetSelection(layer);
  auto* box = Control<QComboBox>("TextFontBox");
  // A face missing from the list leaves no current item and is shown as the placeholder of the
  // editable box.
  EXPECT_EQ(box->currentIndex(), -1);
  ASSERT_NE(box->lineEdit(), nullptr);
  EXPECT_EQ(box->lineEdit()->placeholderText(), "No Such Face Here");
  // An unrelated change runs the delayed update, which must not overwrite the unknown font name.
  Control<QAbstractButton>("TextShadowBox")->click();
  WaitForUpdate();
  EXPECT_EQ(layer->FontName, "No Such Face Here");
}

TEST_F(TextPageTest, ABurstOfTypingRendersOnce100msAfterTheLastKey) {
  TextLayer* layer = AddText();
  QSignalSpy renders(&form.TextSheet(), &TextPage::layerRedrawn);
  auto* edit = Control<QLineEdit>("TextEdit");
  edit->clear();
  // Sent without turning the event loop, so no machine is too slow for the burst.
  QTest::keyClicks(edit, "Summer");
  // No key may render on its own; the timer is still pending with its 100 ms interval.
  EXPECT_EQ(renders.count(), 0) << "a key rendered before the delay";
  EXPECT_TRUE(form.TextSheet().UpdateTextTimer().isActive());
  EXPECT_EQ(form.TextSheet().UpdateTextTimer().interval(), 100);
  WaitForUpdate();
  // Extra wait after the timer stops so a second render would be counted.
  QTest::qWait(150);
  EXPECT_EQ(renders.count(), 1);
  EXPECT_EQ(layer->Text, "Summer");
  EXPECT_EQ(layer->location.right - layer->location.left, float(layer->w));
}

TEST_F(TextPageTest, RainbowHidesTheSwatchesAndWritesThePreset) {
  TextLayer* layer = AddText();
  auto* swatch1 = Control<ShapeSwatch>("TextColorShape1");
  auto* swatch2 = Control<ShapeSwatch>("TextColorShape2");
  EXPECT_TRUE(swatch1->isVisible());
  EXPECT_TRUE(swatch2->isVisible());
  // Index 2 hides both colour swatches and keeps the gradient box shown.
  Control<QComboBox>("TextGradientBox")->setCurrentIndex(2);
  EXPECT_FALSE(swatch1->isVisible());
  EXPECT_FALSE(swatch2->isVisible());
  EXPECT_TRUE(Control<QComboBox>("TextGradientBox")->isVisible());
  WaitForUpdate();
  EXPECT_EQ(layer->GradIndex, 2);
  EXPECT_EQ(layer->Gradcolors, TextGradientPreset(2));

  // Fill button 1 brings the plain-colour swatch back and hides the gradient box.
  Control<QAbstractButton>("TextFillButton1")->click();
  EXPECT_TRUE(swatch1->isVisible());
  EXPECT_FALSE(Control<QComboBox>("TextGradientBox")->isVisible());
  // Queued answer for the colour dialog the swatch opens: 10, 20, 30 become opaque ARGB
  // 0xFF0A141E.
  dialogs.colorAnswers.push_back(QColor(10, 20, 30));
  QTest::mouseClick(swatch1, Qt::LeftButton);
  WaitForUpdate();
  EXPECT_EQ(layer->BackGround, bgColor);
  EXPECT_EQ(layer->BackColor, 0xFF0A141Eu);
}

TEST_F(TextPageTest, TextureFillWithoutAFileOpensThePickerWithoutItsSizeList) {
  TextLayer* layer = AddText();
  // Choosing the texture fill with no file runs the picker at once, with its scaling list hidden.
  Control<QAbstractButton>("TextFillButton3")->click();
  EXPECT_EQ(pickerRuns, 1);
  EXPECT_FALSE(pickerSizeListShown);
  EXPECT_TRUE(Control<QAbstractButton>("TextTextureButton")->isVisible());
  // A caption whose texture file is missing opens the picker as it is selected while the
  // panel shows another fill.
  TextLayer* gradient = AddText();
  // Adding the second caption does not run the picker.
  EXPECT_EQ(pickerRuns, 1);
  layer->BackGround = bgTexture;
  form.SetSelection(layer);
  EXPECT_EQ(pickerRuns, 2);
  EXPECT_TRUE(Control<QAbstractButton>("TextFillButton3")->isChecked());
  // Moving back to a caption without a texture fill runs no picker.
  form.SetSelection(gradient);
  EXPECT_EQ(pickerRuns, 2);
}

TEST_F(TextPageTest, RotationResetAndDeleteWithAndWithoutACaption) {
  TextLayer* layer = AddText();
  auto* rotate = Control<QSlider>("TextRotateBar");
  // Each slider change goes through the delayed update before the angle reaches the layer.
  rotate->setValue(45);
  WaitForUpdate();
  EXPECT_EQ(layer->Angle, 45);
  Control<QAbstractButton>("TextResetRotateButton")->click();
  WaitForUpdate();
  EXPECT_EQ(layer->Angle, 0);

  // Deleting the only caption empties the stack, clears the selection and disables the delete
  // button, while adding stays enabled.
  Control<QAbstractButton>("DeleteTextButton")->click();
  EXPECT_EQ(form.Layers().Count(), 0);
  EXPECT_EQ(form.Selection(), nullptr);
  EXPECT_FALSE(Control<QAbstractButton>("DeleteTextButton")->isEnabled());
  form.TextSheet().onDeleteTextClicked();  // nothing selected: nothing happens
  EXPECT_TRUE(Control<QAbstractButton>("AddTextButton")->isEnabled());
}

}  // namespace
}  // namespace tessello
