// The layer commands of the canvas's context menu and "Правка": the clipboard, delete and cut by
// focus, replacing a photo, and photos dropped from the photo list.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/fakes/canvas_input.h"
#include "gui/fakes/layer_fixtures.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/edit_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"

namespace tessello {
namespace {

class EditCommandsTest : public ::testing::Test {
 protected:
  // The layers lie bottom to top as lower, upper and then the caption, so the caption is the
  // topmost layer and lower the bottom one.
  EditCommandsTest() : form(ScriptedServices(&ui, &dialogs)) {
    // Photo cells of 270 x 180: landscape 3:2.
    form.Settings().W = 900;
    form.Settings().H = 600;
    // A share of 0.3 of the 900 x 600 canvas gives cells of 270 x 180, the size the paste and
    // replace tests expect a reloaded photo to have.
    form.Settings().picW = 0.3f;
    form.Settings().picH = 0.3f;
    form.Settings().collageType = 0;
    form.Settings().ConturEnabled = false;
    form.Settings().ShadowEnabled = false;
    form.Canvas().SetSize(900, 600, 0xFFFFFFFFu);
    // Red portrait of 200 x 300 and blue landscape of 300 x 200, so a reload can be seen from a
    // pixel's colour and a stretch from the bitmap's size.
    portrait = Photo("portrait.png", 200, 300, Qt::red);
    landscape = Photo("landscape.jpg", 300, 200, Qt::blue);
    // Lower spans 0..270 x 0..180 and upper 100..370 x 50..230; they overlap in 100..270 x
    // 50..180, where the drop test aims.
    lower = AddPhoto(FloatRect{0, 0, 270, 180}, landscape);
    upper = AddPhoto(FloatRect{100, 50, 370, 230}, landscape);
    text = testing::AddCaptionAt(form.Layers(), "Привет", 40, 500, 400);
    testing::ShowLayersAtActualSize(form);
  }
  QString Photo(const char* name, int w, int h, Qt::GlobalColor color) {
    return testing::WriteSolidPicture(dir, name, w, h, color);
  }
  ImageLayer* AddPhoto(FloatRect where, const QString& file) {
    auto layer = std::make_unique<ImageLayer>();
    layer->location = where;
    layer->FileName = file;
    // The bitmap is filled green, the colour of neither picture, so any reload from a file changes
    // its pixels and stays visible in the checks.
    layer->bitmap.SetSize(int(where.Width()), int(where.Height()), 0xFF00FF00u);
    return form.Layers().Add(std::move(layer));
  }
  QAction* Item(const char* name) { return form.findChild<QAction*>(name); }
  void FocusCanvas() {
    // Activating the window, focusing the view and running the event loop makes key clicks reach
    // the canvas, and the commands that act on the focused control see the canvas as focused.
    form.activateWindow();
    form.View()->setFocus();
    QCoreApplication::processEvents();
  }
  // A photo of the list dragged over the canvas and dropped at a canvas point.
  void Drop(const QString& file, float x, float y) {
    QMimeData data;
    // The path is stored as UTF-8 under the list's photo type, the same form that the list's own
    // drag data carries.
    data.setData(PhotoListModel::kPhotoMimeType, file.toUtf8());
    Drop(data, x, y);
  }
  void Drop(QMimeData& data, float x, float y) { testing::DropOnCanvas(*form.View(), data, x, y); }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  QString portrait, landscape;
  ImageLayer *lower, *upper;
  TextLayer* text;
};

TEST_F(EditCommandsTest, EnablingFollowsTheSelectionAndTheClipboard) {
  struct Case {
    const char* what;
    Layer* selection;
    bool cut, replace, up, down;
  };
  // The bottom photo can only go up, the top caption only down, and a caption cannot be replaced;
  // copy, cut and delete need only a selection.
  const Case cases[] = {
      {"none", nullptr, false, false, false, false},
      {"bottom photo", lower, true, true, true, false},
      {"middle photo", upper, true, true, true, true},
      {"top text", text, true, false, false, true},
  };
  for (const Case& c : cases) {
    form.SetSelection(c.selection);
    form.RefreshEditCommands();
    // Each command comes as two twins, "1" in the canvas's context menu and "2" in the menu bar's
    // "Правка", and both must follow the same rule.
    for (const char* twin : {"1", "2"}) {
      auto state = [&](const char* base) {
        return Item(qPrintable(base + QString(twin)))->isEnabled();
      };
      EXPECT_EQ(state("CutItem"), c.cut) << c.what;
      EXPECT_EQ(state("CopyItem"), c.cut) << c.what;
      EXPECT_EQ(state("DeleteItem"), c.cut) << c.what;
      EXPECT_EQ(state("ReplaceItem"), c.replace) << c.what;
      EXPECT_EQ(state("TopAllItem"), c.up) << c.what;
      // The one-step items are hidden, and a hidden action reports itself disabled: their rule
      // is read from the table.
      EXPECT_EQ(form.Commands().RowOf(Item(qPrintable("TopItem" + QString(twin))))->enabled(), c.up)
          << c.what;
      EXPECT_EQ(state("BottomAllItem"), c.down) << c.what;
      EXPECT_EQ(state("PasteItem"), false) << c.what << ": nothing copied yet";
    }
  }
  // Paste stays enabled once something was copied, even after the copied layer is gone.
  form.SetSelection(upper);
  FocusCanvas();
  // With the canvas focused, Ctrl+X cuts the selected upper photo, which fills the clipboard while
  // removing the layer.
  QTest::keyClick(form.View(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(form.Layers().IndexOf(upper), -1);
  EXPECT_TRUE(Item("PasteItem1")->isEnabled());
  EXPECT_TRUE(Item("PasteItem2")->isEnabled());
}

TEST_F(EditCommandsTest, PastedCopyLiesExactlyOverTheOriginalAndIsSelected) {
  // Goes over a photo and a caption, since the two kinds are pasted by different paths.
  for (Layer* original : {static_cast<Layer*>(lower), static_cast<Layer*>(text)}) {
    const int count = form.Layers().Count();
    const Bitmap32 bitmapBefore = original->bitmap;
    form.SetSelection(original);
    FocusCanvas();
    QTest::keyClick(form.View(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(form.View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form.Layers().Count(), count + 1);
    // The copy is appended at the end of the list, which makes it the topmost layer.
    Layer* pasted = form.Layers().At(count);
    EXPECT_NE(pasted, original);
    EXPECT_EQ(pasted->Kind(), original->Kind());
    EXPECT_EQ(pasted->location, original->location);
    EXPECT_EQ(form.Selection(), pasted);
    EXPECT_EQ(original->bitmap, bitmapBefore) << "the copied layer is unchanged";
  }
  // The photo copy is read again from its file at the cell's proportions.
  auto* photo = dynamic_cast<ImageLayer*>(form.Layers().At(3));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->FileName, landscape);
  EXPECT_EQ(photo->bitmap.Width(), 270);
  // The copy is the 300 x 200 landscape file read again and fitted to the 270 x 180 cell.
  EXPECT_EQ(photo->bitmap.Height(), 180);
  auto* pastedText = dynamic_cast<TextLayer*>(form.Layers().At(4));
  ASSERT_NE(pastedText, nullptr);
  EXPECT_EQ(pastedText->Text, "Привет");
  EXPECT_EQ(pastedText->bitmap, text->bitmap);
  EXPECT_TRUE(form.Document().Modified);
}

TEST_F(EditCommandsTest, PasteInsertsTheKindCopiedLastAndKeepsTheOther) {
  form.SetSelection(upper);
  // Copying a caption after a photo changes the clipboard's kind to the caption's ("SL"), while
  // the photo's file name and location stay in their own fields.
  form.Edit().Copy();
  form.SetSelection(text);
  form.Edit().Copy();
  EXPECT_EQ(form.Edit().ClipboardLayerID, "SL");
  EXPECT_EQ(form.Edit().ClipboardFileName, landscape);
  EXPECT_EQ(form.Edit().ClipboardLocation, upper->location);
  form.Edit().Paste();
  EXPECT_EQ(form.Layers().Count(), 4);
  EXPECT_EQ(form.Layers().At(3)->Kind(), LayerKind::Text);
}

TEST_F(EditCommandsTest, DeleteActsOnTheFocusedControl) {
  FocusCanvas();
  form.SetSelection(nullptr);
  QTest::keyClick(form.View(), Qt::Key_Delete);
  // Three layers are still there: lower, upper and the caption.
  EXPECT_EQ(form.Layers().Count(), 3) << "nothing selected: nothing deleted";
  form.SetSelection(text);
  QTest::keyClick(form.View(), Qt::Key_Delete);
  EXPECT_EQ(form.Layers().Count(), 2);
  EXPECT_EQ(form.Selection(), nullptr);
  EXPECT_EQ(form.View()->FrameChild(), nullptr);

  // Cut from the menu while the photo list has the focus: the layer is copied, and the photo
  // selected in the list is what goes.
  form.Photos() = QStringList{portrait, landscape};
  // Assigning the list alone does not refresh the photo page; the signal makes the list show the
  // new entries.
  emit form.Document().Notifier().photosReplaced();
  PhotoListView* list = form.PhotoSheet().View();
  list->setCurrentIndex(list->model()->index(0, 0));
  list->setFocus();
  QCoreApplication::processEvents();
  form.SetSelection(lower);
  form.RefreshEditCommands();
  // With the list focused, cut copies the selected layer ("IL") but removes the first photo of the
  // list, while lower stays as the bottom layer.
  Item("CutItem2")->trigger();
  EXPECT_EQ(form.Edit().ClipboardLayerID, "IL");
  EXPECT_EQ(form.Layers().Count(), 2);
  EXPECT_EQ(form.Layers().IndexOf(lower), 0);
  EXPECT_EQ(form.Photos(), QStringList{landscape});
}

TEST_F(EditCommandsTest, ReplaceStretchesToTheCellAndKeepsTheRotation) {
  form.SetSelection(lower);
  // Each replace takes the next queued answer of the open dialog as the chosen file.
  dialogs.openAnswers.push_back(QStringList{portrait});
  Item("ReplaceItem2")->trigger();
  EXPECT_EQ(lower->FileName, portrait);
  EXPECT_EQ(lower->bitmap.Width(), 270) << "a 2:3 photo in a 3:2 cell is stretched to 3:2";
  EXPECT_EQ(lower->bitmap.Height(), 180);
  EXPECT_EQ(lower->location, (FloatRect{0, 0, 270, 180}));
  // A red centre pixel shows that the bitmap was read again from the portrait file and not only
  // resized.
  EXPECT_EQ(lower->bitmap.Pixel(135, 90), 0xFFFF0000u);

  // The tag carries the rotation in degrees, as the bounding-box check below shows.
  upper->tag = 30;
  form.SetSelection(upper);
  dialogs.openAnswers.push_back(QStringList{portrait});
  form.Edit().ReplacePhoto();
  EXPECT_EQ(upper->tag, 30);
  // The 270 x 180 photo turned by 30 degrees: its bounding box.
  const double a = M_PI / 6;
  // Worked numbers: 270·cos30° + 180·sin30° ≈ 233.8 + 90 = 323.8 wide and 270·sin30° + 180·cos30°
  // ≈ 135 + 155.9 = 290.9 high.
  EXPECT_NEAR(upper->bitmap.Width(), 270 * std::cos(a) + 180 * std::sin(a), 1.5);
  EXPECT_NEAR(upper->bitmap.Height(), 270 * std::sin(a) + 180 * std::cos(a), 1.5);
  // The layer's location stays the cell, while its bitmap grows to hold the turned photo.
  EXPECT_EQ(upper->location, (FloatRect{100, 50, 370, 230}));
  EXPECT_TRUE(form.Document().Modified);
}

TEST_F(EditCommandsTest, AnUnreadablePhotoLeavesTheLayerAndSaysWhy) {
  const QString broken = dir.filePath("broken.jpg");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture at all");
  f.close();
  const Bitmap32 before = upper->bitmap;
  form.SetSelection(upper);
  dialogs.openAnswers.push_back(QStringList{broken});
  form.Edit().ReplacePhoto();
  // The point 300, 200 lies inside upper only, because lower ends at y = 180.
  Drop(broken, 300, 200);
  EXPECT_EQ(upper->bitmap, before);
  EXPECT_EQ(upper->FileName, landscape);
  // A copied photo whose file went bad pastes nothing.
  form.Edit().Copy();
  // The copy took upper's file; pointing the clipboard at the broken file makes the paste read it.
  form.Edit().ClipboardFileName = broken;
  form.Edit().Paste();
  EXPECT_EQ(form.Layers().Count(), 3);
  // Replace, drop and paste each report the unreadable file once; the first message names it.
  ASSERT_EQ(ui.asked.size(), 3);
  EXPECT_TRUE(ui.asked[0].contains(broken)) << ui.asked[0].toStdString();
  EXPECT_FALSE(form.Document().Modified);
}

// Every edit of the canvas is unsaved work: the title marks it, so closing asks first, and
// undoing it brings back the saved state.
TEST_F(EditCommandsTest, LayerEditsMarkTheProjectModifiedUntilUndone) {
  // photosAfter is the photo count the status bar shows after the edit; the caption is not
  // counted, so three layers start at two photos.
  const struct {
    const char* name;
    std::function<void()> edit;
    int photosAfter;
  } cases[] = {
      {"paste", [&] { form.Edit().Paste(); }, 3},
      {"delete", [&] { QTest::keyClick(form.View(), Qt::Key_Delete); }, 1},
      {"cut", [&] { QTest::keyClick(form.View(), Qt::Key_X, Qt::ControlModifier); }, 1},
      {"replace",
       [&] {
         dialogs.openAnswers.push_back(QStringList{portrait});
         form.Edit().ReplacePhoto();
       },
       2},
  };
  // The empty path makes SaveCollage ask the save dialog, which answers with saved.tslo; the title
  // then carries "saved", and each case starts from a saved, unmodified project.
  dialogs.saveAnswers = {dir.filePath("saved.tslo")};
  ASSERT_TRUE(form.Project().SaveCollage(QString()));
  for (const auto& c : cases) {
    FocusCanvas();
    form.SetSelection(upper);
    // Copied each round so the paste case has something to insert; the assertion below shows that
    // copying alone does not mark the project modified.
    form.Edit().Copy();
    ASSERT_FALSE(form.Document().Modified) << c.name;
    c.edit();
    EXPECT_TRUE(form.Document().Modified) << c.name;
    EXPECT_TRUE(form.ShownTitle().startsWith("*saved - ")) << c.name;
    EXPECT_TRUE(form.StatusPanel(1).endsWith(": " + QString::number(c.photosAfter))) << c.name;
    // A single undo has to bring back the layer count, upper's file and the saved state.
    QTest::keyClick(form.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(form.Document().Modified) << c.name;
    EXPECT_EQ(form.Layers().Count(), 3) << c.name;
    EXPECT_EQ(upper->FileName, landscape) << c.name;
  }
}

TEST_F(EditCommandsTest, DropReplacesTheTopmostPhotoUnderThePointer) {
  // Both photos cover 150, 100; the drop goes to the one higher in the stack, which it also
  // selects.
  Drop(portrait, 150, 100);  // lower and upper overlap here
  EXPECT_EQ(upper->FileName, portrait);
  EXPECT_EQ(lower->FileName, landscape);
  EXPECT_EQ(form.Selection(), upper);
  EXPECT_TRUE(form.Document().Modified);

  // A drop on empty canvas clears the selection and shows no message.
  Drop(portrait, 800, 100);  // empty canvas
  EXPECT_EQ(form.Selection(), nullptr);
  EXPECT_TRUE(ui.asked.isEmpty());

  // A drag over the caption selects no layer: only photos take a dropped photo.
  Drop(portrait, 510, 410);
  EXPECT_EQ(form.Selection(), nullptr);
  EXPECT_EQ(text->Kind(), LayerKind::Text);
}

// The list's own drag carries what the canvas takes: the selected photo's path.
TEST_F(EditCommandsTest, ThePhotoListDragsItsSelectedPhotoOntoTheCanvas) {
  form.PhotoSheet().Model()->Append({landscape, portrait});
  PhotoListView* list = form.PhotoSheet().View();
  // DragData returns null with no current row; otherwise the caller owns the returned data, hence
  // the unique_ptr.
  EXPECT_EQ(list->DragData(), nullptr) << "nothing selected, nothing dragged";
  list->setCurrentIndex(list->model()->index(1, 0));
  std::unique_ptr<QMimeData> data(list->DragData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(QString::fromUtf8(data->data(PhotoListModel::kPhotoMimeType)), portrait);
  // The point 10, 10 lies inside lower only, so the dragged portrait replaces it.
  Drop(*data, 10, 10);
  EXPECT_EQ(lower->FileName, portrait);
}

TEST_F(EditCommandsTest, WaveRoomAndMergedLayersRefuseTheDropWithTheMessage) {
  const QString message =
      "В данном виде коллажа перетаскивание фотографий невозможно.\nВы можете создать коллаж "
      "заново, выбрав пункт меню \"Коллаж - Генерировать коллаж\"";
  // Collage types 2 and 3 refuse every drop with the message, even over empty canvas.
  for (int type : {2, 3}) {
    form.Settings().collageType = type;
    Drop(portrait, 800, 100);  // even over empty canvas
  }
  form.Settings().collageType = 0;
  // A layer named kMergedLayerName refuses the drop as well, so three drops give three messages
  // and change nothing.
  lower->FileName = kMergedLayerName;
  Drop(portrait, 10, 10);
  EXPECT_EQ(ui.asked, QStringList({message, message, message}));
  EXPECT_EQ(lower->FileName, kMergedLayerName);
  EXPECT_EQ(upper->FileName, landscape);
  EXPECT_FALSE(form.Document().Modified);
}

// The menu bar and the context menu teach the same keys, and a key pressed on the canvas runs its
// command once: the twin that only shows a key never competes with the one that owns it.
TEST_F(EditCommandsTest, BothMenusShowEachKeyAndAKeyRunsOnce) {
  // In an order that keeps a photo to select: the cut one comes back with the paste.
  const struct {
    const char* base;
    QKeySequence key;
    ImageLayer** selected;
  } cases[] = {{"CopyItem", QKeySequence("Ctrl+C"), &lower},
               {"ReplaceItem", QKeySequence("Ctrl+Ins"), &lower},
               {"TopAllItem", QKeySequence("Ctrl+PgUp"), &lower},
               {"BottomAllItem", QKeySequence("Ctrl+PgDown"), &lower},
               {"PasteItem", QKeySequence("Ctrl+V"), &lower},
               {"CutItem", QKeySequence("Ctrl+X"), &lower},
               {"DeleteItem", QKeySequence(Qt::Key_Delete), &upper}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    QAction* popup = Item(qPrintable(QString(c.base) + "1"));
    QAction* edit = Item(qPrintable(QString(c.base) + "2"));
    ASSERT_TRUE(popup && edit);
    EXPECT_EQ(popup->shortcut(), c.key);
    EXPECT_EQ(edit->shortcut(), c.key);
    EXPECT_TRUE(popup->isShortcutVisibleInContextMenu());

    // Read through a pointer to the fixture's member, so each case uses the layer that member
    // points to when the case runs.
    form.SetSelection(*c.selected);
    FocusCanvas();
    // Refresh applies the enabling rules to the current selection before the key is pressed, so a
    // disabled action does not hide the count.
    form.Commands().Refresh();
    int runs = 0;
    const auto counted = [&runs] { ++runs; };
    // Both twins feed one counter; exactly one run shows that the key reached one action and the
    // two shortcuts did not run the command twice or block each other as ambiguous.
    const QMetaObject::Connection a = QObject::connect(popup, &QAction::triggered, counted);
    const QMetaObject::Connection b = QObject::connect(edit, &QAction::triggered, counted);
    QTest::keySequence(form.View(), c.key);
    EXPECT_EQ(runs, 1);
    // Disconnecting is needed because the lambda holds a reference to runs, which ends with this
    // iteration.
    QObject::disconnect(a);
    QObject::disconnect(b);
  }
}

}  // namespace
}  // namespace tessello
