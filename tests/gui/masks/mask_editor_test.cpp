// The mask editor driven by real mouse and key events; what it saves is read back by Qt's own
// BMP reader, independently of ours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "core/language/language.h"
#include "core/layers/text_layer.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "core/support/rounding.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/fakes/scripted.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/masks/mask_text_panel.h"
#include "support/data_home.h"
#include "support/wait.h"

namespace tessello {
namespace {

using testing::DataHome;
using testing::ScriptedUi;

constexpr Color32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

class MaskEditor : public ::testing::Test {
 protected:
  MaskEditor() : form(&ui) {
    form.resize(1300, 900);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Ctrl+Z and Ctrl+Y are window shortcuts: they need the window active.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    Click("Scale100Button");
  }

  QWidget* Viewport() { return form.View()->viewport(); }
  // The screen point over the centre of a canvas pixel.
  QPoint Screen(QPoint canvas) {
    const QRectF c = form.View()->CanvasScreenRect();
    const double z = form.View()->Zoom();
    return QPoint(int(std::floor(c.x() + (canvas.x() + 0.5) * z)),
                  int(std::floor(c.y() + (canvas.y() + 0.5) * z)));
  }
  void Stroke(std::initializer_list<QPoint> points) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Screen(*points.begin()));
    for (QPoint p : points) QTest::mouseMove(Viewport(), Screen(p));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Screen(*(points.end() - 1)));
  }
  void Click(const char* name) { form.findChild<QAbstractButton*>(name)->click(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form.View(), Qt::Key(key), modifiers);
  }
  Color32 Pixel(int x, int y) { return form.Canvas().Pixel(x, y); }
  int Count(Color32 c) {
    int n = 0;
    for (int y = 0; y < form.Canvas().Height(); ++y)
      for (int x = 0; x < form.Canvas().Width(); ++x) n += form.Canvas().Pixel(x, y) == c;
    return n;
  }
  // Saves, and reads the new file back with Qt's reader.
  QImage Save() {
    Click("BitBtn2");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.SavedFile().isEmpty());
    return QImage(form.SavedFile());
  }

  DataHome home;
  ScriptedUi ui;
  MaskEditorDialog form;
};

TEST_F(MaskEditor, StartsBlankWithThePenAndSavesANewNumberedBitmap) {
  EXPECT_EQ(form.windowTitle(), QString("Редактор форм"));
  EXPECT_EQ(form.Canvas().Width(), 800);
  EXPECT_EQ(form.Canvas().Height(), 600);
  EXPECT_EQ(Count(kWhite), 800 * 600);
  EXPECT_TRUE(form.findChild<QAbstractButton*>("PenButton")->isChecked());
  EXPECT_EQ(form.PenWidth(), 20);
  EXPECT_EQ(form.DrawColor(), kWinBlack);
  EXPECT_FALSE(form.EditingMask());

  Stroke({{100, 100}, {160, 130}, {300, 130}});
  const QImage saved = Save();
  EXPECT_EQ(form.SavedFile(), UserDataFolder() + "Masks/UserMask0.bmp");
  ASSERT_EQ(saved.size(), QSize(800, 600));
  EXPECT_EQ(saved.pixelColor(130, 115), QColor(Qt::black));  // on the first segment
  EXPECT_EQ(saved.pixelColor(250, 139), QColor(Qt::black));  // 9 pixels off the second
  EXPECT_EQ(saved.pixelColor(250, 142), QColor(Qt::white));  // 12 pixels off it
  EXPECT_EQ(saved.pixelColor(310, 130), QColor(Qt::black));  // the round end
  EXPECT_EQ(saved.pixelColor(311, 130), QColor(Qt::white));
  EXPECT_EQ(saved.pixelColor(90, 100), QColor(Qt::black));  // the round start
  EXPECT_EQ(saved.pixelColor(89, 100), QColor(Qt::white));
  EXPECT_EQ(saved.pixelColor(700, 500), QColor(Qt::white));
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 7)
      ASSERT_EQ(saved.pixel(x, y), form.Canvas().Pixel(x, y)) << x << "," << y;

  // The next save takes the next number.
  MaskEditorDialog second(&ui);
  second.findChild<QAbstractButton*>("BitBtn2")->click();
  EXPECT_EQ(second.SavedFile(), UserDataFolder() + "Masks/UserMask1.bmp");
}

