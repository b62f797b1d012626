// The one writer every file goes through: on a full disk or a read-only file system the old file
// stays byte for byte and no temporary is left; the reason names the file and what the system
// said; temporaries of a killed earlier run go at the next save.
#include "core/support/atomic_file.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/small_disk.h"

namespace tessello {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Hidden(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(AtomicFile, FullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy) {
  testing::SmallDisk disk("size=64k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const QString path = disk.FilePath("picture.png");
  const QByteArray old(20000, 'o');
  ASSERT_TRUE(WriteFileAtomically(path, old).ok());

  const Status full = WriteFileAtomically(path, QByteArray(200000, 'n'));
  EXPECT_EQ(full.kind(), ErrorKind::NoSpace);
  EXPECT_TRUE(full.text().contains(path)) << full.text().toStdString();
  EXPECT_TRUE(full.text().contains(QLatin1String("No space left"))) << full.text().toStdString();
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Hidden(disk.Path()), QStringList{"picture.png"});

  ASSERT_TRUE(disk.MakeReadOnly());
  const Status readOnly = WriteFileAtomically(path, QByteArray(10, 'n'));
  EXPECT_EQ(readOnly.kind(), ErrorKind::ReadOnly);
  EXPECT_TRUE(readOnly.text().contains(QLatin1String("Read-only")))
      << readOnly.text().toStdString();
  EXPECT_EQ(ReadAll(path), old);
}

TEST(AtomicFile, StaleTemporariesOfTheTargetGoAtTheNextSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("trip.tslo");
  const auto make = [&](const QString& name, qint64 agoSeconds) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half");
    f.flush();  // so closing does not touch the time set below
    f.setFileTime(QDateTime::currentDateTime().addSecs(-agoSeconds),
                  QFileDevice::FileModificationTime);
  };
  make(".trip.tslo.0badf00d.tmp", 3600);   // a killed run's: goes
  make(".trip.tslo.12345678.tmp", 0);      // perhaps a save running now: stays
  make(".other.tslo.0badf00d.tmp", 3600);  // another file's: stays
  make(".trip.tslo.notmine.tmp", 3600);    // not a name the writer makes: stays
  ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
  QStringList left = Hidden(dir.path());
  left.sort();
  EXPECT_EQ(left, (QStringList{".other.tslo.0badf00d.tmp", ".trip.tslo.12345678.tmp",
                               ".trip.tslo.notmine.tmp", "trip.tslo"}));
}

}  // namespace
}  // namespace tessello
