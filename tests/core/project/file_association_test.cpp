#include "core/project/file_association.h"
#include "core/imageio/picture_format.h"
#include "support/files.h"
#include "support/status_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace tessello {
namespace {

using testing::ReadText;

void WriteText(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// The file's identity: the atomic writer replaces a file by a new one, so an unchanged inode
// means the file was left alone.
ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

struct Tool {
  int exitCode = -1;
  QString output;
};
// Runs a program with dataRoot as the user's data folder, as the desktop would search it.
Tool RunProgram(const QString& program, const QStringList& args, const QString& dataRoot) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", dataRoot);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted() || !p.waitForFinished(60000)) return {-1, program + " did not run"};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAll())};
}

// A program folder holding the two icons, and a data root to write into.
class FileAssociation : public ::testing::Test {
 protected:
  FileAssociation() {
    info.programPath = "/opt/my apps/tessello";
    info.programFolder = dir.filePath("program") + "/";
    info.texts = {"Tessello", "Photo Collage Editor", "Make collages", "collage; photo",
                  "Tessello project"};
    info.translations = {{"ru",
                          {QString::fromUtf8("ТЕССЕЛЛО"), QString::fromUtf8("Редактор"), "",
                           QString::fromUtf8("коллаж;"), ""}}};
    WriteText(info.programFolder + "tessello.svg", "<svg>app</svg>\n");
    WriteText(info.programFolder + "doc.svg", "<svg>doc</svg>\n");
  }
  QString Root() const { return dir.filePath("share"); }
  QString File(const char* relative) const { return QDir(Root()).filePath(relative); }

  QTemporaryDir dir;
  AssociationInfo info;
};

TEST_F(FileAssociation, ExecQuotesAProgramPathThatNeedsIt) {
  struct Case {
    const char* path;
    const char* exec;  // the Exec line as it must stand in the file
    const char* tryExec;
  } cases[] = {
      // A plain path stays bare, so simple launchers that split on blanks still find it.
      {"/usr/bin/tessello", "Exec=/usr/bin/tessello %F", "TryExec=/usr/bin/tessello"},
      {"/opt/my apps/tessello", "Exec=\"/opt/my apps/tessello\" %F",
       "TryExec=/opt/my apps/tessello"},
      {"/x/it's/tessello", "Exec=\"/x/it's/tessello\" %F", "TryExec=/x/it's/tessello"},
      // Quote, dollar and back quote escaped inside the quotes; that backslash then doubled as in
      // every desktop-file string.
      {"/x/a\"b$c`d/tessello", "Exec=\"/x/a\\\\\"b\\\\$c\\\\`d/tessello\" %F",
       "TryExec=/x/a\"b$c`d/tessello"},
      {"/x/back\\slash/tessello", "Exec=\"/x/back\\\\\\\\slash/tessello\" %F",
       "TryExec=/x/back\\\\slash/tessello"},
      // A per cent sign would start a field code.
      {"/x/100%/tessello", "Exec=/x/100%%/tessello %F", "TryExec=/x/100%/tessello"},
  };
  for (const Case& c : cases) {
    info.programPath = QString::fromUtf8(c.path);
    const QStringList lines = DesktopEntryText(info).split('\n');
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.exec))) << c.path << "\n"
                                                           << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.tryExec))) << c.path;
  }
}

