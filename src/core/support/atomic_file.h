#pragma once
// Replacing a file so that it is either the old one or the complete new one, never a part: the
// bytes go to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is then renamed over the target. On any failure the target is untouched, the temporary
// file is removed and the reason is reported.

#include <QByteArray>
#include <QString>

#include "core/support/status.h"

namespace tessello {

// A file written piece by piece, for writers that cannot hold the whole file in memory: bytes are
// appended in order, and a few already written can be filled in later (a length known only once
// what it counts is out). Nothing shows at the target until Commit; a writer dropped without a
// successful Commit (a failure, an exception, a stop) drops its temporary and leaves the old file
// as it was. The first failure sticks: later writes do nothing and Commit reports it.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary beside path; the same refusals as WriteFileAtomically.
  Status Open(const QString& path);
  void Write(const char* data, qsizetype size);
  void Write(const QByteArray& data) { Write(data.constData(), data.size()); }
  // Overwrites bytes written earlier, at offset from the start; the file does not grow.
  void Patch(qint64 offset, const char* data, qsizetype size);
  // Bytes written so far.
  qint64 Size() const { return size_; }
  bool ok() const { return err_ == 0 && fd_ >= 0; }
  // Flushes, syncs and renames over the target.
  Status Commit();

 private:
  bool Flush();
  void Discard();

  int fd_ = -1;
  bool unnamed_ = false;  // no name until Commit links it; tempName_ is empty till then
  int err_ = 0;
  qint64 size_ = 0;
  qint64 flushed_ = 0;  // bytes already handed to the system; the rest wait in buffer_
  QByteArray buffer_;
  QByteArray tempName_, targetName_;
  QString dir_, shownName_;
};

// Writes data to path atomically. A failure's text is "<file>: <the system's reason>", its kind
// from errno (NoSpace, NoPermission, ReadOnly, ...). A symbolic link at path is kept: its target
// is replaced. An existing file keeps its permission bits. A path in the program folder is
// refused (NoPermission): the shipped content there is never replaced. So is anything at path
// that is not a regular file (a folder, a FIFO, a device, a socket), which a rename would
// silently put a file in place of (Invalid).
Status WriteFileAtomically(const QString& path, const QByteArray& data);

// Every refusal of the writer above that does not depend on writing (no name, the program folder,
// not a regular file), for a caller that asks before it replaces a file: success when the
// writer would try to write path.
Status RefusedTarget(const QString& path);

// That refusal alone, for a caller that checks its target before the work that makes the file:
// success when nothing is at path or a regular file (or a link to one) is.
Status RefuseSpecialFile(const QString& path);

// For tests: while one lives, the system calls through which every AtomicFile hands its bytes
// to the disk (each write of at most a megabyte, each write in place, the sync, the close and
// the rename) are counted, and the failAt-th of them (1 = the first; 0 for none) fails with
// `error` as a full disk or a broken device would make it fail. One at a time, one thread.
class WriteFaultForTesting {
 public:
  explicit WriteFaultForTesting(int failAt = 0, int error = 28 /* ENOSPC */);
  ~WriteFaultForTesting();
  WriteFaultForTesting(const WriteFaultForTesting&) = delete;
  WriteFaultForTesting& operator=(const WriteFaultForTesting&) = delete;
  // The calls made so far.
  int Calls() const { return calls_; }

 private:
  friend int InjectedWriteFault();
  int failAt_, error_, calls_ = 0;
};

}  // namespace tessello
