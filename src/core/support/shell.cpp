#include "core/support/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessello {

namespace {

std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}

bool OpenWithDesktop(const QString& target) {
  if (target.isEmpty()) return false;
  // A path that exists is a document; anything else is taken as an address.
  const QUrl url = QFileInfo::exists(target)
                       ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                       : QUrl::fromUserInput(target);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace

bool OpenInShell(const QString& target) {
  if (Opener()) return Opener()(target);
  return OpenWithDesktop(target);
}

void SetShellOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace tessello
