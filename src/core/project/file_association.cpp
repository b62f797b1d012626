#include "core/project/file_association.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "core/language/language.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "core/support/atomic_file.h"

namespace tessello {

namespace {

// Nothing we write or copy comes near this; a larger file is not ours and is not read whole.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// A desktop-file string value: one line, backslashes escaped.
QString DesktopValue(const QString& text) {
  QString v = text;
  v.replace(u'\\', QStringLiteral("\\\\"));
  v.replace(u'\n', QStringLiteral("\\n"));
  v.replace(u'\r', QStringLiteral("\\r"));
  v.replace(u'\t', QStringLiteral("\\t"));
  return v;
}

// A program path as one argument of an Exec line. A path holding a character the Exec syntax
// reserves is quoted, with the characters special inside the quotes escaped; a plain path stays
// bare, as simple launchers (xdg-open without a desktop) take the first word as it stands. A per
// cent sign is doubled so it is not read as a field code. The line is then a string value like
// any other.
QString ExecArgument(const QString& path) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`()");
  const bool quote =
      std::any_of(path.begin(), path.end(), [](QChar c) { return reserved.contains(c); });
  QString arg = quote ? QStringLiteral("\"") : QString();
  for (QChar c : path) {
    if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) arg += u'\\';
    if (c == u'%') arg += u'%';
    arg += c;
  }
  if (quote) arg += u'"';
  return DesktopValue(arg);
}

std::optional<QByteArray> ReadSmallFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize) return std::nullopt;
  QByteArray bytes = f.read(kMaxFileSize + 1);
  if (bytes.size() > kMaxFileSize) return std::nullopt;
  return bytes;
}

Status WriteIfChanged(const QString& path, const QByteArray& bytes, bool* changed) {
  if (ReadSmallFile(path) == bytes) return {};
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder))
    return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_CREATE_FOLDER").arg(folder));
  if (Status written = WriteFileAtomically(path, bytes); !written.ok()) return written;
  *changed = true;
  return {};
}

// Starts a tool on its own, its output dropped; a tool that is not installed is skipped.
void RunTool(const QString& tool, const QStringList& args) {
  const QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return;
  QProcess process;
  process.setProgram(exe);
  process.setArguments(args);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.startDetached();
}

// One file of the association: where it goes and what it holds (nothing: leave it alone).
struct AssociationFile {
  const char* path;
  std::optional<QByteArray> bytes;
  bool changed = false;
};

// The installation's own data root when the program runs from a system-wide installation: one of
// the data folders the desktop reads for every user. Empty otherwise.
QString SystemDataRoot(const QString& userRoot) {
  const QString installed = InstallationDataRoot();
  if (installed.isEmpty()) return QString();
  const QString root = QDir::cleanPath(installed);
  if (root == QDir::cleanPath(userRoot)) return QString();
  const QStringList shared = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  const bool systemWide = std::any_of(shared.begin(), shared.end(), [&](const QString& dir) {
    return QDir::cleanPath(dir) == root;
  });
  return systemWide ? root : QString();
}

}  // namespace

AssociationInfo ProgramAssociation() {
  // The table of the run may not have been loaded yet; the texts come from the language file.
  MessageTable texts;
  LoadMessageTable(texts, LanguageFile());
  AssociationInfo info;
  info.programPath = QCoreApplication::applicationFilePath();
  info.programFolder = ProgramFolder();
  info.appName = texts.Text(QStringLiteral("CAPTION_MAIN"));
  info.typeText = texts.Text(QStringLiteral("CAPTION_TSLO"));
  return info;
}

QString DesktopEntryText(const AssociationInfo& info) {
  QString t;
  t += QLatin1String("[Desktop Entry]\n");
  t += QLatin1String("Type=Application\n");
  t += QLatin1String("Version=1.4\n");
  t += QLatin1String("Name=") + DesktopValue(info.appName) + u'\n';
  t += QLatin1String("TryExec=") + DesktopValue(info.programPath) + u'\n';
  t += QLatin1String("Exec=") + ExecArgument(info.programPath) + QLatin1String(" %f\n");
  t += QLatin1String("Icon=tessello\n");
  t += QLatin1String("MimeType=") + QLatin1String(kProjectMimeType) + QLatin1String(";\n");
  t += QLatin1String("Terminal=false\n");
  t += QLatin1String("Categories=Graphics;2DGraphics;RasterGraphics;Photography;\n");
  t += QLatin1String("Keywords=collage;photo;picture;layout;\n");
  t += QString::fromUtf8("Keywords[ru]=коллаж;фото;фотография;макет;\n");
  return t;
}

QString MimePackageText(const AssociationInfo& info) {
  // A project is INI text that begins with its "[Collage]" section (perhaps after a byte-order
  // mark), so a renamed project is still known; as text, an editor may open it too.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>%2</comment>\n"
             "    <sub-class-of type=\"text/plain\"/>\n"
             "    <icon name=\"application-x-tessello-project\"/>\n"
             "    <glob pattern=\"*.tslo\"/>\n"
             "    <magic priority=\"50\">\n"
             "      <match type=\"string\" offset=\"0:3\" value=\"[Collage]\"/>\n"
             "    </magic>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(QLatin1String(kProjectMimeType), info.typeText.toHtmlEscaped());
}

Status WriteFileAssociation(const QString& dataRoot, const AssociationInfo& info, bool runTools,
                            bool* changed) {
  const QDir root(dataRoot);
  AssociationFile files[] = {
      {kDesktopEntryFile, DesktopEntryText(info).toUtf8()},
      {kMimePackageFile, MimePackageText(info).toUtf8()},
      {kAppIconFile, ReadSmallFile(info.programFolder + QStringLiteral("tessello.svg"))},
      {kDocIconFile, ReadSmallFile(info.programFolder + QStringLiteral("doc.svg"))},
  };
  Status written;
  for (AssociationFile& f : files) {
    if (written.ok() && f.bytes)
      written = WriteIfChanged(root.filePath(f.path), *f.bytes, &f.changed);
  }
  const auto [desktop, mime, appIcon, docIcon] = files;
  if (changed) *changed = desktop.changed || mime.changed || appIcon.changed || docIcon.changed;
  if (runTools) {
    if (desktop.changed)
      RunTool(QStringLiteral("update-desktop-database"), {root.filePath("applications")});
    if (mime.changed) RunTool(QStringLiteral("update-mime-database"), {root.filePath("mime")});
    // A cache is refreshed, never started: a new one would hide icons installed later.
    const QString hicolor = root.filePath("icons/hicolor");
    if ((appIcon.changed || docIcon.changed) &&
        QFileInfo::exists(hicolor + QStringLiteral("/icon-theme.cache")))
      RunTool(QStringLiteral("gtk-update-icon-cache"), {"-q", "-t", "-f", hicolor});
  }
  return written;
}

Status RegisterFileAssociation(const AssociationInfo& info) {
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  Status result = user.isEmpty() ? Fail(ErrorKind::NotFound, MessageText("ERR_NO_USER_DATA_FOLDER"))
                                 : WriteFileAssociation(user, info, true);
  // The installation wrote the same files with the same code, so a program started with the
  // rights to write there finds them as they should be and leaves them alone.
  const QString system = SystemDataRoot(user);
  if (!system.isEmpty() && QFileInfo(system).isWritable()) {
    Status atSystem = WriteFileAssociation(system, info, true);
    if (result.ok()) result = std::move(atSystem);
  }
  return result;
}

}  // namespace tessello
