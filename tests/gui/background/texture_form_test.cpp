/*
 * Tests the texture picker on its own and inside the main window. A temporary folder of mixed
 * files checks which entries the list takes, their order, selection by exact path and the range of
 * the size index. The window fixture passes a callback that takes the place of running the picker:
 * it counts runs, notes whether the size list was visible, and either selects a scripted file and
 * size and returns true, or returns false as a cancel. The window tests then check the settings,
 * the painted canvas and the picker's state after a project is reopened.
 */
#include "gui/background/texture_picker_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;

// A folder with two textures (named out of order), a file that is not a picture and a subfolder.
class TextureFolder {
 public:
  // Only the two pictures may be listed; the empty text file and the subfolder must be skipped,
  // which the count of two checks.
  TextureFolder() {
    Write("b_stripes.png", Qt::red);
    Write("A_dots.bmp", Qt::blue);
    QFile note(dir.filePath("notes.txt"));
    // Opening for writing creates the file empty; nothing is written to it.
    note.open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("sub");
  }
  QString Path(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;

 private:
  void Write(const char* name, QColor c) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(c);
    ASSERT_TRUE(image.save(dir.filePath(name)));
  }
};

TEST(TextureForm, ListsPicturesInNameOrderAndSelectsByExactPath) {
  TextureFolder folder;
  TexturePickerDialog form(folder.dir.path(), nullptr);
  EXPECT_EQ(form.windowTitle(), QString("Выбор текстуры"));
  QListWidget* list = form.ImageEnMView1();
  ASSERT_EQ(list->count(), 2);
  // A_dots.bmp was written second yet comes first: the list follows the names, not the order of
  // writing.
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), folder.Path("A_dots.bmp"));
  EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), folder.Path("b_stripes.png"));
  EXPECT_FALSE(list->item(0)->icon().isNull());
  EXPECT_EQ(form.SelectedFile(), QString());
  EXPECT_EQ(form.SizeIndex(), 0);
  EXPECT_EQ(form.ScalingBox()->count(), 5);

  form.SelectFile(folder.Path("b_stripes.png"));
  EXPECT_EQ(form.SelectedFile(), folder.Path("b_stripes.png"));
  // Another letter case is another file name: nothing stays selected.
  form.SelectFile(folder.Path("B_STRIPES.png"));
  EXPECT_EQ(form.SelectedFile(), QString());

  form.SetSizeIndex(3);
  // The size list has five entries, so index 9 is out of range and the earlier 3 stays.
  form.SetSizeIndex(9);
  EXPECT_EQ(form.SizeIndex(), 3);

  // A double click applies, like the default button.
  form.show();
  emit list->itemDoubleClicked(list->item(0));
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(TextureForm, MissingFolderGivesAnEmptyList) {
  TexturePickerDialog form("/nonexistent/Textures", nullptr);
  EXPECT_EQ(form.ImageEnMView1()->count(), 0);
}

class TexturePickerInWindow : public ::testing::Test {
 protected:
  TexturePickerInWindow()
      : form(MainWindow::Services{&ui, &dialogs, {}, {}, [this](TexturePickerDialog& picker) {
                                    ++runs;
                                    sizeListShown = !picker.ScalingBox()->isHidden();
                                    // With no file scripted the run ends as a cancel, selecting
                                    // nothing.
                                    if (!choose) return false;
                                    picker.SelectFile(*choose);
                                    picker.SetSizeIndex(chosenSize);
                                    return true;
                                  }}) {
    // A 300 by 200 white canvas makes any painted texture show as non-white pixels, and clearing
    // Modified lets the tests see the change the picker makes.
    form.Settings().W = 300;
    form.Settings().H = 200;
    form.Canvas().SetSize(300, 200, 0xFFFFFFFFu);
    form.UpdateMainControls();
    form.Document().Modified = false;
  }
  Color32 Pixel(int x, int y) { return form.Canvas().Pixel(x, y); }

  // These are declared before form because members are built in declaration order, so they exist
  // when MainWindow receives their addresses.
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  std::optional<QString> choose;
  int chosenSize = 0;
  int runs = 0;
  bool sizeListShown = false;
  MainWindow form;
};

TEST_F(TexturePickerInWindow, ApplyTakesTheTextureAndSizeAndPaintsIt) {
  const QStringList shipped =
      QDir(form.ExePath + "Textures").entryList({"*.png"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(shipped.isEmpty());
  const QString texture = form.ExePath + "Textures/" + shipped.first();
  // The window's picker is filled from the same shipped folder, one entry per PNG there.
  ASSERT_EQ(form.TexturePicker()->ImageEnMView1()->count(), shipped.size());
  choose = texture;
  chosenSize = 2;
  form.findChild<QAbstractButton*>("TextureButton")->setEnabled(true);
  form.findChild<QAbstractButton*>("TextureButton")->click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(sizeListShown);
  EXPECT_EQ(form.Settings().BackgroundTexture, texture);
  EXPECT_EQ(form.Settings().BackgroundTextureSize, 2);
  // Taking a texture also switches the background kind to index 3.
  EXPECT_EQ(form.Settings().backgroundIndex, 3);
  EXPECT_TRUE(form.Document().Modified);
  // The canvas shows the texture, not plain white.
  bool painted = false;
  // Samples every seventh pixel of row 50 and stops at the first that is not white.
  for (int x = 0; x < 300 && !painted; x += 7) painted = Pixel(x, 50) != 0xFFFFFFFFu;
  EXPECT_TRUE(painted);

  // Opening the saved project moves the picker to the project's texture and size.
  QTemporaryDir dir;
  ASSERT_TRUE(form.Project().SaveCollage(dir.filePath("t.tslo")));
  ScriptedUi ui2;
  ScriptedDialogs dialogs2;
  // This second window has no picker callback; loading the project alone must move its picker to
  // the saved texture and size.
  MainWindow other(MainWindow::Services{&ui2, &dialogs2, {}, {}, {}});
  ASSERT_TRUE(other.Project().LoadCollage(dir.filePath("t.tslo")));
  EXPECT_EQ(other.TexturePicker()->SelectedFile(), texture);
  EXPECT_EQ(other.TexturePicker()->SizeIndex(), 2);
}

TEST_F(TexturePickerInWindow, CancelKeepsTheSettingsButStillSwitchesToTexture) {
  form.Settings().BackgroundTexture = "/gone/texture.png";
  form.Settings().BackgroundTextureSize = 1;
  // Choosing the texture kind while its file is missing opens the picker.
  form.findChild<QAbstractButton*>("RadioButton3")->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(form.Settings().BackgroundTexture, "/gone/texture.png");
  EXPECT_EQ(form.Settings().BackgroundTextureSize, 1);
  EXPECT_EQ(form.Settings().backgroundIndex, 3);
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);  // a missing texture paints white
}

}  // namespace
}  // namespace tessello
