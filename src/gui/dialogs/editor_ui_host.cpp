/*
 * Answers the core's UiHost calls with Qt windows. Message-box flags are split into a button
 * nibble (low four bits) and an icon nibble (next four). A progress window lives from
 * BeginProgress to EndProgress and disables the main window meanwhile. Canvas repaints are
 * throttled: LayerArrived gathers damaged areas, PumpMessages flushes them at most every
 * kRepaintInterval ms, and EndProgress flushes what is left.
 */
#include "gui/dialogs/editor_ui_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>

#include "gui/dialogs/progress_dialog.h"
#include "gui/support/texts.h"

namespace tessello {

EditorUiHost::EditorUiHost(QWidget* mainWindow, std::function<QString()> title)
    : main_(mainWindow), title_(std::move(title)) {}

// progress_ is a QPointer, so it is null once the window is gone and deleting it is then a no-op.
EditorUiHost::~EditorUiHost() { delete progress_.data(); }

MsgResult EditorUiHost::ShowMessageBox(const QString& text, int flags) {
  QMessageBox box;
  // The active window owns the box, unless that is the main window.
  QWidget* active = QApplication::activeWindow();
  if (active && active != main_) {
    box.setParent(active, Qt::Dialog);
  } else if (main_) {
    box.setParent(main_, Qt::Dialog);
  }
  box.setWindowTitle(title_ ? title_() : QString());
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  // Only the icon bits are compared; an unknown value leaves the box without an icon.
  switch (flags & 0xF0) {
    case mb::IconError:
      box.setIcon(QMessageBox::Critical);
      break;
    case mb::IconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case mb::IconWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case mb::IconInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // An unrecognised button value falls back to a single OK button.
  switch (flags & 0x0F) {
    case mb::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case mb::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case mb::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  const int r = box.exec();
  switch (r) {
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    case QMessageBox::Cancel:
      return MsgResult::Cancel;
    case QMessageBox::Ok:
      return MsgResult::Ok;
    // For example, a YesNo box closed by its frame answers No, and an OkCancel box answers Cancel.
    default:
      // Closing the box by its frame counts as its escape button.
      return (flags & 0x0F) == mb::YesNo ? MsgResult::No
             : (flags & 0x0F) == mb::Ok  ? MsgResult::Ok
                                         : MsgResult::Cancel;
  }
}

void EditorUiHost::BeginProgress(const QString& caption, const StopToken& stop) {
  if (followCanvas) followCanvas();
  // A progress window left over from an unfinished operation is deleted before the new one is
  // made.
  delete progress_.data();
  // A window of its own, so that disabling the main window leaves Stop pressable.
  progress_ = new ProgressDialog(nullptr);
  if (!caption.isEmpty()) progress_->setWindowTitle(caption);
  // Stop belongs to the operation this window shows.
  progress_->onStop = [stop] { stop.Stop(); };
  if (main_) {
    const QRect g = main_->frameGeometry();
    // Centres over the main window's frame: a frame at x 100 and 800 wide with a 300 wide window
    // gives x = 100 + 250 = 350.
    progress_->move(g.left() + (g.width() - progress_->width()) / 2,
                    g.top() + (g.height() - progress_->height()) / 2);
    main_->setEnabled(false);
  }
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
  // Lets the new window paint before the operation takes over the thread.
  QCoreApplication::processEvents();
}

void EditorUiHost::SetProgressMax(int max) {
  // Progress calls made while no progress window is up are ignored.
  if (progress_) progress_->ProgressBar1()->setMaximum(max);
}

void EditorUiHost::SetProgress(int position) {
  if (progress_) progress_->ProgressBar1()->setValue(position);
}

void EditorUiHost::EndProgress() {
  // Repaints the remaining damage while the main window is still disabled.
  FlushRepaint();
  if (main_) main_->setEnabled(true);
  if (progress_) {
    progress_->hide();
    delete progress_.data();
  }
  // The keyboard goes back to the main window, so its shortcuts work again at once (without a
  // window manager nobody else hands it back).
  if (main_ && main_->isVisible()) main_->activateWindow();
}

void EditorUiHost::PumpMessages() {
  // Flushes only when damage is pending and either no flush has happened yet or 100 ms have
  // passed: after a flush at 0 ms, layers at 30 and 60 ms wait, a pump at 90 ms skips, and one at
  // 105 ms repaints both.
  if (!damaged_.isEmpty() &&
      (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintInterval))
    FlushRepaint();
  QCoreApplication::processEvents();
}

// A null rectangle unites as nothing, so the first area becomes the damage as it is.
void EditorUiHost::LayerArrived(const QRectF& area) { damaged_ |= area; }

// Clears the damage and restarts the timer even when nothing was repainted, so the next interval
// counts from this flush.
void EditorUiHost::FlushRepaint() {
  if (followCanvas) followCanvas();
  if (repaintCanvas && !damaged_.isEmpty()) repaintCanvas(damaged_);
  damaged_ = QRectF();
  sinceRepaint_.start();
}

}  // namespace tessello
