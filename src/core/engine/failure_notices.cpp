#include "core/engine/failure_notices.h"

#include <QFileInfo>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/locale/messages.h"
#include "core/support/atomic_file.h"
#include "core/support/message_flags.h"

namespace tessello {

namespace {

FailureNotice Notice(const char* key, const char* separator, const Status& failure, int flags) {
  return {MessageText(key) + QLatin1String(separator) + failure.text(), flags};
}

}  // namespace

void ShowNotice(UiHost& ui, const FailureNotice& notice) {
  (void)ui.ShowMessageBox(notice.text, notice.flags);
}

Result<bool> ConfirmReplace(UiHost& ui, const QString& path) {
  // A file the writer would refuse is never offered for replacing: the answer could only be
  // followed by the refusal.
  if (Status refused = RefusedTarget(path); !refused.ok()) return refused;
  if (!QFileInfo::exists(path)) return true;
  return ui.ShowMessageBox(MessageText("MSG_REPLACE_FILE").arg(QFileInfo(path).absoluteFilePath()),
                           mb::YesNo | mb::IconQuestion) == MsgResult::Yes;
}

FailureNotice BuildFailureNotice(const Status& failure) {
  return Notice("MSG_ERR_DOCOLLAGE", ": ", failure, mb::Ok | mb::IconInformation);
}

FailureNotice LayersReadNotice(const Status& failure) {
  return Notice("MSG_ERR_DOCOLLAGE", ": ", failure, mb::Ok | mb::IconError);
}

FailureNotice SaveFailureNotice(const Status& failure) {
  return Notice("MSG_ERR_SAVECOLLAGE", ": ", failure, mb::Ok | mb::IconError);
}

FailureNotice ExportFailureNotice(const Status& failure) {
  return Notice("MSG_NOT_SAVE_IMAGE", "\r\n", failure, mb::Ok | mb::IconError);
}

FailureNotice PhotoLoadNotice(const Status& failure) {
  return Notice("MSG_ERR_DOCOLLAGE", ":\n", failure, mb::Ok | mb::IconError);
}

FailureNotice SkippedPhotosNotice(const std::vector<SkippedPhoto>& skipped) {
  if (skipped.empty()) return {};
  // The box stays on the screen; the photo list marks every one of them all the same.
  constexpr size_t kListed = 12;
  QString text = MessageText("MSG_PHOTOS_SKIPPED");
  for (size_t i = 0; i < skipped.size() && i < kListed; ++i) {
    const SkippedPhoto& photo = skipped[i];
    text += QStringLiteral("\n\n") + photo.file;
    // A reason that names the file already is not made to name it twice.
    QString reason = photo.reason;
    if (reason.startsWith(photo.file)) reason = reason.mid(photo.file.size()).trimmed();
    if (reason.startsWith(QLatin1Char(':'))) reason = reason.mid(1).trimmed();
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
  }
  if (skipped.size() > kListed) text += QStringLiteral("\n\n... (%1)").arg(skipped.size());
  return {text, mb::Ok | mb::IconWarning};
}

}  // namespace tessello
