// Starting the editor makes project files open with it: the association lands in the user's data
// folder at the first start, and later starts leave it alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tessello {
namespace {

ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

struct Started {
  int exitCode = -1;
  QString output;
};

// Starts the program in a home of its own with these arguments; the editor takes a picture of
// its window and quits.
Started StartProgram(const QTemporaryDir& home, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TESSELLO_SHOT", home.filePath("shot.png") + ":200");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(TESSELLO_BIN), args);
  if (!p.waitForStarted() || !p.waitForFinished(120000)) return {-1, "did not run"};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAll())};
}

void StartEditor(const QTemporaryDir& home) {
  const Started run = StartProgram(home, {});
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  ASSERT_TRUE(QFileInfo::exists(home.filePath("shot.png")));
}

TEST(EditorStart, WritesTheFileAssociationOnce) {
  QTemporaryDir home;
  const QString entry = home.filePath(".local/share/applications/tessello.desktop");
  const QString mime = home.filePath(".local/share/mime/packages/tessello.xml");
  const QString docIcon = home.filePath(
      ".local/share/icons/hicolor/scalable/mimetypes/application-x-tessello-project.svg");
  StartEditor(home);
  ASSERT_TRUE(QFileInfo(entry).isFile());
  ASSERT_TRUE(QFileInfo(mime).isFile());
  ASSERT_TRUE(QFileInfo(docIcon).isFile());
  QFile f(entry);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  const QByteArray program = QFileInfo(TESSELLO_BIN).canonicalFilePath().toUtf8();
  EXPECT_TRUE(text.contains("\nTryExec=" + program + "\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nExec=" + program + " %F\n")) << text.toStdString();

  const ino_t before[] = {Inode(entry), Inode(mime), Inode(docIcon)};
  StartEditor(home);
  StartEditor(home);
  EXPECT_EQ(Inode(entry), before[0]);
  EXPECT_EQ(Inode(mime), before[1]);
  EXPECT_EQ(Inode(docIcon), before[2]);
  EXPECT_EQ(QDir(home.filePath(".local/share/applications")).entryList({"*.desktop"}).size(), 1);
}

// Photos and folders a file manager hands over start the editor (which puts them in the wizard),
// not the command line; a first word that names nothing is still a mistyped command.
TEST(EditorStart, NamedPicturesStartTheEditor) {
  QTemporaryDir home;
  QFile photo(home.filePath("a.jpg"));
  ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
  photo.close();
  struct Case {
    QStringList args;
    bool editor;
  } cases[] = {
      {{home.filePath("a.jpg"), home.filePath("b.heic"), home.path()}, true},
      {{home.filePath("gone.jpg")}, true},
      {{home.filePath("gone.tslo"), home.filePath("a.jpg")}, true},
      {{"frobnicate", home.filePath("a.jpg")}, false},
      {{home.filePath("a.jpg"), "--style"}, false},
  };
  for (const Case& c : cases) {
    QFile::remove(home.filePath("shot.png"));
    const Started run = StartProgram(home, c.args);
    const QString args = c.args.join(' ');
    if (c.editor) {
      EXPECT_EQ(run.exitCode, 0) << args.toStdString() << "\n" << run.output.toStdString();
      EXPECT_TRUE(QFileInfo::exists(home.filePath("shot.png"))) << args.toStdString();
    } else {
      EXPECT_EQ(run.exitCode, 2) << args.toStdString();
      EXPECT_FALSE(QFileInfo::exists(home.filePath("shot.png"))) << args.toStdString();
    }
  }
}

}  // namespace
}  // namespace tessello
