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

QByteArray TemporaryName(const QString& dir, const QString& fileName) {
  return QFile::encodeName(QDir(dir).filePath(
      QStringLiteral(".%1.%2.tmp")
          .arg(fileName)
          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
}

// A fresh name beside the target; the kernel applies the user's umask to the new file. -1 with
// errno set when none can be made.
int OpenNamedTemporary(const QString& dir, const QString& fileName, QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = TemporaryName(dir, fileName);
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The errors of a filesystem (or a kernel) that has no files without a name.
bool UnnamedFilesUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Gives the complete unnamed file fd a temporary name beside the target.
bool LinkUnnamed(int fd, const QString& dir, const QString& fileName, QByteArray* name, int* err) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = TemporaryName(dir, fileName);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name->constData(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  *err = errno;
  name->clear();
  return false;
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

  // The bytes go first to a file without a name in the target's folder, which a killed run
  // cannot leave behind; it gets its temporary name only once it is complete, just before the
  // rename. A filesystem without such files gets a named temporary file from the start.
  // Naming it needs /proc.
  const bool tryUnnamed = ::access("/proc/self/fd", X_OK) == 0;
  int fd = tryUnnamed
               ? ::open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
               : -1;
  const bool unnamed = fd >= 0;
  if (tryUnnamed && !unnamed && !UnnamedFilesUnsupported(errno))
    return FailFromErrno(errno, targetInfo.absoluteFilePath());
  QByteArray tempName;
  if (!unnamed) {
    fd = OpenNamedTemporary(dir, targetInfo.fileName(), &tempName);
    if (fd < 0) return FailFromErrno(errno, targetInfo.absoluteFilePath());
  }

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
  if (ok && unnamed && !LinkUnnamed(fd, dir, targetInfo.fileName(), &tempName, &err)) ok = false;
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    if (!tempName.isEmpty()) ::unlink(tempName.constData());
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
