// The one writer every file goes through: on a full disk or a read-only file system the old file
// stays byte for byte and no temporary is left; the reason names the file and what the system
// said; temporaries of a killed earlier run go at the next save.
#include "core/support/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/ini/small_disk.h"
#include "core/locale/messages.h"
#include "core/support/status.h"
#include "support/files.h"
#include "support/special_files.h"

namespace tessello {
namespace {

using testing::ReadAll;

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
  EXPECT_TRUE(full.text().endsWith(ErrnoText(ENOSPC))) << full.text().toStdString();
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Hidden(disk.Path()), QStringList{"picture.png"});

  ASSERT_TRUE(disk.MakeReadOnly());
  const Status readOnly = WriteFileAtomically(path, QByteArray(10, 'n'));
  EXPECT_EQ(readOnly.kind(), ErrorKind::ReadOnly);
  EXPECT_TRUE(readOnly.text().endsWith(ErrnoText(EROFS))) << readOnly.text().toStdString();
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

// A file written in pieces, some large and some of a few bytes, with bytes filled in afterwards:
// in the part already handed to the system, in the part still gathered, and across the two.
// Nothing shows at the target before Commit, and a writer dropped without Commit leaves the old
// file and no temporary.
TEST(AtomicFile, PiecesAndLaterFillsLandWhereTheyBelong) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.psd");
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
  QByteArray expected;
  {
    AtomicFile file;
    ASSERT_TRUE(file.Open(path).ok());
    for (int i = 0; i < 3000; ++i) {
      const QByteArray piece(i % 7 == 0 ? 1500 : 3, char('a' + i % 26));
      file.Write(piece);
      expected += piece;
    }
    const QByteArray large(3 << 20, 'L');
    file.Write(large);
    expected += large;
    file.Write("tail", 4);
    expected += "tail";
    EXPECT_EQ(file.Size(), expected.size());
    const struct {
      qint64 at;
      QByteArray bytes;
    } fills[] = {{0, "HEAD"},
                 {expected.size() - 4, "TAIL"},
                 {expected.size() - 6, "xy"},
                 {1000000, QByteArray(10, 'm')}};
    for (const auto& f : fills) {
      file.Patch(f.at, f.bytes.constData(), f.bytes.size());
      expected.replace(f.at, f.bytes.size(), f.bytes);
    }
    EXPECT_EQ(ReadAll(path), "old");
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file.Commit().ok());
  }
  EXPECT_TRUE(ReadAll(path) == expected);
  EXPECT_EQ(Hidden(dir.path()), QStringList{"big.psd"});

  {
    AtomicFile dropped;
    ASSERT_TRUE(dropped.Open(path).ok());
    dropped.Write(QByteArray(5 << 20, 'd'));
    // Filling past the end is a fault of the caller, reported at Commit rather than written.
    AtomicFile beyond;
    ASSERT_TRUE(beyond.Open(dir.filePath("beyond.bin")).ok());
    beyond.Write("abc", 3);
    beyond.Patch(2, "zz", 2);
    EXPECT_FALSE(beyond.ok());
    const Status refused = beyond.Commit();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.text().contains("beyond.bin")) << refused.text().toStdString();
  }
  EXPECT_TRUE(ReadAll(path) == expected);
  EXPECT_EQ(Hidden(dir.path()), QStringList{"big.psd"});
}

// A rename would put a plain file where a FIFO, a device or a folder was: each is refused before
// anything is written, and stays what it was.
TEST(AtomicFile, SpecialFilesAreRefusedNeverReplaced) {
  const testing::SpecialFiles special;
  // The reason says what is there, in the program's language.
  const char* says[] = {"ERR_OUTPUT_IS_FIFO", "ERR_OUTPUT_IS_FOLDER", "ERR_OUTPUT_IS_DEVICE"};
  for (int i = 0; i < 3; ++i) {
    const QString path = special.All()[i];
    SCOPED_TRACE(says[i]);
    const QString expected = MessageText(says[i]).arg(QFileInfo(path).absoluteFilePath());
    ASSERT_TRUE(expected.contains(QFileInfo(path).fileName()));
    for (const Status& s : {WriteFileAtomically(path, "bytes"), RefuseSpecialFile(path)}) {
      EXPECT_EQ(s.kind(), ErrorKind::Invalid);
      EXPECT_EQ(s.text(), expected);
    }
  }
  special.ExpectUntouched();
  // Where nothing is yet, the file is written as ever.
  QTemporaryDir dir;
  EXPECT_TRUE(RefuseSpecialFile(dir.filePath(QStringLiteral("new.png"))).ok());
}

}  // namespace
}  // namespace tessello
