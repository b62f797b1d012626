#include "core/project/file_association.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/imageio/picture_format.h"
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

// Starts a tool on its own, its output dropped; a tool that is not installed is skipped. With
// wait, the caller goes on only after it has finished (or after half a minute).
void RunTool(const QString& tool, const QStringList& args, bool wait = false) {
  const QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return;
  QProcess process;
  process.setProgram(exe);
  process.setArguments(args);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!wait) {
    process.startDetached();
    return;
  }
  process.start();
  if (process.waitForStarted()) process.waitForFinished(30000);
}

// One file of the association: where it goes and what it holds (nothing: leave it alone).
struct AssociationFile {
  const char* path;
  std::optional<QByteArray> bytes;
  bool changed = false;
};

// The launcher texts of one language file (null: the built-in Russian), each empty when the file
// does not have it; with fallback, the built-in texts fill the gaps.
DesktopTexts TextsOf(const IniFile* file, bool fallback) {
  MessageTable table;
  table.Load(nullptr);
  const auto read = [&](const char* key) {
    const QString builtIn = fallback || !file ? table.Text(QLatin1String(key)) : QString();
    return ReadLangString(file, QStringLiteral("Desktop"), QLatin1String(key), builtIn);
  };
  DesktopTexts t;
  const QString builtInName =
      fallback || !file ? table.Text(QStringLiteral("CAPTION_MAIN")) : QString();
  t.name = TranslatedText(file, QStringLiteral("MainForm"), QString(), QStringLiteral("Caption"))
               .value_or(builtInName)
               .trimmed();
  t.genericName = read("Desktop.GenericName");
  t.comment = read("Desktop.Comment");
  t.keywords = read("Desktop.Keywords");
  t.mimeComment = read("Desktop.MimeComment");
  return t;
}

// "a; b;;c" as a desktop-file list: "a;b;c;".
QString KeywordList(const QString& text) {
  QStringList words;
  for (const QString& w : text.split(u';')) {
    if (!w.trimmed().isEmpty()) words << w.trimmed();
  }
  return words.isEmpty() ? QString() : words.join(u';') + u';';
}

