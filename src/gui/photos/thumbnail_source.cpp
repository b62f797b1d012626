#include "gui/photos/thumbnail_source.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include "core/imageio/thumbnail_cache.h"

namespace tessello {

namespace {
// About 2500 thumbnails of 128 × 96: a large folder scrolls back without the disk.
constexpr qsizetype kMemoryBytes = qsizetype(128) << 20;
}  // namespace

ThumbnailSource::ThumbnailSource(QObject* parent) : QObject(parent) {
  memory_.setMaxCost(kMemoryBytes);
  maxWorkers_ = std::max(1, QThread::idealThreadCount());
  pool_.setMaxThreadCount(maxWorkers_);
}

ThumbnailSource::~ThumbnailSource() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  queue_.clear();
  queued_.clear();
  idle_.wait(lock, [this] { return workers_ == 0; });
  lock.unlock();
  pool_.waitForDone();
}

ThumbnailSource& ThumbnailSource::Shared() {
  static QPointer<ThumbnailSource> shared;
  if (!shared) shared = new ThumbnailSource(QCoreApplication::instance());
  return *shared;
}

QImage ThumbnailSource::Get(const QString& path, const void* requester) {
  if (path.isEmpty()) return QImage();
  if (const QImage* image = memory_.object(path)) return *image;
  if (broken_.contains(path)) return QImage();
  std::lock_guard lock(mutex_);
  if (stopping_ || running_.contains(path)) return QImage();
  if (const auto it = queued_.constFind(path); it != queued_.constEnd()) queue_.erase(*it);
  const uint64_t stamp = nextStamp_++;
  queue_.emplace(stamp, Request{path, requester});
  queued_.insert(path, stamp);
  if (workers_ < maxWorkers_ && qsizetype(workers_) < qsizetype(queue_.size())) {
    ++workers_;
    pool_.start([this] { Work(); });
  }
  return QImage();
}

void ThumbnailSource::Cancel(const void* requester) {
  std::lock_guard lock(mutex_);
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->second.requester == requester) {
      queued_.remove(it->second.path);
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
}

void ThumbnailSource::Work() {
  std::unique_lock lock(mutex_);
  while (!stopping_ && !queue_.empty()) {
    const auto last = std::prev(queue_.end());
    const QString path = last->second.path;
    queue_.erase(last);
    queued_.remove(path);
    running_.insert(path);
    lock.unlock();
    const ThumbnailResult made = LoadThumbnail(path);
    QImage image;
    if (!made.bitmap.Empty())
      image = made.bitmap.ToImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    lock.lock();
    running_.remove(path);
    if (stopping_) break;
    // Delivered on the UI thread; the destructor waits for this worker, so the object is alive.
    QMetaObject::invokeMethod(
        this, [this, path, image, fromDisk = made.fromCache] { Deliver(path, image, fromDisk); },
        Qt::QueuedConnection);
  }
  --workers_;
  idle_.notify_all();
}

void ThumbnailSource::Deliver(const QString& path, const QImage& image, bool fromDisk) {
  if (image.isNull()) {
    broken_.insert(path);
  } else {
    memory_.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    ++(fromDisk ? fromDisk_ : decoded_);
  }
  emit Ready(path);
}

void ThumbnailSource::WaitForIdle() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return workers_ == 0; });
  }
  QCoreApplication::sendPostedEvents(this);
}

void ThumbnailSource::ClearMemory() {
  memory_.clear();
  broken_.clear();
}

}  // namespace tessello