TEST_F(FileAssociation, DesktopEntryPassesTheValidator) {
  info.programPath = "/opt/my apps/te\"st$/100%/tessello";
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false)));
  const QString entry = File(kDesktopEntryFile);
  const QStringList lines = ReadText(entry).split('\n');
  for (const char* line :
       {"[Desktop Entry]", "Type=Application", "Icon=tessello", "Terminal=false"})
    EXPECT_TRUE(lines.contains(line)) << line;
  // English first, a translation only where the language has the text.
  for (const char* line : {"Name=Tessello", "GenericName=Photo Collage Editor",
                           "Comment=Make collages", "Keywords=collage;photo;", "Name[ru]=ТЕССЕЛЛО",
                           "GenericName[ru]=Редактор", "Keywords[ru]=коллаж;"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
  EXPECT_FALSE(ReadText(entry).contains("Comment[ru]"));
  const Tool check = RunProgram("desktop-file-validate", {entry}, Root());
  EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
  EXPECT_TRUE(check.output.trimmed().isEmpty()) << check.output.toStdString();
}

// The desktop offers the program for its projects and for every picture it reads, named as the
// desktop's MIME database names them: an alias or a misspelt type would match no file.
TEST_F(FileAssociation, DesktopEntryTakesProjectsAndThePicturesTheProgramReads) {
  const QStringList lines = DesktopEntryText(info).split('\n');
  const auto mimeLine = std::find_if(lines.begin(), lines.end(),
                                     [](const QString& l) { return l.startsWith("MimeType="); });
  ASSERT_NE(mimeLine, lines.end());
  QStringList types = mimeLine->mid(9).split(';');
  ASSERT_EQ(types.takeLast(), "");
  ASSERT_EQ(types.takeFirst(), kProjectMimeType);
  EXPECT_EQ(types, ReadablePictureMimeTypes());
  EXPECT_EQ(types.removeDuplicates(), 0);
  for (const char* type : {"image/jpeg", "image/png", "image/tiff", "image/heif", "image/avif",
                           "image/jxl", "image/webp", "image/x-canon-cr2", "image/x-adobe-dng"})
    EXPECT_TRUE(types.contains(type)) << type;
  // Formats named in the open dialogs but read by no decoder here are not claimed.
  for (const char* type : {"image/wmf", "image/emf", "application/dicom"})
    EXPECT_FALSE(types.contains(type)) << type;

  const QMimeDatabase db;
  if (!db.mimeTypeForName("image/png").isValid()) GTEST_SKIP() << "no MIME database here";
  for (const QString& type : types) {
    const QMimeType known = db.mimeTypeForName(type);
    ASSERT_TRUE(known.isValid()) << type.toStdString();
    EXPECT_EQ(known.name(), type) << "an alias of " << known.name().toStdString();
    // The database names files of that type by an extension the reader takes.
    const QStringList suffixes = known.suffixes();
    EXPECT_TRUE(std::any_of(suffixes.begin(), suffixes.end(), [](const QString& suffix) {
      const PictureFormat f = FormatFromExtension("x." + suffix);
      return f != PictureFormat::Unknown && f != PictureFormat::Unsupported;
    })) << type.toStdString();
  }
}

TEST_F(FileAssociation, MimePackageIsWellFormedAndKnowsTheTypeByNameAndContent) {
  info.texts.mimeComment = QString::fromUtf8("Project <file> & \"Co\"");
  info.translations[0].second.mimeComment = QString::fromUtf8("Файл проекта");
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false)));
  QXmlStreamReader xml(ReadText(File(kMimePackageFile)));
  QString type, comment, ruComment, glob, magic, icon;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (xml.name() == u"mime-type") type = a.value("type").toString();
    if (xml.name() == u"glob") glob = a.value("pattern").toString();
    if (xml.name() == u"icon") icon = a.value("name").toString();
    if (xml.name() == u"match") magic = a.value("value").toString();
    if (xml.name() == u"comment" && a.value("xml:lang").isEmpty()) comment = xml.readElementText();
    if (xml.name() == u"comment" && a.value("xml:lang") == u"ru") ruComment = xml.readElementText();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(type, "application/x-tessello-project");
  EXPECT_EQ(glob, "*.tslo");
  EXPECT_EQ(magic, "[Collage]");
  EXPECT_EQ(icon, "application-x-tessello-project");
  EXPECT_EQ(comment, info.texts.mimeComment);
  EXPECT_EQ(ruComment, QString::fromUtf8("Файл проекта"));

  // The desktop's own tool accepts the package and compiles both rules into its database.
  const Tool update = RunProgram("update-mime-database", {File("mime")}, Root());
  ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
  EXPECT_TRUE(update.output.trimmed().isEmpty()) << update.output.toStdString();
  QFile magicDb(File("mime/magic"));
  ASSERT_TRUE(magicDb.open(QIODevice::ReadOnly));
  const QByteArray rules = magicDb.readAll();
  EXPECT_TRUE(rules.contains("[50:application/x-tessello-project]")) << rules.toStdString();
  EXPECT_TRUE(rules.contains("[Collage]"));
  EXPECT_TRUE(ReadText(File("mime/globs2")).contains("application/x-tessello-project:*.tslo"));
}

