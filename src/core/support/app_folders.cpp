#include "core/support/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Where an installation keeps the shipped content, seen from the folder of the executable; the
// build sets it from its install folders.
#ifndef TESSELLO_SHIPPED_CONTENT
#define TESSELLO_SHIPPED_CONTENT "../share/tessello"
#endif

namespace tessello {

namespace {
QString WithSlash(QString path) {
  if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
  return path;
}

QString ExecutableFolder() {
  if (!QCoreApplication::instance()) return QString();
  return QCoreApplication::applicationDirPath();
}
}  // namespace

QString ShippedContentFolder(const QString& executableFolder) {
  if (executableFolder.isEmpty()) return QString();
  const QString installed =
      QDir::cleanPath(executableFolder + u'/' + QLatin1String(TESSELLO_SHIPPED_CONTENT));
  return WithSlash(QFileInfo(installed).isDir() ? installed : executableFolder);
}

QString ProgramFolder() { return ShippedContentFolder(ExecutableFolder()); }

QString InstallationDataRoot() {
  const QString exe = ExecutableFolder();
  const QString content = ShippedContentFolder(exe);
  if (content.isEmpty() || content == WithSlash(exe)) return QString();
  return WithSlash(QDir::cleanPath(content + QStringLiteral("..")));
}

QString GetSpecialFolder(int csidl) {
  QStandardPaths::StandardLocation location;
  switch (csidl) {
    case kCsidlAppData:
      location = QStandardPaths::GenericDataLocation;
      break;
    case kCsidlPersonal:
      location = QStandardPaths::DocumentsLocation;
      break;
    case kCsidlMyPictures:
      location = QStandardPaths::PicturesLocation;
      break;
    default:
      return QString();
  }
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) return QString();
  // Like the shell, make the folder when it is not there yet.
  if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) return QString();
  return WithSlash(path);
}

QString UserDataFolder() {
  const QString appData = GetSpecialFolder(kCsidlAppData);
  if (appData.isEmpty()) return QString();
  return appData + QStringLiteral("Varnholt Labs/Tessello/");
}

QString CreateFolderLevels(const QString& base, const QString& sub, QString* error) {
  QString path = WithSlash(base);
  for (const QString& part : sub.split(u'/', Qt::SkipEmptyParts)) {
    path += part + u'/';
    const QFileInfo info(path);
    if (info.isDir()) continue;
    if (info.exists() || !QDir().mkdir(path)) {
      if (error) *error = QStringLiteral("%1: cannot create the folder").arg(path);
      return QString();
    }
  }
  return path;
}

QString EnsureUserDataFolder(const QString& sub, QString* error) {
  const QString appData = GetSpecialFolder(kCsidlAppData);
  if (appData.isEmpty()) {
    if (error) *error = QStringLiteral("No application data folder");
    return QString();
  }
  return CreateFolderLevels(appData, QStringLiteral("Varnholt Labs/Tessello/") + sub, error);
}

}  // namespace tessello
