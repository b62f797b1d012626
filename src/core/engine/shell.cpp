#include "core/engine/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessello {

bool OpenInShell(const QString& target) {
  if (target.isEmpty()) return false;
  // A path that exists is a document; anything else is taken as an address.
  const QUrl url = QFileInfo::exists(target)
                       ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                       : QUrl::fromUserInput(target);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace tessello
