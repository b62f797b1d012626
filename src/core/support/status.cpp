#include "core/support/status.h"

#include <cerrno>
#include <cstring>

namespace tessello {

Status Status::Prefixed(const QString& context) const {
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
    case EDQUOT:
    case EFBIG:
      return ErrorKind::NoSpace;
    case ENOMEM:
      return ErrorKind::TooLarge;
    default:
      return ErrorKind::IoError;
  }
}

Status FailFromErrno(int err, const QString& file) {
  return Fail(KindOfErrno(err),
              QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(err))));
}

}  // namespace tessello
