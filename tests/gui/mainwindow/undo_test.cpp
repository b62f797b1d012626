// Undo and redo of the layer edits, driven by the mouse and the keys: each edit undone gives the
// layers (kind, place, pixels, photo, caption) and `Modified` exactly as before it, and redone
// exactly as after it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/layer_photo.h"
#include "core/undo/layer_edits.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/fakes/canvas_input.h"
#include "gui/fakes/layer_fixtures.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/mainwindow/pages/text_page.h"
#include "gui/photos/photo_list_model.h"

namespace tessello {
namespace {

// What the user sees of one layer.
struct LayerLook {
  LayerKind kind;
  FloatRect location;
  Bitmap32 bitmap;
  int tag;
  QString name;  // the photo's file or the caption's text
  bool operator==(const LayerLook&) const = default;
};

struct StackLook {
  std::vector<LayerLook> layers;
  bool modified;
  bool operator==(const StackLook&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StackLook& s) {
  os << s.layers.size() << " layers, modified " << s.modified << ":";
  for (const LayerLook& l : s.layers)
    os << " [" << l.name.toStdString() << " " << l.location.left << "," << l.location.top << ","
       << l.location.right << "," << l.location.bottom << " " << l.bitmap.Width() << "x"
       << l.bitmap.Height() << "]";
  return os;
}

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() : form(ScriptedServices(&ui, &dialogs)) {
    CollageSettings& s = form.Settings();
    s.W = 900;
    s.H = 600;
    s.collageType = 7;
    s.rows = 2;
    s.cols = 2;
    s.gapX = s.gapY = 0;
    s.picW = s.picH = 0.3f;  // photo cells of 270 x 180
    s.ConturEnabled = false;
    s.ShadowEnabled = false;
    form.Canvas().SetSize(900, 600, 0xFFFFFFFFu);
    red = Photo("red.png", 300, 200, Qt::red);
    blue = Photo("blue.png", 300, 200, Qt::blue);
    portrait = Photo("portrait.png", 200, 300, Qt::darkGreen);
    form.PhotoSheet().Model()->Append({red, blue});
    lower = AddPhoto(FloatRect{0, 0, 270, 180}, red);
    upper = AddPhoto(FloatRect{100, 50, 370, 230}, blue);
    text = testing::AddCaptionAt(form.Layers(), "Привет", 40, 500, 400);
    testing::ShowLayersAtActualSize(form);
    // As after opening a project: the history starts here.
    form.History().Clear();
  }
  QString Photo(const char* name, int w, int h, Qt::GlobalColor color) {
    return testing::WriteSolidPicture(dir, name, w, h, color);
  }
  ImageLayer* AddPhoto(FloatRect where, const QString& file) {
    auto layer = std::make_unique<ImageLayer>();
    layer->location = where;
    EXPECT_TRUE(LoadPhotoIntoLayer(form.Document(), file, *layer).ok());
    return form.Layers().Add(std::move(layer));
  }

  StackLook Look() const {
    StackLook s{{}, form.Document().Modified};
    const LayerStack& stack = form.Document().layers;
    for (int i = 0; i < stack.Count(); ++i) {
      const Layer* l = stack.At(i);
      const auto* photo = dynamic_cast<const ImageLayer*>(l);
      const auto* caption = dynamic_cast<const TextLayer*>(l);
      s.layers.push_back(
          {l->Kind(), l->location, l->bitmap, l->tag, photo ? photo->FileName : caption->Text});
    }
    return s;
  }

