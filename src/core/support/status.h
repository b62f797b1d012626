#pragma once
// How the core says that something failed: the kind of failure, so a caller can react to it (a
// missing file, a full disk, a stop by the user), and a text for the person that names the file.
// Every operation that can fail returns a Status, or a Result<T> that holds either a value or
// the Status that kept it from being made. Nothing in the core throws to report a failure.

#include <QString>
#include <optional>
#include <utility>

namespace tessello {

enum class ErrorKind {
  None,
  NotFound,       // the file or folder is not there
  NoPermission,   // the system refused access
  ReadOnly,       // the file system cannot be written
  NoSpace,        // the disk or the quota is full
  IoError,        // any other failure of reading or writing
  Empty,          // no bytes where content was needed
  UnknownFormat,  // content that matches no format we know
  Unsupported,    // a known format, or a variant of one, that we cannot handle
  ZeroSize,       // a picture with a width or height of 0
  TooLarge,       // beyond a size limit, or more memory than there is
  Truncated,      // the content ends early
  Corrupt,        // the content contradicts itself
  Invalid,        // a request that cannot be carried out as asked (an empty picture, no name)
  Cancelled,      // the person stopped it
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  Status(ErrorKind kind, QString text) : kind_(kind), text_(std::move(text)) {}

  bool ok() const { return kind_ == ErrorKind::None; }
  ErrorKind kind() const { return kind_; }
  // The reason, for the person; empty on success.
  const QString& text() const { return text_; }

  // The same failure with context in front of its text ("Cannot save x.jpg: " + text).
  Status Prefixed(const QString& context) const;

 private:
  ErrorKind kind_ = ErrorKind::None;
  QString text_;
};

// The one place failures are made (a breakpoint here catches every one of them).
Status Fail(ErrorKind kind, const QString& text);
// A failure of the file system: the kind from errno, the text "<file>: <the system's reason>".
Status FailFromErrno(int err, const QString& file);
ErrorKind KindOfErrno(int err);
// The system's reason for an errno value in the program's language: the message table's text for
// the failures a user meets (a missing file, no permission, a full disk...), the C library's for
// the rare rest.
QString ErrnoText(int err);

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  Result(Status failure) : status_(std::move(failure)) {
    // A success without a value would be a lie; it becomes a failure that says so.
    if (status_.ok()) status_ = Fail(ErrorKind::Invalid, QStringLiteral("No result"));
  }

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }
  ErrorKind kind() const { return status_.kind(); }
  const QString& text() const { return status_.text(); }

  // The value; only after ok() said true.
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  Status status_;
  std::optional<T> value_;
};

}  // namespace tessello
