#include "gui/photos/thumbnail_source.h"

#include <QCoreApplication>
#include <QPointer>
#include <limits>

#include "core/imageio/thumbnail_cache.h"

namespace tessello {

namespace {

// About 2500 thumbnails of 128 × 96: a large folder scrolls back without the disk.
constexpr qsizetype kMemoryBytes = qsizetype(128) << 20;
// A request overtaken by this many newer ones is asked for again when a list still paints it.
constexpr uint64_t kFellBehind = 32;

// Newer requests get higher priorities, all of them below zero (after a running build's work).
int PriorityOf(uint64_t stamp) {
  constexpr int kLowest = std::numeric_limits<int>::min() / 2;
  return kLowest + int(std::min<uint64_t>(stamp, uint64_t(-(kLowest + 1))));
}

}  // namespace

ThumbnailSource::ThumbnailSource(QObject* parent)
    : QObject(parent), service_(kNormalThumbnailSize) {
  memory_.setMaxCost(kMemoryBytes);
  connect(&service_, &ThumbnailService::Ready, this,
          [this](quint64 ticket, const QString& path, const QImage& image, const QString&) {
            Deliver(ticket, path, image);
          });
}

ThumbnailSource::~ThumbnailSource() = default;

ThumbnailSource& ThumbnailSource::Shared() {
  static QPointer<ThumbnailSource> shared;
  if (!shared) shared = new ThumbnailSource(QCoreApplication::instance());
  return *shared;
}

QImage ThumbnailSource::Get(const QString& path, const void* requester) {
  if (path.isEmpty()) return QImage();
  if (const QImage* image = memory_.object(path)) return *image;
  if (broken_.contains(path)) return QImage();
  const auto it = pending_.constFind(path);
  if (it == pending_.constEnd() || nextStamp_ - it->stamp > kFellBehind) Request(path, requester);
  return QImage();
}

void ThumbnailSource::Request(const QString& path, const void* requester) {
  if (const auto it = pending_.constFind(path); it != pending_.constEnd())
    service_.Cancel(it->ticket);
  const uint64_t stamp = nextStamp_++;
  pending_.insert(path, Pending{service_.Request(path, PriorityOf(stamp)), stamp, requester});
}

void ThumbnailSource::Cancel(const void* requester) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->requester == requester) {
      service_.Cancel(it->ticket);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

void ThumbnailSource::Deliver(ThumbnailService::Ticket ticket, const QString& path,
                              const QImage& image) {
  const auto it = pending_.constFind(path);
  if (it == pending_.constEnd() || it->ticket != ticket) return;
  pending_.erase(it);
  if (image.isNull())
    broken_.insert(path);
  else
    memory_.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
  emit Ready(path);
}

void ThumbnailSource::WaitForIdle() {
  service_.WaitForAll();
  QCoreApplication::sendPostedEvents(&service_);
}

void ThumbnailSource::ClearMemory() {
  memory_.clear();
  broken_.clear();
}

}  // namespace tessello