TEST_F(MaskEditor, PenWidthColourAndZoomDecideWhereTheStrokeLands) {
  form.findChild<SlimTrackBar*>("PenWidthBar")->setValue(5);
  EXPECT_EQ(form.PenWidth(), 5);
  // At 300 % and scrolled, a stroke still lands on the canvas pixels under the pointer.
  form.Zoom()->ScaleEdit()->setText("300%");
  emit form.Zoom()->ScaleEdit()->editingFinished();
  ASSERT_FLOAT_EQ(form.View()->Zoom(), 3.0f);
  Stroke({{400, 300}, {420, 300}});
  EXPECT_EQ(Pixel(410, 300), kBlack);
  EXPECT_EQ(Pixel(410, 302), kBlack);
  EXPECT_EQ(Pixel(410, 303), kWhite);
  EXPECT_EQ(Pixel(398, 300), kBlack);  // the round start reaches 2 pixels back
  EXPECT_EQ(Pixel(397, 300), kWhite);
  EXPECT_EQ(Pixel(422, 300), kBlack);
  EXPECT_EQ(Pixel(423, 300), kWhite);

  QTest::mouseClick(form.findChild<ShapeSwatch*>("ColorShape"), Qt::LeftButton);
  EXPECT_EQ(form.DrawColor(), kWinWhite);
  Stroke({{410, 290}, {410, 310}});
  EXPECT_EQ(Pixel(410, 300), kWhite);
  EXPECT_EQ(Pixel(405, 300), kBlack);
  QTest::mouseClick(form.findChild<ShapeSwatch*>("ColorShape"), Qt::LeftButton);
  EXPECT_EQ(form.DrawColor(), kWinBlack);
}

TEST_F(MaskEditor, FillPaintsTheEnclosedArea) {
  form.findChild<SlimTrackBar*>("PenWidthBar")->setValue(3);
  Stroke({{100, 100}, {300, 100}, {300, 250}, {100, 250}, {100, 100}});
  Click("BrushButton");
  EXPECT_EQ(form.View()->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Screen({200, 180}));
  EXPECT_EQ(Pixel(200, 180), kBlack);
  EXPECT_EQ(Pixel(103, 103), kBlack);
  EXPECT_EQ(Pixel(97, 97), kWhite);
  EXPECT_EQ(Pixel(500, 400), kWhite);
  const int filled = Count(kBlack);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Pixel(200, 180), kWhite);
  EXPECT_EQ(Pixel(100, 180), kBlack);  // the outline stays
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), filled);

  const QImage saved = Save();
  EXPECT_EQ(saved.pixelColor(200, 180), QColor(Qt::black));
  EXPECT_EQ(saved.pixelColor(50, 50), QColor(Qt::white));
}

