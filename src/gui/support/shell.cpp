/*
 * Opens a target with the desktop's own programs, unless a replacement opener has been set. In
 * that case every target goes to the replacement instead.
 */
#include "gui/support/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessello {

namespace {
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}
}  // namespace

bool OpenInShell(const QString& target) {
  // A set opener replaces the desktop call entirely, and its result is returned as it is.
  if (Opener()) return Opener()(target);
  // Anything containing "://" is taken as an address. Any other text is a path, made absolute
  // against the current working directory and turned into a file URL.
  const QUrl url = target.contains("://")
                       ? QUrl(target)
                       : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
  return QDesktopServices::openUrl(url);
}

void SetShellOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace tessello
