#include "core/engine/failure_notices.h"

#include "core/engine/ui_host.h"
#include "core/locale/messages.h"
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

}  // namespace tessello