TEST_F(MaskEditor, TextIsPlacedEditedAndDrawnIn) {
  Click("TextButton");
  TextLayer* text = form.EditedText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, QString("Текст надписи"));
  EXPECT_EQ(text->FontHeight, 120);
  EXPECT_EQ(text->BackColor, kBlack);
  EXPECT_FALSE(text->Iscontur);
  EXPECT_FALSE(text->isshadow);
  // Centred on the canvas.
  EXPECT_FLOAT_EQ(text->location.left + text->location.right, 800.0f);
  EXPECT_FLOAT_EQ(text->location.top + text->location.bottom, 600.0f);
  EXPECT_TRUE(form.TextPanel()->isVisible());
  EXPECT_EQ(form.TextPanel()->TextEdit()->text(), QString("Текст надписи"));

  // The size box keeps to 6 .. 2500; what is not a number becomes the largest size.
  struct SizeCase {
    const char* typed;
    const char* shown;
  };
  for (const SizeCase& c : {SizeCase{"abc", "2500"}, SizeCase{"3", "6"}, SizeCase{"", ""},
                            SizeCase{"9000", "2500"}, SizeCase{"90", "90"}}) {
    form.TextPanel()->TextSizeEdit()->setText(c.typed);
    EXPECT_EQ(form.TextPanel()->TextSizeEdit()->text(), QString(c.shown)) << c.typed;
  }
  EXPECT_TRUE(testing::WaitUntil([&] { return text->FontHeight == 90; })) << text->FontHeight;

  // Typing changes the caption once the burst of keys is over.
  form.TextPanel()->TextEdit()->clear();
  QTest::keyClicks(form.TextPanel()->TextEdit(), "HH");
  EXPECT_TRUE(testing::WaitUntil([&] { return text->Text == "HH"; })) << text->Text.toStdString();
  const FloatRect placed = text->location;
  EXPECT_FLOAT_EQ(placed.left, text->location.left);
  EXPECT_EQ(Count(kBlack), 0);  // not yet part of the canvas

  // Saving draws it in: black where the letters are, white around them.
  const QImage saved = Save();
  int black = 0;
  for (int y = int(placed.top); y < int(placed.bottom); ++y)
    for (int x = int(placed.left); x < int(placed.right); ++x)
      black += saved.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_GT(black, 1000);
  EXPECT_EQ(saved.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(saved.pixelColor(int(placed.left) - 3, int(placed.top) - 3), QColor(Qt::white));
}

TEST_F(MaskEditor, DraggingTheCaptionFramesHandleKeepsItsProportionsAndFitsTheFont) {
  Click("TextButton");
  TextLayer* text = form.EditedText();
  ASSERT_NE(text, nullptr);
  const FloatRect before = text->location;
  const float w0 = before.right - before.left, h0 = before.bottom - before.top;
  const QRectF frame = form.View()->ToScreen(before);
  const QPoint handle(int(std::floor(frame.right())), int(std::floor(frame.center().y())));
  ASSERT_EQ(form.View()->FrameHit(handle), DragKind::Right);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, handle);
  QTest::mouseMove(Viewport(), handle + QPoint(60, 0));
  // While dragged, the height follows the width in the caption's proportions, top edge fixed.
  EXPECT_FLOAT_EQ(text->location.right - text->location.left, w0 + 60);
  EXPECT_FLOAT_EQ(text->location.bottom - text->location.top,
                  float(RoundHalfEven((w0 + 60) * h0 / w0 + 0.5)));
  EXPECT_FLOAT_EQ(text->location.top, before.top);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, handle + QPoint(60, 0));
  // Released, the font grows to the frame's height and the frame takes the caption's new size.
  EXPECT_GT(text->FontHeight, 120);
  EXPECT_EQ(form.TextPanel()->TextSizeEdit()->text(), QString::number(text->FontHeight));
  EXPECT_FLOAT_EQ(text->location.left, before.left);
  EXPECT_FLOAT_EQ(text->location.right - text->location.left, float(text->bitmap.Width()));
  EXPECT_GT(text->location.right - text->location.left, w0 + 30);
  EXPECT_EQ(Count(kBlack), 0);  // still over the canvas, not in it
}

