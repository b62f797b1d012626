#include "core/project/file_association.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessello {
namespace {

QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(FileAssociation, DesktopEntryAndMimePackage) {
  QTemporaryDir dir;
  AssociationInfo info{"/opt/my apps/te\"ss$o/tessello", "/opt/my apps/", "Tessello",
                       QString::fromUtf8("Файл проекта <ТЕССЕЛЛО> & Co")};
  QString error;
  ASSERT_TRUE(WriteFileAssociation(dir.path(), info, false, &error)) << error.toStdString();
  const QString desktop = ReadText(dir.filePath("applications/tessello.desktop"));
  // The program path is one quoted argument, whatever characters it holds.
  EXPECT_TRUE(desktop.contains("\nExec=\"/opt/my apps/te\\\\\"ss\\\\$o/tessello\" %f\n"))
      << desktop.toStdString();
  EXPECT_TRUE(desktop.contains("\nIcon=/opt/my apps/doc.ico\n"));
  EXPECT_TRUE(desktop.contains("\nMimeType=application/x-tessello-project;\n"));
  const QString mime = ReadText(dir.filePath("mime/packages/tessello.xml"));
  EXPECT_TRUE(mime.contains("<glob pattern=\"*.tslo\"/>"));
  EXPECT_TRUE(mime.contains(
      QString::fromUtf8("<comment>Файл проекта &lt;ТЕССЕЛЛО&gt; &amp; Co</comment>")));

  // A root that cannot hold folders: reported.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(WriteFileAssociation(dir.filePath("file"), info, false, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tessello
