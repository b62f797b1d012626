#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/exception_form.h"
#include "gui/dialogs/progress_form.h"

namespace tessello {
namespace {

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

TEST(ProgressForm, EnterEscAndTheButtonAllPressStop) {
  TProgressForm f;
  int stops = 0;
  f.onStop = [&] { ++stops; };
  f.show();
  EXPECT_EQ(f.windowTitle(), "Создание коллажа...");
  EXPECT_EQ(f.ProgressBar1()->maximum(), 100);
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
  host.PumpMessages();
  EXPECT_TRUE(stop.StopRequested());
  EXPECT_FALSE(earlier.StopRequested()) << "Stop belongs to the operation shown";
  host.EndProgress();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(host.Progress(), nullptr);
}

TEST(ExceptionForm, HoldsTheReportText) {
  TExceptionForm f(nullptr);
  f.AppendLines({"A 1.36", "ClassName: X"});
  EXPECT_EQ(f.MessageMemo()->toPlainText(), "A 1.36\nClassName: X");
  EXPECT_EQ(f.size(), QSize(419, 326));
}

}  // namespace
}  // namespace tessello
