#include "core/support/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/locale/messages.h"
#include "core/support/app_folders.h"

namespace tessello {

namespace {

WriteFaultForTesting* activeFault = nullptr;

// Pieces larger than this are handed to the system in several calls, which bounds each one.
constexpr qsizetype kMaxPiece = qsizetype(1) << 20;

}  // namespace

WriteFaultForTesting::WriteFaultForTesting(int failAt, int error) : failAt_(failAt), error_(error) {
  activeFault = this;
}

WriteFaultForTesting::~WriteFaultForTesting() {
  if (activeFault == this) activeFault = nullptr;
}

// The errno a test makes this system call fail with; 0 for none (always, outside tests).
int InjectedWriteFault() {
  if (!activeFault) return 0;
  return ++activeFault->calls_ == activeFault->failAt_ ? activeFault->error_ : 0;
}

namespace {

bool WriteAll(int fd, const char* data, qsizetype size, int* err) {
  while (size > 0) {
    if (const int injected = InjectedWriteFault()) {
      *err = injected;
      return false;
    }
    const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min(size, kMaxPiece)));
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

// Why the thing at a path cannot be written over, when it is not a regular file.
const char* NotRegularFileKey(mode_t mode) {
  if (S_ISDIR(mode)) return "ERR_OUTPUT_IS_FOLDER";
  if (S_ISFIFO(mode)) return "ERR_OUTPUT_IS_FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "ERR_OUTPUT_IS_DEVICE";
  if (S_ISSOCK(mode)) return "ERR_OUTPUT_IS_SOCKET";
  return "ERR_OUTPUT_NOT_REGULAR";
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

// Small pieces gather here so a writer may hand over a few bytes at a time; large ones go
// straight through.
constexpr qsizetype kBufferBytes = qsizetype(1) << 20;

// The file a write to path replaces: a symbolic link's target, which the link keeps naming.
static QString LinkedTarget(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString linked = info.symLinkTarget();
    if (!linked.isEmpty()) return linked;
  }
  return path;
}

AtomicFile::~AtomicFile() { Discard(); }

Status AtomicFile::Open(const QString& path) {
  Discard();
  err_ = 0;
  size_ = flushed_ = 0;
  buffer_.clear();
  tempName_.clear();
  if (Status refused = RefusedTarget(path); !refused.ok()) return refused;
  const QFileInfo targetInfo(LinkedTarget(path));
  dir_ = targetInfo.absolutePath();
  shownName_ = targetInfo.absoluteFilePath();
  targetName_ = QFile::encodeName(shownName_);

  // The bytes go first to a file without a name in the target's folder, which a killed run
  // cannot leave behind; it gets its temporary name only once it is complete, just before the
  // rename. A filesystem without such files gets a named temporary file from the start.
  // Naming it needs /proc.
  const bool tryUnnamed = ::access("/proc/self/fd", X_OK) == 0;
  fd_ = tryUnnamed
            ? ::open(QFile::encodeName(dir_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
            : -1;
  unnamed_ = fd_ >= 0;
  if (tryUnnamed && !unnamed_ && !UnnamedFilesUnsupported(errno))
    return FailFromErrno(errno, shownName_);
  if (!unnamed_) {
    fd_ = OpenNamedTemporary(dir_, targetInfo.fileName(), &tempName_);
    if (fd_ < 0) return FailFromErrno(errno, shownName_);
  }
  return {};
}

void AtomicFile::Write(const char* data, qsizetype size) {
  if (!ok() || size <= 0) return;
  size_ += size;
  if (buffer_.size() + size <= kBufferBytes) {
    buffer_.append(data, size);
    return;
  }
  if (!Flush()) return;
  if (size < kBufferBytes) {
    buffer_.append(data, size);
  } else if (WriteAll(fd_, data, size, &err_)) {
    flushed_ += size;
  }
}

void AtomicFile::Patch(qint64 offset, const char* data, qsizetype size) {
  if (!ok()) return;
  if (offset < 0 || size < 0 || offset + size > size_) {
    err_ = EINVAL;
    return;
  }
  // The part already with the system is written in place; the rest is still in the buffer.
  while (size > 0 && offset < flushed_) {
    const qsizetype n = qsizetype(std::min<qint64>(size, flushed_ - offset));
    if (const int injected = InjectedWriteFault()) {
      err_ = injected;
      return;
    }
    const ssize_t done = ::pwrite(fd_, data, size_t(n), off_t(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      err_ = done < 0 ? errno : ENOSPC;
      return;
    }
    data += done, offset += done, size -= qsizetype(done);
  }
  if (size > 0) std::memcpy(buffer_.data() + (offset - flushed_), data, size_t(size));
}

bool AtomicFile::Flush() {
  if (!ok()) return false;
  if (!WriteAll(fd_, buffer_.constData(), buffer_.size(), &err_)) return false;
  flushed_ += buffer_.size();
  buffer_.clear();
  return true;
}

void AtomicFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!tempName_.isEmpty()) ::unlink(tempName_.constData());
  tempName_.clear();
}

Status AtomicFile::Commit() {
  if (fd_ < 0 && err_ == 0)
    return Fail(ErrorKind::Invalid, MessageText("ERR_NOT_OPEN_FOR_WRITING").arg(shownName_));
  bool good = Flush();
  if (good) {
    struct stat st;
    if (::stat(targetName_.constData(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    const int injected = InjectedWriteFault();
    if (injected || ::fsync(fd_) != 0) {
      err_ = injected ? injected : errno;
      good = false;
    }
  }
  if (good && unnamed_ &&
      !LinkUnnamed(fd_, dir_, QFileInfo(shownName_).fileName(), &tempName_, &err_))
    good = false;
  if (fd_ >= 0) {
    // A network or quota filesystem may report a failed write only here.
    const int injected = good ? InjectedWriteFault() : 0;
    if ((::close(fd_) != 0 || injected) && good) {
      err_ = injected ? injected : errno;
      good = false;
    }
  }
  fd_ = -1;
  if (good) {
    const int injected = InjectedWriteFault();
    if (injected || ::rename(tempName_.constData(), targetName_.constData()) != 0) {
      err_ = injected ? injected : errno;
      good = false;
    }
  }
  if (!good) {
    if (!tempName_.isEmpty()) ::unlink(tempName_.constData());
    tempName_.clear();
    return FailFromErrno(err_, shownName_);
  }
  tempName_.clear();
  // Make the rename itself durable.
  const int dfd = ::open(QFile::encodeName(dir_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  RemoveStaleTemporaries(dir_, QFileInfo(shownName_).fileName());
  return {};
}

Status RefusedTarget(const QString& path) {
  if (path.isEmpty()) return Fail(ErrorKind::Invalid, MessageText("ERR_NO_FILE_NAME"));
  if (Status regular = RefuseSpecialFile(path); !regular.ok()) return regular;
  if (IsInProgramFolder(LinkedTarget(path)))
    return Fail(ErrorKind::NoPermission,
                MessageText("ERR_PROGRAM_FOLDER").arg(QFileInfo(path).absoluteFilePath()));
  return {};
}

Status RefuseSpecialFile(const QString& path) {
  // The rename would put a plain file in place of a FIFO, a device or a socket (and fails on a
  // folder only after the whole file was made): whatever is there and is not a regular file is
  // left alone. stat follows a symbolic link, as the writer does.
  struct stat existing;
  if (::stat(QFile::encodeName(path).constData(), &existing) != 0 || S_ISREG(existing.st_mode))
    return {};
  return Fail(
      ErrorKind::Invalid,
      MessageText(NotRegularFileKey(existing.st_mode)).arg(QFileInfo(path).absoluteFilePath()));
}

Status WriteFileAtomically(const QString& path, const QByteArray& data) {
  AtomicFile file;
  if (Status opened = file.Open(path); !opened.ok()) return opened;
  file.Write(data);
  return file.Commit();
}

}  // namespace tessello
