#pragma once
// What the core asks of a person, answered by the editor's windows: message boxes, the progress
// window with its Stop button, and letting window events run between items.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/engine/ui_host.h"

namespace tessello {

class TProgressForm;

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

  TProgressForm* Progress() const { return progress_; }
  // The window disabled while a progress window is up (for a host made before its window).
  void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

 private:
  QWidget* main_;
  std::function<QString()> title_;
  QPointer<TProgressForm> progress_;
};

}  // namespace tessello
