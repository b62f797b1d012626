#pragma once
// Autosave and recovery: while a project has unsaved changes, the editor writes it now and then
// to a file of its own in the user's state folder; a clean end or a save removes that file, so a
// file found there at the next start was left by an editor that crashed or was killed, and its
// work can be restored.
//
// Each running editor has its own file, "<session>.tslo", and holds "<session>.lock" while it
// runs, so a second editor neither overwrites nor offers to restore the work of one still running.

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "core/project/layers_file.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;

// $XDG_STATE_HOME/tessello/autosave, or ~/.local/state/tessello/autosave without it.
QString AutosaveFolder();

// The project text a save would write (settings, photo list, every layer), with the project's
// own file and name kept beside it. Made without the progress window: it runs on the window's
// thread while the user works.
QByteArray AutosaveText(const CollageDocument& doc, const QString& programFolder);

// Opens an autosaved text into the document as LoadCollageProject does (with the failures met on
// the way), then gives the document back the file and name of the project it was made from
// (untitled when it had none) and marks it modified: the restored work is not in its project
// file yet.
Result<OpenFailures> RestoreAutosavedProject(CollageDocument& doc, const QString& file,
                                             const QString& programFolder);

class AutosaveSession {
 public:
  // Makes the folder and takes this session's lock; without them (a read-only home) the session
  // still runs, and Write fails with the reason.
  explicit AutosaveSession(const QString& folder);
  // A clean end: waits for a write in flight, then removes the file and the lock.
  ~AutosaveSession();
  AutosaveSession(const AutosaveSession&) = delete;
  AutosaveSession& operator=(const AutosaveSession&) = delete;

  const QString& File() const { return file_; }

  // Writes text to the session's file on the process's thread pool, through the atomic writer.
  // False (nothing started) while the previous write is still running.
  bool Write(QByteArray text);
  bool Writing() const;
  // The result of the last write that has ended (ok when none was made), without waiting.
  Status Last();
  // Waits for a write in flight; the result of the last write.
  Status Wait();
  // Waits for a write in flight and removes the file: the work is saved or given up.
  void Discard();

  // Autosaved files of editors that ended without removing them. Each is claimed (its lock is
  // taken) so no other editor offers it too, until Forget.
  QStringList Orphans();
  // Removes an orphan and its lock, once it has been restored or refused.
  void Forget(const QString& orphan);

 private:
  QString folder_, file_;
  QLockFile lock_;
  std::map<QString, std::unique_ptr<QLockFile>> claimed_;
  // Guards the two below, which the pool's write sets when it ends.
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool writing_ = false;
  Status last_;
};

}  // namespace tessello
