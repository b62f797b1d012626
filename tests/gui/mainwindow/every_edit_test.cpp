// Every edit of a built collage, from the command table and from the side pages, is marked and
// undoable: the title gains its `*`, Undo brings the picture, the photo list and the settings back
// exactly (and the `*` goes with the saved state), Redo makes the edit again, and Exit asks to
// save. A command added to the table must say whether it edits, and one that does is run here.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "core/engine/flatten.h"
#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/background_page.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/masks/mask_shape_group.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"
#include "gui/photos/photo_picker_dialog.h"
#include "support/data_home.h"

namespace tessello {
namespace {

// What an edit can change besides the layers' own state, and the picture they make.
struct DocState {
  Bitmap32 picture;   // the canvas with every layer drawn over it
  int layers;         // a pasted layer lies exactly over its original
  QStringList order;  // the photos bottom first: a z-order change need not show in the picture
  QStringList photos;
  CollageSettings settings;
  bool operator==(const DocState&) const = default;
};

class EveryEdit : public ::testing::Test {
 protected:
  EveryEdit() {
    const Qt::GlobalColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::darkYellow};
    for (int i = 0; i < 4; ++i) photos << Picture(dir, i, colors[i]);
    extra = Picture(more, 9, Qt::magenta);
    MainWindow::Services services = ScriptedServices(&ui, &dialogs);
    services.runPicker = [this](PhotoPickerDialog& picker) {
      picker.SelectFolder(more.path());
      picker.onAddAllClicked();
      return true;
    };
    form = std::make_unique<MainWindow>(services);
    CollageSettings& s = form->Settings();
    s.W = 600;
    s.H = 400;
    s.collageType = 7;
    s.rows = s.cols = 2;
    s.gapX = s.gapY = 0;
    s.picW = s.picH = 0.3f;
    s.ConturEnabled = s.ShadowEnabled = false;
    s.backgroundIndex = 1;
    form->Photos() = photos;
    form->PhotoSheet().Model()->Reset();
    form->Canvas().SetSize(600, 400, 0xFFFFFFFFu);
    form->CanvasChanged();
    form->UpdateMainControls();
    form->resize(1400, 1000);
    form->show();
    form->View()->SetZoom(1.0f);
    Command("BuildCollageItem")->trigger();
    // One photo out of its cell, so that a rebuild changes the picture.
    Layer* moved = form->Layers().At(0);
    moved->location = {moved->location.left + 40, moved->location.top + 30,
                       moved->location.right + 40, moved->location.bottom + 30};
    dialogs.saveAnswers = {dir.filePath("saved.tslo")};
    EXPECT_TRUE(form->Project().SaveCollage(QString()));
    EXPECT_FALSE(form->isWindowModified());
  }

