#pragma once
// What the core asks of a person, answered by the editor's windows: message boxes, the progress
// window with its Stop button, and letting window events run between items.

#include <QElapsedTimer>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "core/engine/ui_host.h"

namespace tessello {

class ProgressDialog;

class EditorUiHost : public UiHost {
 public:
  // mainWindow is disabled while a progress window is up; title gives the message-box caption.
  EditorUiHost(QWidget* mainWindow, std::function<QString()> title);
  ~EditorUiHost() override;

  MsgResult ShowMessageBox(const QString& text, int flags) override;
  void BeginProgress(const QString& caption, const StopToken& stop) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;
  void EndProgress() override;
  void PumpMessages() override;
  void LayerArrived(const QRectF& area) override;

  // Repaints a canvas area (canvas coordinates). Layers arriving during an operation are
  // gathered and handed here at most every kRepaintInterval ms, and once more when it ends, so
  // a build of thousands of photos repaints what changed a few times a second, not per photo.
  std::function<void(const QRectF&)> repaintCanvas;
  // Lets the window follow a canvas the operation replaced, before it shows any of it: called
  // when a progress window comes up and before each repaint.
  std::function<void()> followCanvas;
  static constexpr int kRepaintInterval = 100;

  ProgressDialog* Progress() const { return progress_; }
  // The window disabled while a progress window is up (for a host made before its window).
  void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

 private:
  QWidget* main_;
  std::function<QString()> title_;
  QPointer<ProgressDialog> progress_;
  QRectF damaged_;
  QElapsedTimer sinceRepaint_;

  void FlushRepaint();
};

}  // namespace tessello