QString Xml(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

AssociationInfo ShippedAssociation(const QString& programPath, const QString& programFolder) {
  AssociationInfo info;
  info.programPath = programPath;
  info.programFolder = programFolder;
  const std::unique_ptr<IniFile> english = OpenLanguageFile(kEnglishLanguageId, programFolder);
  info.texts = TextsOf(english.get(), true);
  for (int id : NamedLanguageIds()) {
    if (id == kEnglishLanguageId) continue;
    const std::unique_ptr<IniFile> file = OpenLanguageFile(id, programFolder);
    if (!file && id != kRussianLanguageId) continue;
    info.translations.emplace_back(LanguageCode(id), TextsOf(file.get(), false));
  }
  std::sort(info.translations.begin(), info.translations.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return info;
}

AssociationInfo ProgramAssociation() {
  return ShippedAssociation(QCoreApplication::applicationFilePath(), ProgramFolder());
}

QString DesktopEntryText(const AssociationInfo& info) {
  // One key: its untranslated value, then the value of every language that has one.
  QString t;
  const auto key = [&](const char* name, QString DesktopTexts::*field, bool list = false) {
    const auto value = [&](const DesktopTexts& texts) {
      return DesktopValue(list ? KeywordList(texts.*field) : (texts.*field).trimmed());
    };
    if (value(info.texts).isEmpty()) return;
    t += QLatin1String(name) + u'=' + value(info.texts) + u'\n';
    for (const auto& [code, texts] : info.translations) {
      if (!value(texts).isEmpty())
        t += QLatin1String(name) + u'[' + code + QLatin1String("]=") + value(texts) + u'\n';
    }
  };
  t += QLatin1String("[Desktop Entry]\n");
  t += QLatin1String("Type=Application\n");
  t += QLatin1String("Version=1.4\n");
  key("Name", &DesktopTexts::name);
  key("GenericName", &DesktopTexts::genericName);
  key("Comment", &DesktopTexts::comment);
  t += QLatin1String("TryExec=") + DesktopValue(info.programPath) + u'\n';
  // Any number of files: photos to make a collage of, or a project.
  t += QLatin1String("Exec=") + ExecArgument(info.programPath) + QLatin1String(" %F\n");
  t += QLatin1String("Icon=tessello\n");
  t += QLatin1String("MimeType=") + QLatin1String(kProjectMimeType) + u';';
  for (const QString& type : ReadablePictureMimeTypes()) t += type + u';';
  t += u'\n';
  t += QLatin1String("Terminal=false\n");
  t += QLatin1String("Categories=Graphics;2DGraphics;RasterGraphics;Photography;\n");
  key("Keywords", &DesktopTexts::keywords, true);
  return t;
}

QString MimePackageText(const AssociationInfo& info) {
  QString comments = QStringLiteral("    <comment>%1</comment>\n").arg(Xml(info.texts.mimeComment));
  for (const auto& [code, texts] : info.translations) {
    if (!texts.mimeComment.isEmpty())
      comments += QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n")
                      .arg(code, Xml(texts.mimeComment));
  }
  // A project is INI text that begins with its "[Collage]" section (perhaps after a byte-order
  // mark), so a renamed project is still known; as text, an editor may open it too.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "%2"
             "    <sub-class-of type=\"text/plain\"/>\n"
             "    <icon name=\"application-x-tessello-project\"/>\n"
             "    <glob pattern=\"*.tslo\"/>\n"
             "    <magic priority=\"50\">\n"
             "      <match type=\"string\" offset=\"0:3\" value=\"[Collage]\"/>\n"
             "    </magic>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(QLatin1String(kProjectMimeType), comments);
}

QString MetainfoText(const AssociationInfo& info, const QString& metainfoTemplate) {
  const auto elements = [&](const char* tag, QString DesktopTexts::*field, const char* indent) {
    const auto one = [&](const QString& lang, const QString& text) {
      const QString attr =
          lang.isEmpty() ? QString() : QStringLiteral(" xml:lang=\"%1\"").arg(lang);
      return QStringLiteral("%1<%2%3>%4</%2>\n")
          .arg(QLatin1String(indent), QLatin1String(tag), attr, Xml(text));
    };
    const bool list = field == &DesktopTexts::keywords;
    const auto values = [&](const DesktopTexts& texts) {
      return list ? KeywordList(texts.*field).split(u';', Qt::SkipEmptyParts)
                  : QStringList{(texts.*field).trimmed()};
    };
    QString out;
    for (const QString& v : values(info.texts)) out += one(QString(), v);
    for (const auto& [code, texts] : info.translations) {
      for (const QString& v : values(texts)) {
        if (!v.isEmpty()) out += one(code, v);
      }
    }
    return out;
  };
  QString t = metainfoTemplate;
  t.replace(QStringLiteral("  @NAMES@\n"), elements("name", &DesktopTexts::name, "  "));
  t.replace(QStringLiteral("  @SUMMARIES@\n"), elements("summary", &DesktopTexts::comment, "  "));
  t.replace(QStringLiteral("    @KEYWORDS@\n"),
            elements("keyword", &DesktopTexts::keywords, "    "));
  return t;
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

bool InstalledSystemWide() {
  const QString installed = InstallationDataRoot();
  if (installed.isEmpty()) return false;
  const QString root = QDir::cleanPath(installed);
  if (root == QDir::cleanPath(UserDataRoot())) return false;
  const QStringList shared = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  return std::any_of(shared.begin(), shared.end(),
                     [&](const QString& dir) { return QDir::cleanPath(dir) == root; });
}

QString UserDataRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

Status RegisterFileAssociation(const AssociationInfo& info, bool installedSystemWide) {
  if (installedSystemWide) return {};
  const QString user = UserDataRoot();
  if (user.isEmpty()) return Fail(ErrorKind::NotFound, MessageText("ERR_NO_USER_DATA_FOLDER"));
  return WriteFileAssociation(user, info, true);
}

Result<QStringList> RemoveFileAssociation(const QString& dataRoot) {
  const QDir root(dataRoot);
  QStringList removed;
  bool desktop = false, mime = false;
  for (const char* f : {kDesktopEntryFile, kMimePackageFile, kAppIconFile, kDocIconFile}) {
    const QString path = root.filePath(QLatin1String(f));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) continue;
    if (!QFile::remove(path))
      return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_REMOVE_FILE").arg(path));
    removed << path;
    desktop = desktop || f == kDesktopEntryFile;
    mime = mime || f == kMimePackageFile;
    // The icon folders were made for our icons alone; a folder still holding anything stays.
    if (f == kAppIconFile || f == kDocIconFile) {
      QDir dir = info.dir();
      while (dir.absolutePath() != root.filePath("icons") && root.rmdir(dir.absolutePath()))
        dir.cdUp();
    }
  }
  if (desktop)
    RunTool(QStringLiteral("update-desktop-database"), {root.filePath("applications")}, true);
  if (mime) RunTool(QStringLiteral("update-mime-database"), {root.filePath("mime")}, true);
  return removed;
}

}  // namespace tessello
