/*
 * Opens targets through the desktop unless a replacement opener is set, and judges whether an
 * address is worth opening. The opener is a function-local static shared by OpenInShell and
 * SetShellOpener. An empty function makes OpenInShell fall back to the desktop.
 */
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
  // Gives false for an empty target, an invalid URL, or when the desktop starts nothing.
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace

bool OpenInShell(const QString& target) {
  // The replacement also receives empty targets, which the desktop path would refuse.
  if (Opener()) return Opener()(target);
  return OpenWithDesktop(target);
}

bool IsRealAddress(const QString& address) {
  const QUrl url = QUrl::fromUserInput(address.trimmed());
  if (address.trimmed().isEmpty() || !url.isValid()) return false;
  const QString host = url.host().toLower();
  // Without a host, only a mailto with an @ counts: "mailto:a@b" passes, "mailto:nobody" fails.
  if (host.isEmpty()) return url.scheme() == QLatin1String("mailto") && url.path().contains('@');
  static const char* const kReserved[] = {"example.org", "example.com", "example.net", "example",
                                          "invalid",     "test",        "localhost"};
  for (const char* reserved : kReserved) {
    const QString name = QString::fromLatin1(reserved);
    if (host == name || host.endsWith(u'.' + name)) return false;
  }
  return true;
}

void SetShellOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace tessello
