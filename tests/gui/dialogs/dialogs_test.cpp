/*
 * Tests the dialog layer. ProgressDialog has its stop keys, and EditorUiHost runs a progress
 * window that disables the main window and sends stop only to the newest token. The host also
 * throttles repaints for arriving layers and flushes the rest at the end. The file tests cover
 * ErrorReportDialog's text, the suffix the save dialog adds, the suggested name and the start
 * folder. The file-dialog tests drive the real QFileDialog from zero-delay timers, which fire
 * inside the dialog's own modal loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/error_report_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/dialogs/qt_file_dialogs.h"

namespace tessello {
namespace {

// Press and release go straight to the widget through sendEvent, with no keyboard focus needed.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

TEST(ProgressForm, EnterEscAndTheButtonAllPressStop) {
  ProgressDialog f;
  int stops = 0;
  f.onStop = [&] { ++stops; };
  f.show();
  EXPECT_EQ(f.windowTitle(), "Создание коллажа...");
  EXPECT_EQ(f.ProgressBar1()->maximum(), 100);
  // The button, Esc and Return each count one stop.
  f.StopButton()->click();
  Key(&f, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible()) << "Esc stops, it does not close the window";
  Key(&f, Qt::Key_Return);
  EXPECT_EQ(stops, 3);
}

TEST(EditorUiHost, ProgressDisablesMainWindowButLeavesStopWorking) {
  QMainWindow main;
  main.show();
  EditorUiHost host(&main, [] { return QString("T"); });
  // A second BeginProgress while the first is open: a stop request should reach only the second
  // token.
  const StopToken earlier, stop;
  host.BeginProgress("Создание коллажа...", earlier);
  host.BeginProgress("Создание коллажа...", stop);
  EXPECT_FALSE(main.isEnabled());
  ASSERT_NE(host.Progress(), nullptr);
  EXPECT_TRUE(host.Progress()->StopButton()->isEnabled());
  host.SetProgressMax(400);
  host.SetProgress(17);
  EXPECT_EQ(host.Progress()->ProgressBar1()->maximum(), 400);
  EXPECT_EQ(host.Progress()->ProgressBar1()->value(), 17);
  Key(host.Progress(), Qt::Key_Escape);
  // The host's events are pumped before the token is read.
  host.PumpMessages();
  EXPECT_TRUE(stop.StopRequested());
  EXPECT_FALSE(earlier.StopRequested()) << "Stop belongs to the operation shown";
  host.EndProgress();
  EXPECT_TRUE(main.isEnabled());
  // EndProgress enables the main window again and drops the progress dialog.
  EXPECT_EQ(host.Progress(), nullptr);
}

// Layers arriving during an operation repaint their areas together, at most once an interval,
// and whatever is left when the operation ends.
TEST(EditorUiHost, ArrivingLayersRepaintTogetherAtABoundedRate) {
  QMainWindow main;
  EditorUiHost host(&main, [] { return QString("T"); });
  QList<QRectF> repainted;
  host.repaintCanvas = [&](const QRectF& r) { repainted << r; };
  host.BeginProgress("Загрузка проекта...", StopToken());
  // The first arrival is repainted on the first pump.
  host.LayerArrived(QRectF(0, 0, 10, 10));
  host.PumpMessages();
  ASSERT_EQ(repainted.size(), 1);
  QElapsedTimer t;
  t.start();
  // Fifty more 10-wide areas at x = 10 * i; the last one ends at 510.
  for (int i = 1; i <= 50; ++i) {
    host.LayerArrived(QRectF(10 * i, 0, 10, 10));
    host.PumpMessages();
  }
  // Fifty pumps in far less than the interval: nothing more yet, unless the machine stalled.
  EXPECT_LE(repainted.size(), 1 + int(t.elapsed() / EditorUiHost::kRepaintInterval) + 1);
  host.EndProgress();
  ASSERT_GE(repainted.size(), 2);
  // The last area's right edge is 10 * 50 + 10 = 510.
  EXPECT_EQ(repainted.back().right(), 510);  // the last layer's area went out with the end
  // The count is taken after one pump, and a second pump with nothing new must not change it.
  host.PumpMessages();
  const int after = int(repainted.size());
  host.PumpMessages();
  EXPECT_EQ(repainted.size(), after) << "nothing arrived, nothing repainted";
}

TEST(ExceptionForm, HoldsTheReportText) {
  ErrorReportDialog f(nullptr);
  // The lines are joined with a newline in the memo.
  f.AppendLines({"A 1.36", "ClassName: X"});
  EXPECT_EQ(f.MessageMemo()->toPlainText(), "A 1.36\nClassName: X");
  EXPECT_EQ(f.size(), QSize(419, 326));
}

// The save dialog gives a name typed without extension the extension of the file type chosen.
TEST(FileDialogs, SaveDialogFollowsTheChosenFileType) {
  // The suffix is the first pattern's extension. A filter made only of *.* gives none.
  EXPECT_EQ(DefaultSuffixOf("Файлы JPEG (*.jpg *.jpeg)"), "jpg");
  EXPECT_EQ(DefaultSuffixOf("Файлы TIFF (*.tif *.tiff)"), "tif");
  EXPECT_EQ(DefaultSuffixOf("Все файлы (*.*)"), "");

  QTemporaryDir dir;
  QWidget owner;
  const QString project = dir.filePath("holiday.tslo");
  QtFileDialogs dialogs(&owner, [&] { return project; });
  // The callback finds the open QFileDialog among the top-level widgets, by the child object names
  // of Qt's widget-based file dialog.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog) continue;
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_TRUE(types && name);
      // Index 1 is "Файлы PNG", from the filter's name|pattern pairs.
      types->setCurrentIndex(1);
      // As a person choosing "Файлы PNG" in the list.
      emit types->activated(1);
      emit types->textActivated(types->currentText());
      name->setText("collage");
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
  // Filters are name|pattern pairs, with ; between the patterns of one type.
  const auto chosen = dialogs.SaveFile("Сохранить", "Файлы JPEG|*.jpg;*.jpeg|Файлы PNG|*.png",
                                       dir.filePath("Проект1"));
  ASSERT_TRUE(chosen.has_value());
  // The typed "collage" gets .png, the extension of the chosen type.
  EXPECT_EQ(chosen->toStdString(), dir.filePath("collage.png").toStdString());

  // A bare suggested name is offered in the project's folder.
  QString offered;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog) continue;
      offered = dialog->directory().filePath(dialog->findChild<QLineEdit*>("fileNameEdit")->text());
      dialog->reject();
    }
  });
  // A bare "Проект1" is placed in the project's folder, and rejecting the dialog gives no value.
  EXPECT_FALSE(dialogs.SaveFile("Сохранить", "Файлы PNG|*.png", "Проект1").has_value());
  EXPECT_EQ(offered, dir.filePath("Проект1"));
}

// The dialogs open where the user's files are: beside the project, else in Pictures, else at
// home; a folder that went away is passed over.
TEST(FileDialogs, OpenInTheProjectsFolderElsePicturesElseHome) {
  QTemporaryDir dir;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  ASSERT_FALSE(pictures.isEmpty());
  // Pictures is removed to show the fallback to home, then made again to show that it comes before
  // home.
  QDir(pictures).removeRecursively();
  EXPECT_EQ(DialogStartFolder(""), QDir::homePath());
  // A project whose folder does not exist counts as no project.
  EXPECT_EQ(DialogStartFolder(dir.filePath("gone/x.tslo")), QDir::homePath());
  ASSERT_TRUE(QDir().mkpath(pictures));
  const struct {
    QString project, folder;
  } cases[] = {{"", pictures},
               {dir.filePath("gone/x.tslo"), pictures},
               {dir.filePath("x.tslo"), dir.path()}};
  for (const auto& c : cases)
    EXPECT_EQ(DialogStartFolder(c.project), c.folder) << c.project.toStdString();
  QDir(pictures).removeRecursively();
}

}  // namespace
}  // namespace tessello
