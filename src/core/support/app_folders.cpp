#include "core/support/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include "core/locale/messages.h"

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
  // Before the application object exists (the language is opened first) the system says where
  // the program file is.
  if (!QCoreApplication::instance())
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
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

namespace {
// The real path of an existing file or folder; for one not there yet, the real path of the
// nearest existing folder above it with the rest of the path appended.
QString ResolvedPath(const QString& path) {
  QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  QStringList tail;
  while (!info.exists()) {
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath()) return info.absoluteFilePath();
    tail.prepend(info.fileName());
    info = QFileInfo(parent);
  }
  QString real = info.canonicalFilePath();
  for (const QString& part : tail) real += u'/' + part;
  return real;
}
}  // namespace

bool IsInFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty() || path.isEmpty()) return false;
  const QString real = QFileInfo(folder).canonicalFilePath();
  if (real.isEmpty()) return false;
  const QString resolved = ResolvedPath(path);
  return resolved == real || resolved.startsWith(WithSlash(real));
}

bool IsInProgramFolder(const QString& path) { return IsInFolder(path, ProgramFolder()); }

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

Result<QString> CreateFolderLevels(const QString& base, const QString& sub) {
  QString path = WithSlash(base);
  for (const QString& part : sub.split(u'/', Qt::SkipEmptyParts)) {
    path += part + u'/';
    const QFileInfo info(path);
    if (info.isDir()) continue;
    if (info.exists())
      return Fail(ErrorKind::Invalid, MessageText("ERR_FOLDER_NAME_TAKEN").arg(path));
    if (!QDir().mkdir(path)) {
      const QFileInfo parent(info.absolutePath());
      return Fail(parent.isWritable() ? ErrorKind::IoError : ErrorKind::NoPermission,
                  MessageText("ERR_CANNOT_CREATE_FOLDER").arg(path));
    }
  }
  return path;
}

Result<QString> EnsureUserDataFolder(const QString& sub) {
  const QString appData = GetSpecialFolder(kCsidlAppData);
  if (appData.isEmpty()) return Fail(ErrorKind::NotFound, MessageText("ERR_NO_APP_DATA_FOLDER"));
  return CreateFolderLevels(appData, QStringLiteral("Varnholt Labs/Tessello/") + sub);
}

}  // namespace tessello
