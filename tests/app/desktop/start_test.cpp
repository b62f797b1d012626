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

// Starts the editor in a home of its own; it takes a picture of its window and quits.
void StartEditor(const QTemporaryDir& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TESSELLO_SHOT", home.filePath("shot.png") + ":200");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(TESSELLO_BIN), {});
  ASSERT_TRUE(p.waitForStarted());
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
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
  EXPECT_TRUE(text.contains("\nExec=" + program + " %f\n")) << text.toStdString();

  const ino_t before[] = {Inode(entry), Inode(mime), Inode(docIcon)};
  StartEditor(home);
  StartEditor(home);
  EXPECT_EQ(Inode(entry), before[0]);
  EXPECT_EQ(Inode(mime), before[1]);
  EXPECT_EQ(Inode(docIcon), before[2]);
  EXPECT_EQ(QDir(home.filePath(".local/share/applications")).entryList({"*.desktop"}).size(), 1);
}

}  // namespace
}  // namespace tessello
