#include "core/support/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>

#include "core/support/app_folders.h"

namespace tessello {

namespace {

bool WriteAll(int fd, const char* data, qsizetype size, int* err) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      *err = ENOSPC;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Temporaries of this target that an earlier run left behind when it was killed mid-write. Only
// those older than a minute go: a younger one may belong to a save still running elsewhere.
void RemoveStaleTemporaries(const QString& dir, const QString& fileName) {
  const QString prefix = QLatin1Char('.') + fileName + QLatin1Char('.');
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
  const QFileInfoList entries = QDir(dir).entryInfoList({prefix + QStringLiteral("*.tmp")},
                                                        QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& e : entries) {
    const QString middle = e.fileName().mid(prefix.size(), e.fileName().size() - prefix.size() - 4);
    bool hex = middle.size() == 8;
    for (const QChar c : middle) hex = hex && std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x');
    if (hex && !e.isSymLink() && e.lastModified().toUTC() < before)
      QFile::remove(e.absoluteFilePath());
  }
}

}  // namespace

Status WriteFileAtomically(const QString& path, const QByteArray& data) {
  if (path.isEmpty()) return Fail(ErrorKind::Invalid, QStringLiteral("No file name"));
  QString target = path;
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString linked = info.symLinkTarget();
    if (!linked.isEmpty()) target = linked;
  }
  if (IsInProgramFolder(target))
    return Fail(ErrorKind::NoPermission,
                QStringLiteral("%1: this is the program's own folder, which holds the shipped "
                               "templates, masks and textures; choose another folder")
                    .arg(QFileInfo(path).absoluteFilePath()));
  const QFileInfo targetInfo(target);
  const QString dir = targetInfo.absolutePath();
  const QByteArray targetName = QFile::encodeName(targetInfo.absoluteFilePath());

  // A fresh name beside the target; the kernel applies the user's umask to the new file.
  int fd = -1;
  QByteArray tempName;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempName = QFile::encodeName(QDir(dir).filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(targetInfo.fileName())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
    fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return FailFromErrno(errno, dir);
  }
  if (fd < 0)
    return Fail(ErrorKind::IoError, QStringLiteral("%1: no temporary file name").arg(dir));

  int err = 0;
  bool ok = WriteAll(fd, data.constData(), data.size(), &err);
  if (ok) {
    struct stat st;
    if (::stat(targetName.constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    if (::fsync(fd) != 0) {
      err = errno;
      ok = false;
    }
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(tempName.constData());
    return FailFromErrno(err, targetInfo.absoluteFilePath());
  }
  // Make the rename itself durable.
  const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  RemoveStaleTemporaries(dir, targetInfo.fileName());
  return {};
}

}  // namespace tessello
