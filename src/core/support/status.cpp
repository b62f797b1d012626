#include "core/support/status.h"

#include <cerrno>
#include <cstring>

#include "core/locale/messages.h"

namespace tessello {

Status Status::Prefixed(const QString& context) const {
  // A success stays a success. The context is put before failure text only, and no separator is
  // added.
  if (ok()) return *this;
  return Status(kind_, context + text_);
}

Status Fail(ErrorKind kind, const QString& text) { return Status(kind, text); }

ErrorKind KindOfErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
      return ErrorKind::NoPermission;
    case EROFS:
      return ErrorKind::ReadOnly;
    case ENOSPC:
    // A disk quota or the file-size limit also counts as out of space.
    case EDQUOT:
    case EFBIG:
      return ErrorKind::NoSpace;
    case ENOMEM:
      return ErrorKind::TooLarge;
    // Any errno not listed, EIO and EEXIST among them, is an IoError.
    default:
      return ErrorKind::IoError;
  }
}

QString ErrnoText(int err) {
  // The C library speaks the locale's language, which need not be the one chosen for the program.
  static const struct {
    int err;
    const char* key;
  } kReasons[] = {{ENOENT, "ERR_SYS_NOT_FOUND"},
                  {ENOTDIR, "ERR_SYS_NOT_FOLDER"},
                  {EISDIR, "ERR_SYS_IS_FOLDER"},
                  {EACCES, "ERR_SYS_NO_PERMISSION"},
                  {EPERM, "ERR_SYS_NOT_PERMITTED"},
                  {EROFS, "ERR_SYS_READ_ONLY"},
                  {ENOSPC, "ERR_SYS_NO_SPACE"},
                  {EDQUOT, "ERR_SYS_QUOTA"},
                  {EFBIG, "ERR_SYS_FILE_TOO_BIG"},
                  {ENOMEM, "ERR_SYS_NO_MEMORY"},
                  {EEXIST, "ERR_SYS_EXISTS"},
                  {EIO, "ERR_SYS_IO"},
                  {ENAMETOOLONG, "ERR_SYS_NAME_TOO_LONG"},
                  {ELOOP, "ERR_SYS_LOOP"},
                  {EBUSY, "ERR_SYS_BUSY"}};
  for (const auto& reason : kReasons) {
    if (reason.err != err) continue;
    const QString text = MessageText(reason.key);
    // An empty translation falls through to the system's text, so the reason is never blank.
    if (!text.isEmpty()) return text;
  }
  // Unlisted errnos, EINTR for example, get the C library's text decoded from the locale's
  // encoding.
  return QString::fromLocal8Bit(std::strerror(err));
}

Status FailFromErrno(int err, const QString& file) {
  return Fail(KindOfErrno(err), QStringLiteral("%1: %2").arg(file, ErrnoText(err)));
}

}  // namespace tessello