TEST_F(FileAssociation, WritesOnlyWhatChanged) {
  bool changed = false;
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false, &changed)));
  EXPECT_TRUE(changed);
  EXPECT_EQ(ReadText(File(kAppIconFile)), "<svg>app</svg>\n");
  EXPECT_EQ(ReadText(File(kDocIconFile)), "<svg>doc</svg>\n");
  const char* files[] = {kDesktopEntryFile, kMimePackageFile, kAppIconFile, kDocIconFile};
  std::vector<ino_t> before;
  for (const char* f : files) before.push_back(Inode(File(f)));

  // A second start: nothing is written again.
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false, &changed)));
  EXPECT_FALSE(changed);
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(Inode(File(files[i])), before[i]);

  // Another program path rewrites the entry only; a new icon replaces the old one.
  info.programPath = "/usr/bin/tessello";
  WriteText(info.programFolder + "doc.svg", "<svg>new doc</svg>\n");
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false, &changed)));
  EXPECT_TRUE(changed);
  EXPECT_NE(Inode(File(kDesktopEntryFile)), before[0]);
  EXPECT_EQ(Inode(File(kMimePackageFile)), before[1]);
  EXPECT_EQ(Inode(File(kAppIconFile)), before[2]);
  EXPECT_EQ(ReadText(File(kDocIconFile)), "<svg>new doc</svg>\n");
}

TEST_F(FileAssociation, MissingIconsAreSkippedAndAnUnwritableRootIsReported) {
  info.programFolder = dir.filePath("empty") + "/";
  ASSERT_TRUE(Succeeded(WriteFileAssociation(Root(), info, false)));
  EXPECT_TRUE(QFileInfo::exists(File(kDesktopEntryFile)));
  EXPECT_FALSE(QFileInfo::exists(File(kAppIconFile)));

  WriteText(dir.filePath("file"), "not a folder");
  const Status blocked = WriteFileAssociation(dir.filePath("file"), info, false);
  EXPECT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.text().contains(dir.filePath("file"))) << blocked.text().toStdString();
}

TEST_F(FileAssociation, EveryStartRegistersOnceUnderTheUsersDataFolder) {
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldPath = qgetenv("PATH");
  qputenv("XDG_DATA_HOME", Root().toUtf8());
  // No cache tools: none may still be writing below the folder when the test removes it.
  qputenv("PATH", dir.path().toUtf8());
  EXPECT_TRUE(Succeeded(RegisterFileAssociation(info, false)));
  const ino_t entry = Inode(File(kDesktopEntryFile));
  const ino_t mime = Inode(File(kMimePackageFile));
  ASSERT_NE(entry, 0u);
  ASSERT_NE(mime, 0u);
  for (int start = 0; start < 3; ++start)
    EXPECT_TRUE(Succeeded(RegisterFileAssociation(info, false)));
  EXPECT_EQ(Inode(File(kDesktopEntryFile)), entry);
  EXPECT_EQ(Inode(File(kMimePackageFile)), mime);
  // One entry and one package, whatever the number of starts.
  EXPECT_EQ(QDir(File("applications")).entryList({"*.desktop"}, QDir::Files).size(), 1);
  EXPECT_EQ(ReadText(File(kDesktopEntryFile)).count("[Desktop Entry]"), 1);
  EXPECT_EQ(QDir(File("mime/packages")).entryList(QDir::Files).size(), 1);
  qputenv("XDG_DATA_HOME", oldHome);
  qputenv("PATH", oldPath);
}