  QPointF Screen(float x, float y) { return testing::CanvasPoint(*form.View(), x, y); }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
    testing::SendMouse(*form.View(), type, at, buttons);
  }
  void Click(float x, float y) {
    Mouse(QEvent::MouseButtonPress, Screen(x, y));
    Mouse(QEvent::MouseButtonRelease, Screen(x, y), Qt::NoButton);
    FocusCanvas();
  }
  void Drag(QPointF from, QPointF to) {
    Mouse(QEvent::MouseButtonPress, Screen(float(from.x()), float(from.y())));
    Mouse(QEvent::MouseMove, Screen(float(to.x()), float(to.y())));
    Mouse(QEvent::MouseButtonRelease, Screen(float(to.x()), float(to.y())), Qt::NoButton);
  }
  void FocusCanvas() {
    form.activateWindow();
    form.View()->setFocus();
    QCoreApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(form.View(), Qt::Key(key), modifiers);
  }
  void Drop(const QString& file, float x, float y) {
    QMimeData data;
    data.setData(PhotoListModel::kPhotoMimeType, file.toUtf8());
    testing::DropOnCanvas(*form.View(), data, x, y);
  }
  QAbstractButton* Button(const char* name) {
    return form.TextSheet().findChild<QAbstractButton*>(name);
  }
  bool CanUndo() { return form.findChild<QAction*>("UndoItem")->isEnabled(); }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  QString red, blue, portrait;
  ImageLayer *lower, *upper;
  TextLayer* text;
};

// Every layer edit, made with the mouse and the keys, is one step: Ctrl+Z brings the stack and
// `Modified` back exactly, Ctrl+Y and Ctrl+Shift+Z bring the edit back exactly.
TEST_F(UndoTest, EveryEditRoundTrips) {
  struct Case {
    const char* what;
    std::function<void()> prepare;  // selection and focus, not an edit
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"move", [&] { Click(300, 200); },
       [&] {
         Drag({300, 200}, {420, 260});
       }},
      // The right edge: the photo is read again at its new size.
      {"resize", [&] { Click(300, 200); },
       [&] {
         Drag({370, 140}, {470, 140});
       }},
      {"to front", [&] { Click(20, 20); }, [&] { Key(Qt::Key_PageUp); }},
      {"to back", [&] { Click(300, 200); }, [&] { Key(Qt::Key_PageDown); }},
      {"cut", [&] { Click(300, 200); }, [&] { Key(Qt::Key_X); }},
      {"delete", [&] { Click(20, 20); }, [&] { Key(Qt::Key_Delete, Qt::NoModifier); }},
      {"paste photo",
       [&] {
         Click(300, 200);
         Key(Qt::Key_C);
       },
       [&] { Key(Qt::Key_V); }},
      {"paste caption",
       [&] {
         Click(510, 410);
         Key(Qt::Key_C);
       },
       [&] { Key(Qt::Key_V); }},
      {"replace",
       [&] {
         Click(300, 200);
         dialogs.openAnswers = {QStringList{portrait}};
       },
       [&] { Key(Qt::Key_Insert); }},
      {"drop", [] {}, [&] { Drop(portrait, 20, 20); }},
      {"add caption", [] {}, [&] { Button("AddTextButton")->click(); }},
      {"delete caption", [&] { Click(510, 410); },
       [&] {
         Button("DeleteTextButton")->click();
         FocusCanvas();
       }},
      {"caption typed",
       [&] {
         form.ShowPanelPage(3);
         Click(510, 410);
       },
       [&] {
         auto* edit = form.TextSheet().findChild<QLineEdit*>("TextEdit");
         edit->selectAll();
         QTest::keyClicks(edit, "Summer");
         form.TextSheet().FlushPendingUpdate();
         FocusCanvas();
       }},
      {"caption resized", [&] { Click(510, 410); },
       [&] {
         const FloatRect r = text->location;
         Drag({r.right, (r.top + r.bottom) / 2}, {r.right + 80, (r.top + r.bottom) / 2});
         // The panel's redraw that follows belongs to the same step.
         form.TextSheet().FlushPendingUpdate();
       }},
      {"rebuild", [] {}, [&] { form.findChild<QAction*>("BuildCollageItem")->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    ASSERT_FALSE(CanUndo()) << "selecting and copying are no steps";
    const StackLook before = Look();
    c.edit();
    FocusCanvas();
    const StackLook after = Look();
    ASSERT_NE(before, after);
    ASSERT_TRUE(CanUndo());
    Key(Qt::Key_Z);
    EXPECT_EQ(Look(), before);
    EXPECT_FALSE(CanUndo()) << "one edit is one step";
    Key(Qt::Key_Y);
    EXPECT_EQ(Look(), after);
    Key(Qt::Key_Z);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Look(), after);
    Key(Qt::Key_Z);
    EXPECT_EQ(Look(), before);
    // The next case starts from the same stack, with nothing to undo.
    form.History().Clear();
  }
}

// Undoing the edits made since a save makes the project unmodified again, a setting's included.
TEST_F(UndoTest, UndoingBackToTheSavedStateClearsModified) {
  dialogs.saveAnswers = {dir.filePath("saved.tslo")};
  ASSERT_TRUE(form.Project().SaveCollage(QString()));
  ASSERT_FALSE(form.Document().Modified);
  EXPECT_FALSE(form.isWindowModified());
  Click(300, 200);
  Drag({300, 200}, {320, 220});
  EXPECT_TRUE(form.Document().Modified);
  EXPECT_TRUE(form.isWindowModified());
  EXPECT_TRUE(form.ShownTitle().startsWith("*saved - "));
  Key(Qt::Key_Z);
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_FALSE(form.isWindowModified());
  Key(Qt::Key_Y);
  EXPECT_TRUE(form.Document().Modified);

  // Saved after the move: undoing it leaves the saved state, redoing it comes back.
  ASSERT_TRUE(form.Project().SaveCollage(form.Document().CurrentProjectFile));
  Key(Qt::Key_Z);
  EXPECT_TRUE(form.Document().Modified);
  Key(Qt::Key_Y);
  EXPECT_FALSE(form.Document().Modified);

  // A setting changed after a move is a step of its own: undoing both comes back to the save.
  Drag({320, 220}, {340, 240});
  form.Settings().rows = 5;
  form.Document().Edited(DocumentPart::Settings);
  Key(Qt::Key_Z);
  EXPECT_EQ(form.Settings().rows, 2);
  EXPECT_TRUE(form.Document().Modified);
  Key(Qt::Key_Z);
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_FALSE(form.isWindowModified());
}

TEST_F(UndoTest, StepsFollowEachOtherAndOpeningAProjectForgetsThem) {
  Click(300, 200);
  Drag({300, 200}, {400, 200});
  Key(Qt::Key_Delete, Qt::NoModifier);
  Click(510, 410);
  Key(Qt::Key_PageDown);
  ASSERT_EQ(form.Layers().IndexOf(text), 0);
  Key(Qt::Key_Z);
  Key(Qt::Key_Z);
  // The deleted photo is back, where it was moved to, and selected.
  ASSERT_EQ(form.Layers().IndexOf(upper), 1);
  EXPECT_EQ(upper->location.left, 200.0f);
  EXPECT_EQ(form.Selection(), upper);
  EXPECT_EQ(form.View()->FrameChild(), upper);
  Key(Qt::Key_Z);
  EXPECT_EQ(upper->location.left, 100.0f);
  EXPECT_FALSE(CanUndo());

  Key(Qt::Key_Y);
  dialogs.saveAnswers = {dir.filePath("p.tslo")};
  ASSERT_TRUE(form.Project().SaveCollage(QString()));
  ASSERT_TRUE(CanUndo());
  ASSERT_TRUE(form.Project().LoadCollage(dir.filePath("p.tslo")));
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(form.findChild<QAction*>("RedoItem")->isEnabled());
}

// Undoing a rebuild reads its photos behind the progress window; Stop there leaves the stack on
// show, `Modified` and the step where they were, and the next undo or redo goes through whole.
TEST_F(UndoTest, StopWhileARebuildIsUndoneKeepsTheStackOnShow) {
  form.Document().buildThreads = 2;
  const StackLook before = Look();
  form.findChild<QAction*>("BuildCollageItem")->trigger();
  FocusCanvas();
  const StackLook after = Look();
  ASSERT_NE(before, after);
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    const StackLook shown = undo ? after : before;
    const int progress = ui.begun;
    ui.stopAtProgress = 1;  // after the first photo came
    Key(Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui.begun, progress + 1);
    EXPECT_EQ(ui.ended, ui.begun);
    EXPECT_EQ(Look(), shown);
    EXPECT_EQ(CanUndo(), undo);
    ui.stopAtProgress = -1;
    Key(Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Look(), undo ? before : after);
  }
  EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join('\n').toStdString();
}

