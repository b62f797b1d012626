// The mask browser with real clicks: its list, buttons, OK, delete to the trash and editing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/masks/mask_names.h"
#include "core/support/app_folders.h"
#include "gui/canvas/canvas_view.h"
#include "gui/controls/thumbnail_list.h"
#include "gui/fakes/scripted.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "support/data_home.h"

namespace tessello {
namespace {

using testing::DataHome;
using testing::ScriptedUi;

// Writes a flat 40 x 30 picture whose format follows the file's suffix. The ASSERT only leaves
// this helper, so the calling test goes on after a failed save.
void WriteMask(const QString& path, QRgb colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path));
}

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// real contents.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with three shipped masks (and a file and a folder that are no masks) and a
// user folder with two masks.
class MaskBrowser : public ::testing::Test {
 protected:
  // The Sub folder and readme.txt sit beside the masks so that the listing can be seen to skip
  // what is not a picture, leaving five entries. The Star picture is black, which the thumbnail
  // check relies on.
  MaskBrowser() {
    QDir(program.path()).mkpath("Masks/Sub");
    WriteMask(Shipped("Star.bmp"), qRgb(0, 0, 0));
    WriteMask(Shipped("Heart.png"), qRgb(20, 20, 20));
    WriteMask(Shipped("moon.bmp"), qRgb(40, 40, 40));
    QFile(Shipped("readme.txt")).open(QIODevice::WriteOnly);
    QDir().mkpath(UserFolder());
    WriteMask(UserFolder() + "UserMask0.bmp", qRgb(0, 0, 0));
    WriteMask(UserFolder() + "Mine.png", qRgb(0, 0, 0));
  }
  // The trailing slash lets Shipped append "Masks/" directly.
  QString ProgramFolder() const { return program.path() + "/"; }
  QString Shipped(const char* name) const { return ProgramFolder() + "Masks/" + name; }
  QString UserFolder() const { return UserDataFolder() + "Masks/"; }
  QAbstractButton* Button(MaskBrowserDialog& form, const char* name) {
    return form.findChild<QAbstractButton*>(name);
  }
  // Gives the item's centre in viewport coordinates, the point the mouse helpers need to hit that
  // thumbnail.
  QPoint CentreOf(MaskBrowserDialog& form, int row) {
    return form.MaskBrowser()->visualItemRect(form.MaskBrowser()->item(row)).center();
  }

  // The program folder is a temporary directory, so the shipped masks disappear with the fixture.
  QTemporaryDir program;
  DataHome home;
  ScriptedUi ui;
};