TEST_F(MaskEditor, TextCanBeDeletedOrCommittedByAClickBesideIt) {
  Click("TextButton");
  ASSERT_NE(form.EditedText(), nullptr);
  form.View()->setFocus();
  Key(Qt::Key_Delete);
  EXPECT_EQ(form.EditedText(), nullptr);
  EXPECT_TRUE(form.findChild<QAbstractButton*>("PenButton")->isChecked());
  EXPECT_EQ(Count(kBlack), 0);

  Click("TextButton");
  ASSERT_NE(form.EditedText(), nullptr);
  // A press away from the caption puts it down, draws nothing, and brings the pen back.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Screen({20, 20}));
  EXPECT_EQ(form.EditedText(), nullptr);
  EXPECT_TRUE(form.findChild<QAbstractButton*>("PenButton")->isChecked());
  EXPECT_EQ(Pixel(20, 20), kWhite);
  const int letters = Count(kBlack);
  EXPECT_GT(letters, 1000);

  // Undo takes the caption away again; redo brings it back.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), 0);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), letters);
  // Undo while a caption is still framed removes it as well.
  Click("TextButton");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.EditedText(), nullptr);
  EXPECT_EQ(Count(kBlack), letters);
}

TEST_F(MaskEditor, ClearAsksFirstAndInvertFlipsEveryChannel) {
  ui.answers = {MsgResult::No, MsgResult::Yes};
  Click("FillBlackButton");
  EXPECT_EQ(Count(kBlack), 0);
  Click("FillBlackButton");
  EXPECT_EQ(Count(kBlack), 800 * 600);
  ASSERT_EQ(ui.asked.size(), 2);
  EXPECT_EQ(ui.asked[0], QString("Очистить маску черным цветом?"));
  EXPECT_EQ(ui.flags[0], mb::IconQuestion | mb::YesNo);

  ui.answers = {MsgResult::Yes};
  Click("FillWhiteButton");
  EXPECT_EQ(ui.asked.last(), QString("Очистить маску белым цветом?"));
  EXPECT_EQ(Count(kWhite), 800 * 600);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), 800 * 600);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Count(kWhite), 800 * 600);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), 800 * 600);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Count(kWhite), 800 * 600);

  // A fresh white canvas inverted is black with alpha 0: stored as it is, read as black.
  Click("InvertButton");
  EXPECT_EQ(Count(0x00000000u), 800 * 600);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Count(kWhite), 800 * 600);
  Key(Qt::Key_Y, Qt::ControlModifier);
  const QImage saved = Save();
  EXPECT_EQ(
      qRed(saved.pixel(400, 300)) + qGreen(saved.pixel(400, 300)) + qBlue(saved.pixel(400, 300)),
      0);
  QFile raw(form.SavedFile());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  ASSERT_EQ(bytes.size(), 54 + 800 * 600 * 4);
  EXPECT_EQ(bytes.mid(54, 8), QByteArray(8, '\0'));
}

TEST_F(MaskEditor, UndoReachesBackFiftyStrokesAndRedoForward) {
  form.findChild<SlimTrackBar*>("PenWidthBar")->setValue(1);
  for (int i = 0; i < 55; ++i) Stroke({{10 + 10 * i, 50}, {10 + 10 * i, 60}});
  EXPECT_EQ(Count(kBlack), 55 * 11);
  for (int i = 0; i < 55; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), 0);
  for (int i = 0; i < 55; ++i) Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Count(kBlack), 55 * 11);
  // A new stroke after an undo ends what could be redone.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Stroke({{5, 500}, {6, 500}});
  EXPECT_FALSE(form.History().CanRedo());
  EXPECT_FALSE(form.findChild<QAbstractButton*>("RedoButton")->isEnabled());
}