// An installed program leaves the association to its installation; --unregister takes back what
// a start wrote, and nothing else that lies beside it.
TEST_F(FileAssociation, AnInstalledProgramWritesNothingAndRemovalTakesBackOnlyOurs) {
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldPath = qgetenv("PATH");
  qputenv("XDG_DATA_HOME", Root().toUtf8());
  qputenv("PATH", dir.path().toUtf8());
  EXPECT_TRUE(Succeeded(RegisterFileAssociation(info, true)));
  EXPECT_FALSE(QFileInfo::exists(Root()));

  ASSERT_TRUE(Succeeded(RegisterFileAssociation(info, false)));
  WriteText(File("applications/other.desktop"), "[Desktop Entry]\n");
  WriteText(File("icons/hicolor/scalable/apps/other.svg"), "<svg/>\n");
  const Result<QStringList> removed = RemoveFileAssociation(Root());
  ASSERT_TRUE(removed.ok()) << removed.text().toStdString();
  EXPECT_EQ(removed->size(), 4);
  for (const char* f : {kDesktopEntryFile, kMimePackageFile, kAppIconFile, kDocIconFile})
    EXPECT_FALSE(QFileInfo::exists(File(f))) << f;
  EXPECT_TRUE(QFileInfo::exists(File("applications/other.desktop")));
  EXPECT_TRUE(QFileInfo::exists(File("icons/hicolor/scalable/apps/other.svg")));
  EXPECT_FALSE(QFileInfo::exists(File("icons/hicolor/scalable/mimetypes")));
  // Twice: nothing left to remove is no failure.
  const Result<QStringList> again = RemoveFileAssociation(Root());
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->isEmpty());
  qputenv("XDG_DATA_HOME", oldHome);
  qputenv("PATH", oldPath);
}

// The texts come from the language files the program folder holds: English untranslated, any
// other file as it is added, Russian built in; a key a file lacks is not written for it.
TEST_F(FileAssociation, ShippedTextsFollowTheLanguageFilesPresent) {
  const QString folder = info.programFolder;
  WriteText(folder + "English.ini",
            "[MainForm]\nMainForm.Caption=Tessello\n[Desktop]\nDesktop.GenericName=Photo "
            "Collage Editor\nDesktop.Comment=Make collages\nDesktop.Keywords=collage;photo\n"
            "Desktop.MimeComment=Tessello project\n");
  AssociationInfo shipped = ShippedAssociation("/usr/bin/tessello", folder);
  EXPECT_EQ(shipped.texts.name, "Tessello");
  EXPECT_EQ(shipped.texts.genericName, "Photo Collage Editor");
  ASSERT_EQ(shipped.translations.size(), 1u);
  EXPECT_EQ(shipped.translations[0].first, "ru");
  EXPECT_EQ(shipped.translations[0].second.name, QString::fromUtf8("ТЕССЕЛЛО"));
  EXPECT_FALSE(shipped.translations[0].second.genericName.isEmpty());

  WriteText(folder + "German.ini",
            "[MainForm]\nMainForm.Caption=Tessello\n[Desktop]\nDesktop.GenericName="
            "Fotocollagen-Editor\n");
  shipped = ShippedAssociation("/usr/bin/tessello", folder);
  ASSERT_EQ(shipped.translations.size(), 2u);
  EXPECT_EQ(shipped.translations[0].first, "de");
  const QStringList lines = DesktopEntryText(shipped).split('\n');
  EXPECT_TRUE(lines.contains("GenericName[de]=Fotocollagen-Editor"));
  EXPECT_TRUE(lines.contains("Name[de]=Tessello"));
  EXPECT_FALSE(DesktopEntryText(shipped).contains("Comment[de]"));

  const QString metainfo =
      MetainfoText(shipped,
                   "<component>\n  @NAMES@\n  @SUMMARIES@\n  <keywords>\n    @KEYWORDS@\n"
                   "  </keywords>\n</component>\n");
  EXPECT_TRUE(metainfo.contains("  <name>Tessello</name>\n"));
  EXPECT_TRUE(metainfo.contains("  <summary>Make collages</summary>\n"));
  EXPECT_TRUE(metainfo.contains("    <keyword>photo</keyword>\n"));
  EXPECT_TRUE(metainfo.contains(QString::fromUtf8("<name xml:lang=\"ru\">ТЕССЕЛЛО</name>")));
  EXPECT_FALSE(metainfo.contains("@"));
}

}  // namespace
}  // namespace tessello