TEST_F(MaskBrowser, ListsShippedThenUserMasksAndSelectsTheFirst) {
  MaskBrowserDialog form(ProgramFolder(), UserDataFolder(), &ui);
  EXPECT_EQ(form.windowTitle(), QString("Список форм"));
  EXPECT_EQ(form.findChild<QLabel*>("Label10")->text(), QString("Выберите форму:"));
  EXPECT_EQ(form.size(), QSize(644, 459));
  // Nothing is listed before the browser is shown; both buttons start disabled.
  EXPECT_EQ(form.MaskBrowser()->count(), 0);
  EXPECT_FALSE(Button(form, "EditMaskButton")->isEnabled());
  EXPECT_FALSE(Button(form, "DeleteMaskButton")->isEnabled());

  form.show();
  // The browser's order must match ListMaskFiles, and its first three entries must come from the
  // program folder: shipped masks come before user ones.
  const QStringList expected = ListMaskFiles(ProgramFolder(), UserDataFolder());
  ASSERT_EQ(expected.size(), 5);
  ThumbnailList* list = form.MaskBrowser();
  ASSERT_EQ(list->count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list->FileAt(i), expected[i]);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list->FileAt(i).startsWith(ProgramFolder() + "Masks/"));
  EXPECT_EQ(list->item(0)->text(), QString());  // captions hidden
  EXPECT_EQ(form.ChosenMask(), expected[0]);
  EXPECT_TRUE(Button(form, "EditMaskButton")->isEnabled());
  EXPECT_TRUE(Button(form, "DeleteMaskButton")->isEnabled());
  // Thumbnails arrive from the worker threads and are real pictures.
  QTRY_COMPARE(list->PendingThumbnails(), 0);
  const QImage thumb =
      list->item(list->RowOf(Shipped("Star.bmp")))->icon().pixmap(list->iconSize()).toImage();
  EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(Qt::black));

  // A click beside the thumbnails deselects: both buttons follow the selection.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(list->viewport()->width() - 3, list->viewport()->height() - 3));
  EXPECT_EQ(form.ChosenMask(), QString());
  EXPECT_FALSE(Button(form, "EditMaskButton")->isEnabled());
  EXPECT_FALSE(Button(form, "DeleteMaskButton")->isEnabled());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf(form, 3));
  EXPECT_EQ(form.ChosenMask(), expected[3]);
  EXPECT_TRUE(Button(form, "DeleteMaskButton")->isEnabled());

  // A mask added outside the program appears the next time the browser opens.
  form.hide();
  // The file is written while the browser is hidden; showing it again lists the folders anew and
  // selects row 0.
  WriteMask(UserFolder() + "Later.bmp", qRgb(0, 0, 0));
  form.show();
  EXPECT_EQ(list->count(), 6);
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(MaskBrowser, GridSharesTheLeftoverWidthAmongTheGaps) {
  struct Case {
    int width, cell, gap;
  };
  // Each case fits floor(leftover / (columns + 1)). For example, 700 holds 5 cells of 118, which
  // is 590, leaving 110; 110 / 6 gives 18. Again, 300 holds 2 cells, leaving 64; 64 / 3 gives 21.
  // A width below one cell, or an exact fit, gives 0.
  const Case cases[] = {{600, 118, 1}, {700, 118, 18}, {590, 118, 0},
                        {117, 118, 0}, {236, 118, 0},  {300, 118, 21}};
  for (const Case& c : cases) EXPECT_EQ(ThumbnailGridGap(c.width, c.cell), c.gap) << c.width;
  MaskBrowserDialog form(ProgramFolder(), UserDataFolder(), &ui);
  form.show();
  ThumbnailList* list = form.MaskBrowser();
  // The scroll bar's width is taken off even when no bar is shown, so the gap is worked out from
  // the narrower client width.
  const int client =
      list->contentsRect().width() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(list->spacing(), ThumbnailGridGap(client, list->CellSize()));
  // The thumbnails sit in columns one gap apart, starting one gap from the left edge.
  const QRect first = list->visualItemRect(list->item(0));
  const QRect second = list->visualItemRect(list->item(1));
  EXPECT_EQ(first.left(), list->spacing());
  // QRect::right is inclusive, so the gap between the two thumbnails is left − right − 1.
  EXPECT_EQ(second.left() - first.right() - 1, list->spacing());
}

TEST_F(MaskBrowser, OkDoubleClickAndCancel) {
  MaskBrowserDialog form(ProgramFolder(), UserDataFolder(), &ui);
  form.show();
  QTest::mouseClick(form.MaskBrowser()->viewport(), Qt::LeftButton, {}, CentreOf(form, 1));
  // OK accepts with the clicked row's file as the choice.
  Button(form, "OkButton")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ChosenMask(), form.MaskBrowser()->FileAt(1));

  form.show();
  // With nothing selected, OK still accepts, but the choice is empty; callers must handle an empty
  // name.
  form.MaskBrowser()->clearSelection();
  Button(form, "OkButton")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ChosenMask(), QString());

  form.show();
  // A double-click accepts on its own, without OK, and takes the clicked row.
  QTest::mouseDClick(form.MaskBrowser()->viewport(), Qt::LeftButton, {}, CentreOf(form, 2));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ChosenMask(), form.MaskBrowser()->FileAt(2));

  form.show();
  Button(form, "CancelButton")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Button(form, "CancelButton")->text(), QString("Отмена"));
}

