/*
 * Keeps one autosave file per session beside a lock file in the state folder, and finds and claims
 * the files of sessions that ended without removing theirs. AutosaveText builds the project text
 * on the caller's thread, and Write hands that text to the thread pool. The mutex-guarded writing_
 * flag, together with the ended_ condition, lets Wait, Discard and the destructor block until the
 * pool's write has ended. Orphans takes a foreign file's lock only when its owner is gone, and
 * keeps that lock until Forget or destruction.
 */
#include "core/project/autosave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/engine/collage_document.h"
#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"
#include "core/project/layers_file.h"
#include "core/project/project_io.h"
#include "core/support/atomic_file.h"
#include "core/support/thread_pool.h"

namespace tessello {

namespace {

// Where the autosaved text keeps the project it was made from.
const QString kAutosaveSection = QStringLiteral("Autosave");
const QString kProjectFileKey = QStringLiteral("ProjectFile");
const QString kProjectNameKey = QStringLiteral("ProjectName");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kTextSuffix = QStringLiteral(".tslo");

QString LockOf(const QString& file) {
  // Replaces the text suffix with the lock suffix, so "123-456.tslo" becomes "123-456.lock". The
  // file name must end in kTextSuffix for the cut to be right.
  return file.left(file.size() - kTextSuffix.size()) + kLockSuffix;
}

// Unique for the machine's life: a process id comes round again, a start time with it does not.
QString SessionName() {
  return QStringLiteral("%1-%2")
      .arg(QCoreApplication::applicationPid())
      .arg(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

QString AutosaveFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // The base directory specification ignores a relative path.
  if (state.isEmpty() || QDir::isRelativePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/tessello/autosave");
}

QByteArray AutosaveText(const CollageDocument& doc, const QString& programFolder) {
  IniFile ini;
  WriteCollageSettings(ini, doc.settings, programFolder);
  WritePhotoList(ini, doc.settings.collageType, doc.photos, doc.largePhotos);
  // k counts only the layers that WriteLayerSection actually wrote, so the stored Layers count
  // matches the sections present even when a layer is skipped.
  int k = 0;
  for (int i = 0; i < doc.layers.Count(); ++i)
    if (WriteLayerSection(ini, k, *doc.layers.At(i))) ++k;
  ini.WriteInteger(QStringLiteral("Collage"), QStringLiteral("Layers"), k);
  ini.WriteString(kAutosaveSection, kProjectFileKey, doc.CurrentProjectFile);
  ini.WriteString(kAutosaveSection, kProjectNameKey, doc.ProjectName);
  return ini.ToBytes();
}

Result<OpenFailures> RestoreAutosavedProject(CollageDocument& doc, const QString& file,
                                             const QString& programFolder) {
  IniFile origin;
  // The file is read here first, so an unreadable file fails before LoadCollageProject runs on the
  // document.
  if (Status read = origin.Load(file); !read.ok()) return read;
  Result<OpenFailures> opened = LoadCollageProject(doc, file, programFolder);
  if (!opened.ok()) return opened;
  doc.CurrentProjectFile = origin.ReadString(kAutosaveSection, kProjectFileKey, QString());
  doc.ProjectName = origin.ReadString(kAutosaveSection, kProjectNameKey, QString());
  if (doc.ProjectName.isEmpty())
    doc.ProjectName = ProjectNameOf(doc.CurrentProjectFile, MessageText("CAPTION_DEFAULT_TSLO"));
  doc.SetModified(true);
  emit doc.Notifier().nameChanged();
  return opened;
}

AutosaveSession::AutosaveSession(const QString& folder)
    : folder_(folder),
      file_(QDir(folder).filePath(SessionName() + kTextSuffix)),
      lock_(LockOf(file_)) {
  QDir().mkpath(folder_);
  // Only the process id decides whether a session still runs, never the lock's age.
  lock_.setStaleLockTime(0);
  // A lock that cannot be taken is not treated as an error; the session still writes its file.
  lock_.tryLock(0);
}

AutosaveSession::~AutosaveSession() {
  Discard();
  // Releases the locks of claimed orphans but leaves their files, so a later start can find them
  // again.
  for (auto& [file, lock] : claimed_) lock->unlock();
}

bool AutosaveSession::Write(QByteArray text) {
  {
    const std::lock_guard guard(mutex_);
    // A second write is refused rather than queued, so at most one pool task writes file_ at a
    // time and no older text can land after a newer one.
    if (writing_) return false;
    writing_ = true;
  }
  // Ahead of thumbnails: the window waits for the write when the project is saved or closed.
  ThreadPool::Instance().Submit(
      [this, text = std::move(text)] {
        const Status written = WriteFileAtomically(file_, text);
        const std::lock_guard guard(mutex_);
        last_ = written;
        writing_ = false;
        // notify_all wakes every caller blocked in Wait, not just one.
        ended_.notify_all();
      },
      kBuildPriority);
  return true;
}

bool AutosaveSession::Writing() const {
  const std::lock_guard guard(mutex_);
  return writing_;
}

Status AutosaveSession::Last() {
  const std::lock_guard guard(mutex_);
  return last_;
}

Status AutosaveSession::Wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return !writing_; });
  return last_;
}

void AutosaveSession::Discard() {
  (void)Wait();
  QFile::remove(file_);
}

QStringList AutosaveSession::Orphans() {
  QStringList found;
  const QDir dir(folder_);
  for (const QFileInfo& info :
       dir.entryInfoList({QStringLiteral("*") + kTextSuffix}, QDir::Files, QDir::Time)) {
    const QString file = info.absoluteFilePath();
    // Skips this session's own file and any file already claimed, whose lock this session holds
    // already.
    if (file == QFileInfo(file_).absoluteFilePath() || claimed_.count(file)) continue;
    auto lock = std::make_unique<QLockFile>(LockOf(file));
    lock->setStaleLockTime(0);
    // Taken only when its editor is gone: a running one still holds it.
    if (!lock->tryLock(0)) continue;
    found << file;
    claimed_[file] = std::move(lock);
  }
  return found;
}

void AutosaveSession::Forget(const QString& orphan) {
  QFile::remove(orphan);
  // The file is removed even if it was never claimed; only a claimed file has a lock here to
  // release.
  const auto it = claimed_.find(orphan);
  if (it == claimed_.end()) return;
  it->second->unlock();
  claimed_.erase(it);
}

}  // namespace tessello
