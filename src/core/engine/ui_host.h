#pragma once
// What the core needs from a person goes through these two interfaces: the windows implement
// them, the command line answers without asking, and tests script them.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/support/message_flags.h"
#include "core/support/stop_token.h"

namespace tessello {

// The answer of a message box.
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class UiHost {
 public:
  virtual ~UiHost() = default;
  virtual MsgResult ShowMessageBox(const QString& text, int flags) = 0;
  // Shows the progress window of one operation; its Stop button raises that operation's token.
  virtual void BeginProgress(const QString& caption, const StopToken& stop) = 0;
  virtual void SetProgressMax(int max) = 0;
  virtual void SetProgress(int position) = 0;
  virtual void EndProgress() = 0;
  // Lets pending window events run (the Stop button among them).
  virtual void PumpMessages() = 0;
  // A layer of the canvas appeared or got its pixels while an operation runs (canvas
  // coordinates): a window shows that area at its next pump, a headless host ignores it.
  virtual void LayerArrived(const QRectF& area) { (void)area; }
};

// Nobody to ask: for programs and checks that run an operation unattended. Every question gets
// the one answer given, the texts asked are kept, progress and repaints go nowhere.
class SilentUiHost : public UiHost {
 public:
  explicit SilentUiHost(MsgResult answer = MsgResult::Ok) : answer_(answer) {}
  QStringList messages;
  MsgResult ShowMessageBox(const QString& text, int) override {
    messages << text;
    return answer_;
  }
  void BeginProgress(const QString&, const StopToken&) override {}
  void SetProgressMax(int) override {}
  void SetProgress(int) override {}
  void EndProgress() override {}
  void PumpMessages() override {}

 private:
  MsgResult answer_;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                               bool multiple) = 0;
  virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                          const QString& suggested) = 0;
  virtual std::optional<QString> Folder(const QString& title, const QString& start) = 0;
  virtual std::optional<QColor> Color(const QColor& initial) = 0;
};

}  // namespace tessello
