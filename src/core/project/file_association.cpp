#include "core/project/file_association.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "core/support/atomic_file.h"

namespace tessello {

namespace {

// A program path as one argument of an Exec line: quoted, with the characters that are special
// inside the quotes escaped, then the backslashes doubled once more for the desktop-file string.
QString QuotedExecArgument(const QString& path) {
  QString quoted = QStringLiteral("\"");
  for (QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted += u'"';
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  return quoted;
}

// A value of a desktop-file key: one line, backslashes escaped.
QString DesktopValue(const QString& text) {
  QString v = text;
  v.replace(u'\\', QStringLiteral("\\\\"));
  v.replace(u'\n', QStringLiteral("\\n"));
  v.replace(u'\r', QStringLiteral("\\r"));
  return v;
}

bool WriteIfChanged(const QString& path, const QByteArray& bytes, bool* changed, QString* error) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
  existing.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    if (error)
      *error = QStringLiteral("%1: cannot create the folder").arg(QFileInfo(path).absolutePath());
    return false;
  }
  if (const Status written = WriteFileAtomically(path, bytes); !written.ok()) {
    if (error) *error = written.text();
    return false;
  }
  *changed = true;
  return true;
}

void RunTool(const char* tool, const QString& folder) {
  const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (!exe.isEmpty()) QProcess::startDetached(exe, {folder});
}

}  // namespace

QString DesktopEntryText(const AssociationInfo& info) {
  QString t;
  t += QLatin1String("[Desktop Entry]\n");
  t += QLatin1String("Type=Application\n");
  t += QLatin1String("Name=") + DesktopValue(info.appName) + u'\n';
  t += QLatin1String("Comment=") + DesktopValue(info.typeText) + u'\n';
  t += QLatin1String("Exec=") + QuotedExecArgument(info.programPath) + QLatin1String(" %f\n");
  t += QLatin1String("Icon=") + DesktopValue(info.programFolder + QLatin1String("doc.ico")) + u'\n';
  t += QLatin1String("MimeType=") + QLatin1String(kProjectMimeType) + QLatin1String(";\n");
  t += QLatin1String("Terminal=false\n");
  t += QLatin1String("Categories=Graphics;2DGraphics;RasterGraphics;\n");
  return t;
}

QString MimePackageText(const AssociationInfo& info) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>%2</comment>\n"
             "    <glob pattern=\"*.tslo\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(QLatin1String(kProjectMimeType), info.typeText.toHtmlEscaped());
}

bool WriteFileAssociation(const QString& dataRoot, const AssociationInfo& info, bool runTools,
                          QString* error) {
  const QDir root(dataRoot);
  bool desktopChanged = false, mimeChanged = false;
  if (!WriteIfChanged(root.filePath("applications/tessello.desktop"),
                      DesktopEntryText(info).toUtf8(), &desktopChanged, error))
    return false;
  if (!WriteIfChanged(root.filePath("mime/packages/tessello.xml"), MimePackageText(info).toUtf8(),
                      &mimeChanged, error))
    return false;
  if (runTools) {
    if (desktopChanged) RunTool("update-desktop-database", root.filePath("applications"));
    if (mimeChanged) RunTool("update-mime-database", root.filePath("mime"));
  }
  return true;
}

bool RegisterFileAssociation(const AssociationInfo& info) {
  bool ok = true;
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (user.isEmpty() || !WriteFileAssociation(user, info, true)) ok = false;
  if (!WriteFileAssociation(QStringLiteral("/usr/local/share"), info, true)) ok = false;
  return ok;
}

}  // namespace tessello