TEST_F(MaskBrowser, DeleteMovesTheMaskToTheTrash) {
  MaskBrowserDialog form(ProgramFolder(), UserDataFolder(), &ui);
  form.show();
  // Row 0 is the first shipped mask, so shipped files can be deleted too, not only user ones.
  const QString star = form.MaskBrowser()->FileAt(0);
  const QByteArray bytes = Bytes(star);
  Button(form, "DeleteMaskButton")->click();
  EXPECT_FALSE(QFileInfo::exists(star));
  // The deleted file's bytes must reappear under Trash/files in the data home, so the file is
  // moved, not erased. No question is asked first.
  EXPECT_EQ(Bytes(home.Path() + "/Trash/files/" + QFileInfo(star).fileName()), bytes);
  EXPECT_EQ(form.MaskBrowser()->count(), 4);
  EXPECT_EQ(form.MaskBrowser()->RowOf(star), -1);
  EXPECT_TRUE(ui.asked.isEmpty());

  // A mask that cannot be moved (gone behind the program's back) stays, with a message.
  QTest::mouseClick(form.MaskBrowser()->viewport(), Qt::LeftButton, {}, CentreOf(form, 1));
  // The file is removed behind the browser's back, so the move has to fail. The entry stays listed
  // and selected, and one message names the file.
  const QString gone = form.ChosenMask();
  ASSERT_TRUE(QFile::remove(gone));
  Button(form, "DeleteMaskButton")->click();
  EXPECT_EQ(form.MaskBrowser()->count(), 4);
  EXPECT_EQ(form.ChosenMask(), gone);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains(gone));
}

TEST_F(MaskBrowser, EditSavesANewMaskAndSelectsIt) {
  MaskBrowserDialog form(ProgramFolder(), UserDataFolder(), &ui);
  form.show();
  const QString heart = Shipped("Heart.png");
  const QByteArray original = Bytes(heart);
  QTest::mouseClick(form.MaskBrowser()->viewport(), Qt::LeftButton, {},
                    CentreOf(form, form.MaskBrowser()->RowOf(heart)));
  int runs = 0;
  // runEditor stands in for running the editor as a dialog; runs counts how often the browser
  // reaches it.
  form.runEditor = [&](MaskEditorDialog& editor) {
    ++runs;
    EXPECT_TRUE(editor.EditingMask());
    EXPECT_EQ(editor.Canvas().Width(), 40);  // an edited mask keeps its size
    // Inverting the grey (20, 20, 20) heart gives 255 − 20 = 235 in each channel, the colour
    // checked in the saved file.
    editor.onInvertClicked();
    editor.findChild<QAbstractButton*>("BitBtn2")->click();
    return editor.result();
  };
  Button(form, "EditMaskButton")->click();
  ASSERT_EQ(runs, 1);
  // UserMask0.bmp already exists in the user folder, so the new file takes the next number, 1. It
  // is added to the list, making six entries.
  const QString saved = UserFolder() + "UserMask1.bmp";
  EXPECT_EQ(form.ChosenMask(), saved);
  EXPECT_EQ(form.MaskBrowser()->count(), 6);
  EXPECT_EQ(Bytes(heart), original);  // the edited file is never overwritten
  EXPECT_EQ(QImage(saved).pixelColor(5, 5), QColor(235, 235, 235));

  // Cancel in the editor leaves the list as it was.
  form.runEditor = [&](MaskEditorDialog& editor) {
    ++runs;
    // A rejected editor saves nothing, so the choice and the count stay as they were.
    editor.reject();
    return editor.result();
  };
  Button(form, "EditMaskButton")->click();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(form.ChosenMask(), saved);
  EXPECT_EQ(form.MaskBrowser()->count(), 6);

  // A file that cannot be read as a picture is not opened.
  QFile broken(UserFolder() + "Broken.bmp");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("BM not a bitmap");
  broken.close();
  // Hiding and showing the browser relists the folders, so Broken.bmp appears and can be clicked.
  form.hide();
  form.show();
  QTest::mouseClick(form.MaskBrowser()->viewport(), Qt::LeftButton, {},
                    CentreOf(form, form.MaskBrowser()->RowOf(broken.fileName())));
  Button(form, "EditMaskButton")->click();
  // The count is still 2, so the editor was never run for an unreadable picture.
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace tessello