// A rebuild step keeps the photos it can read again as file, place and turn only, and the
// captions whole; a move keeps no pixels at all.
TEST_F(UndoTest, StepsKeepNoPhotoThatCanBeReadAgain) {
  Click(300, 200);
  Drag({300, 200}, {310, 200});
  const QUndoStack& stack = form.History().Stack();
  ASSERT_EQ(stack.count(), 1);
  EXPECT_TRUE(static_cast<const LayerStateEdit*>(stack.command(0))->Kept().bitmap.Empty());

  upper->FileName = dir.filePath("gone.png");  // a photo that cannot be read again
  form.findChild<QAction*>("BuildCollageItem")->trigger();
  ASSERT_EQ(stack.count(), 2);
  const auto* rebuild = dynamic_cast<const RebuildEdit*>(stack.command(1));
  ASSERT_NE(rebuild, nullptr);
  ASSERT_EQ(rebuild->Kept().size(), 3u);
  EXPECT_TRUE(rebuild->Kept()[0]->bitmap.Empty()) << "the red photo is read again on undo";
  EXPECT_FALSE(rebuild->Kept()[1]->bitmap.Empty()) << "the missing photo keeps its pixels";
  EXPECT_FALSE(rebuild->Kept()[2]->bitmap.Empty()) << "the caption";
}

}  // namespace
}  // namespace tessello