TEST_F(MaskEditor, EnterInATypedFieldDoesNotSaveTheDrawing) {
  // Enter ends a typed zoom or caption; only away from the fields does it press "Сохранить".
  QLineEdit* percent = form.Zoom()->ScaleEdit();
  percent->setFocus();
  percent->selectAll();
  QTest::keyClicks(percent, "250");
  QTest::keyClick(percent, Qt::Key_Return);
  EXPECT_FLOAT_EQ(form.View()->Zoom(), 2.5f);
  Click("TextButton");
  for (QWidget* field : std::initializer_list<QWidget*>{form.TextPanel()->TextEdit(),
                                                        form.TextPanel()->TextSizeEdit(),
                                                        form.TextPanel()->TextFontBox()}) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Enter);
    QTest::keyClick(field, Qt::Key_Return);
  }
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.SavedFile(), QString());
  EXPECT_FALSE(QFileInfo::exists(UserDataFolder() + "Masks/UserMask0.bmp"));

  form.View()->setFocus();
  QTest::keyClick(form.View(), Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.SavedFile(), UserDataFolder() + "Masks/UserMask0.bmp");
}

TEST_F(MaskEditor, TypedZoomStaysWhileFitIsDown) {
  Click("FitButton");
  ASSERT_TRUE(form.Zoom()->FitMode());
  // The scroll bars this zoom brings do not count as a resize of the view.
  form.Zoom()->ScaleEdit()->setText("400%");
  emit form.Zoom()->ScaleEdit()->editingFinished();
  testing::RunPendingEvents();
  EXPECT_FLOAT_EQ(form.View()->Zoom(), 4.0f);
  // A real resize fits again.
  form.resize(1200, 800);
  EXPECT_TRUE(testing::WaitUntil([&] { return form.View()->Zoom() < 4.0f; }))
      << form.View()->Zoom();
}

TEST_F(MaskEditor, LoadMaskReadsAPictureAndRefusesTheRest) {
  QTemporaryDir dir;
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(dir.filePath("shape.png")));
  QFile broken(dir.filePath("broken.bmp"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("BM not a bitmap");
  broken.close();

  EXPECT_FALSE(form.LoadMask(dir.filePath("missing.png")));
  EXPECT_FALSE(form.LoadMask(broken.fileName()));
  EXPECT_FALSE(form.EditingMask());
  EXPECT_EQ(form.Canvas().Width(), 800);
  ASSERT_TRUE(form.LoadMask(dir.filePath("shape.png")));
  EXPECT_TRUE(form.EditingMask());
  EXPECT_EQ(form.Canvas().Width(), 120);
  EXPECT_EQ(Pixel(60, 45), kBlack);
}

TEST_F(MaskEditor, SaveFailureKeepsTheDrawingOpenAndSaysWhy) {
  // The user's data folder is a file: neither the mask folder nor the fallback can be written.
  QTemporaryDir dir;
  QFile blocker(dir.filePath("share"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  DataHome broken(dir.filePath("share"));
  Stroke({{100, 100}, {200, 100}});
  Click("BitBtn2");
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.SavedFile(), QString());
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].startsWith("Сохранение изображения невозможно."));
  EXPECT_EQ(Pixel(150, 100), kBlack);
}

}  // namespace
}  // namespace tessello

namespace tessello {
namespace {

TEST(MaskWindowsLanguage, BothWindowsTakeTheLanguageFile) {
  SetLanguage(0, TESSELLO_DATA_DIR);
  ASSERT_NE(LanguageFile(), nullptr);
  testing::ScriptedUi ui;
  MaskEditorDialog editor(&ui);
  EXPECT_EQ(editor.windowTitle(), QString("Shape Editor"));
  EXPECT_EQ(editor.findChild<QAbstractButton*>("PenButton")->text(), QString("Pencil"));
  EXPECT_EQ(editor.findChild<QAbstractButton*>("CancelButton")->text(),
            MessageText("CAPTION_CANCEL"));
  MaskBrowserDialog browser(TESSELLO_DATA_DIR "/", UserDataFolder(), &ui);
  EXPECT_EQ(browser.windowTitle(), QString("Shapes"));
  EXPECT_EQ(browser.findChild<QAbstractButton*>("DeleteMaskButton")->text(), QString("Delete"));
  SetLanguageFile(nullptr);
}

}  // namespace
}  // namespace tessello