  static QString Picture(const QTemporaryDir& folder, int i, Qt::GlobalColor color) {
    QImage image(90 + 10 * i, 60, QImage::Format_RGB32);
    image.fill(color);
    const QString path = folder.filePath(QStringLiteral("p%1.png").arg(i));
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QAction* Command(const QString& name) { return form->Commands().Find(name); }
  DocState State() const {
    const CollageDocument& doc = form->Document();
    QStringList order;
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (const auto* photo = dynamic_cast<const ImageLayer*>(doc.layers.At(i)))
        order << photo->FileName;
    return {FlattenLayers(doc.canvas, doc.layers), doc.layers.Count(), order, doc.photos,
            doc.settings};
  }
  void Select(int index) {
    form->activateWindow();
    form->View()->setFocus();
    form->PickLayer(form->Layers().At(index));
    QCoreApplication::processEvents();
  }
  bool Trigger(const QString& name) {
    QAction* action = Command(name);
    form->RefreshEditCommands();
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    QCoreApplication::processEvents();
    return true;
  }
  // The edit, made by `edit` after `prepare`, is marked, undone, redone and asked about at Exit;
  // at the end the project is back in its saved state.
  void CheckEdit(const std::function<void()>& prepare, const std::function<bool()>& edit) {
    prepare();
    ASSERT_FALSE(form->isWindowModified()) << "preparing is no edit";
    const DocState before = State();
    const int steps = form->History().Stack().index();
    ASSERT_TRUE(edit());
    const DocState after = State();
    ASSERT_FALSE(after == before) << "the edit changed nothing";
    EXPECT_EQ(form->History().Stack().index(), steps + 1) << "one edit, one step";
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_TRUE(form->ShownTitle().startsWith("*saved - "));
    ASSERT_TRUE(Trigger("UndoItem"));
    const DocState undone = State();
    EXPECT_TRUE(undone == before) << "undo restores the collage exactly: picture "
                                  << (undone.picture == before.picture) << ", order "
                                  << (undone.order == before.order) << ", settings "
                                  << (undone.settings == before.settings);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(form->Document().Modified);
    ASSERT_TRUE(Trigger("RedoItem"));
    EXPECT_TRUE(State() == after) << "redo makes the edit again";
    EXPECT_TRUE(form->isWindowModified());
    ui.asked.clear();
    ASSERT_TRUE(Trigger("ExitItem"));  // the question is cancelled
    EXPECT_TRUE(ui.asked.contains(MessageText("MSG_SAVE_PROJECT")));
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(Trigger("UndoItem"));
    EXPECT_TRUE(State() == before);
    EXPECT_FALSE(form->isWindowModified());
  }

  testing::DataHome home;
  QTemporaryDir dir, more;
  QStringList photos;
  QString extra;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> form;
};

// The commands that open, save, show, print or explain, and the undo history's own: none of them
// edits the collage. A new command must be added here or run by the table below.
bool LeavesTheCollageAlone(const QString& name) {
  static const QRegularExpression kinds(
      "^(New|NewProject|Open|OpenProject|Save|SaveAs|SaveAsTemplate|SaveImage|SavePhotoshop|"
      "SavePdf|Print|Preview|Help|"
      "Site|Soft|About|Language|Exit|Undo|Redo|Fit|Scale100|Fullscreen|Panel|StatusBar|"
      "LayerCache|SettingsPrinter)(Item|Button)$|^CopyItem[12]$|^OldProjectItem\\d+$|"
      "^UrlItem\\d+$|^SoftItem\\d+$|^LanguageItem\\d+$|^PanelPage\\d+Item$");
  return kinds.match(name).hasMatch();
}

TEST_F(EveryEdit, EveryEditingCommandIsMarkedUndoneRedoneAndAskedAbout) {
  auto none = [] {};
  const std::map<QString, std::function<void()>> prepare = {
      {"CutItem", [&] { Select(1); }},
      {"DeleteItem", [&] { Select(1); }},
      {"PasteItem",
       [&] {
         Select(1);
         ASSERT_TRUE(Trigger("CopyItem2"));
       }},
      {"ReplaceItem",
       [&] {
         Select(1);
         dialogs.openAnswers = {QStringList{extra}};
       }},
      {"TopItem", [&] { Select(0); }},
      {"TopAllItem", [&] { Select(0); }},
      {"BottomItem", [&] { Select(3); }},
      {"BottomAllItem", [&] { Select(3); }},
      {"Add1PhotoItem", none},
      {"Add2PhotoItem", [&] { dialogs.openAnswers = {QStringList{extra}}; }},
      {"ClearPhotoItem", [&] { ui.answers = {MsgResult::Yes}; }},
      {"BuildCollageItem", none},
      // Another arrangement of a mosaic, whose seed the undo takes back with the layers.
      {"ShuffleItem",
       [&] {
         form->Settings().collageType = collage_type::Mosaic;
         ASSERT_TRUE(Trigger("BuildCollageItem"));
         ASSERT_TRUE(form->Project().SaveCollage(form->Document().CurrentProjectFile));
       }},
  };
  int run = 0;
  for (const tessello::Command* row : form->Commands().Rows()) {
    SCOPED_TRACE(row->name.toStdString());
    // A hidden command cannot be run by anyone, so it edits nothing.
    if (!Command(row->name)->isVisible()) continue;
    if (!row->edits) {
      EXPECT_TRUE(LeavesTheCollageAlone(row->name)) << "a new command: does it edit the collage?";
      continue;
    }
    // The menu's item and the canvas menu's twin run alike.
    QString base = row->name;
    if (!prepare.count(base) && QRegularExpression("[12]$").match(base).hasMatch()) base.chop(1);
    const auto it = prepare.find(base);
    ASSERT_NE(it, prepare.end()) << "an editing command without its case here";
    CheckEdit(it->second, [&] { return Trigger(row->name); });
    ++run;
  }
  EXPECT_EQ(run, 17);
}

// The side pages edit the settings, the background, the mask and the photo list; each change is
// a step of its own. Dragging a slider is one step, however many values it passes.
TEST_F(EveryEdit, SidePageEditsAreMarkedAndUndoable) {
  auto none = [] {};
  BackgroundPage& background = form->BackgroundSheet();
  auto click = [&](QWidget& page, const char* name) {
    auto* button = page.findChild<QAbstractButton*>(name);
    if (!button) return false;
    button->click();
    return true;
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<bool()> edit;
  };
  const Case cases[] = {
      {"background kind", none, [&] { return click(background, "RadioButton2"); }},
      {"frame", none, [&] { return click(background, "ConturCheckBox"); }},
      {"shadow dragged", none,
       [&] {
         auto* bar = background.findChild<SlimTrackBar*>("ShadowSizeBar");
         if (!bar) return false;
         for (int v : {3, 4, 6}) bar->setValue(v);
         return true;
       }},
      {"photo taken out of the list",
       [&] { form->PhotoSheet().View()->setCurrentIndex(form->PhotoSheet().Model()->index(2)); },
       [&] {
         form->PhotoSheet().DeleteSelectedPhotos();
         return true;
       }},
      {"mask drawn", none,
       [&] {
         auto* group = form->findChild<MaskShapeGroup*>();
         if (!group) return false;
         group->runEditor = [&](MaskEditorDialog& editor) {
           ui.answers = {MsgResult::Yes};
           editor.onFillBlackClicked();
           editor.findChild<QAbstractButton*>("BitBtn2")->click();
           return editor.result();
         };
         return click(*group, "Button15");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckEdit(c.prepare, c.edit);
  }
}

// Undoing a step made before the save leaves the saved state: the `*` comes back, and the close
// question with it.
TEST_F(EveryEdit, UndoPastTheSaveMarksTheProjectAgain) {
  Select(1);
  ASSERT_TRUE(Trigger("DeleteItem1"));
  ASSERT_TRUE(form->Project().SaveCollage(form->Document().CurrentProjectFile));
  EXPECT_FALSE(form->isWindowModified());
  ASSERT_TRUE(Trigger("UndoItem"));
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(form->StatusPanel(1), MessageText("CAPTION_COUNT_IMAGES") + ": 4");
  ASSERT_TRUE(Trigger("RedoItem"));
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(form->StatusPanel(1), MessageText("CAPTION_COUNT_IMAGES") + ": 3");
}

}  // namespace
}  // namespace tessello
