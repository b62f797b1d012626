/*
 * Every thumbnail request is tracked in pending_ by path, with the service's ticket, a stamp that
 * sets its priority and the requester it belongs to. Get and Want create requests, and Withdraw
 * takes back one the service has not yet started. Deliver moves a finished request into the memory
 * cache or into broken_ and emits Ready, so that lists ask again with Get. Stamps only grow, so a
 * later request always outranks an earlier one.
 */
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
  // kLowest is -1073741824 and stamps are capped at 1073741823, so stamp 0 gives -1073741824,
  // stamp 5 gives -1073741819, and every stamp from the cap on gives -1.
  constexpr int kLowest = std::numeric_limits<int>::min() / 2;
  return kLowest + int(std::min<uint64_t>(stamp, uint64_t(-(kLowest + 1))));
}

}  // namespace

ThumbnailSource::ThumbnailSource(QObject* parent)
    : QObject(parent), service_(kNormalThumbnailSize) {
  // Costs are given in bytes when images are inserted, so the limit is 128 MiB, and QCache deletes
  // the least recently used images past it.
  memory_.setMaxCost(kMemoryBytes);
  connect(&service_, &ThumbnailService::Ready, this,
          [this](quint64 ticket, const QString& path, const QImage& image, const QString& error) {
            Deliver(ticket, path, image, error);
          });
}

ThumbnailSource::~ThumbnailSource() = default;

ThumbnailSource& ThumbnailSource::Shared() {
  // The QPointer clears itself once the application object deletes the source, so a later call
  // makes a new one instead of returning a dead reference.
  static QPointer<ThumbnailSource> shared;
  if (!shared) shared = new ThumbnailSource(QCoreApplication::instance());
  return *shared;
}

QImage ThumbnailSource::Get(const QString& path, const void* requester) {
  if (path.isEmpty()) return QImage();
  if (const QImage* image = memory_.object(path)) return *image;
  // A picture known to be unreadable is not asked for again.
  if (broken_.contains(path)) return QImage();
  const auto it = pending_.constFind(path);
  // Asks again only when nothing is pending or the pending stamp is more than 32 behind: a request
  // stamped 10 when nextStamp_ is 43 (33 behind) is sent again with stamp 43.
  if (it == pending_.constEnd() || nextStamp_ - it->stamp > kFellBehind)
    Request(path, requester, nextStamp_++);
  return QImage();
}

void ThumbnailSource::Want(const void* requester, const QStringList& paths) {
  const QSet<QString> wanted(paths.begin(), paths.end());
  QStringList unwanted;
  for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
    if (it->requester == requester && !wanted.contains(it.key())) unwanted << it.key();
  // Withdrawing first means this requester's old requests stop competing with the new list.
  for (const QString& path : unwanted) Withdraw(path);
  // The first path gets the newest stamp, so the highest priority.
  const uint64_t base = nextStamp_;
  // Reserves one stamp per path, so skipped paths also use theirs.
  nextStamp_ += uint64_t(paths.size());
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString& path = paths[i];
    if (path.isEmpty() || memory_.contains(path) || broken_.contains(path)) continue;
    // With three paths and base 100, the paths get stamps 102, 101 and 100.
    Request(path, requester, base + uint64_t(paths.size() - 1 - i));
  }
}

void ThumbnailSource::Request(const QString& path, const void* requester, uint64_t stamp) {
  // When the old request is already being made it stays and its ticket stays pending, so its
  // result is still accepted.
  if (pending_.contains(path) && !Withdraw(path)) return;  // being made: it comes anyway
  pending_.insert(path, Pending{service_.Request(path, PriorityOf(stamp)), stamp, requester});
}

bool ThumbnailSource::Withdraw(const QString& path) {
  const auto it = pending_.constFind(path);
  if (it == pending_.constEnd()) return true;
  if (!service_.Withdraw(it->ticket)) return false;
  pending_.erase(it);
  return true;
}

void ThumbnailSource::Cancel(const void* requester) {
  QStringList mine;
  for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
    if (it->requester == requester) mine << it.key();
  for (const QString& path : mine) Withdraw(path);
}

void ThumbnailSource::Deliver(ThumbnailService::Ticket ticket, const QString& path,
                              const QImage& image, const QString& error) {
  const auto it = pending_.constFind(path);
  // A result whose path is not pending, or whose ticket is not the pending one, is dropped: it is
  // neither kept nor announced.
  if (it == pending_.constEnd() || it->ticket != ticket) return;
  pending_.erase(it);
  // A null image means the read failed, and the service's error is kept as the reason.
  if (image.isNull())
    broken_.insert(path, error);
  else
    memory_.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
  emit Ready(path);
}

QString ThumbnailSource::ToolTip(const QString& path, const QString& reason) const {
  // An explicit reason wins over the stored one, and no reason at all gives just the path.
  const QString why = reason.isEmpty() ? BrokenReason(path) : reason;
  if (why.isEmpty()) return path;
  // The reader's reason often begins with the path; it is shown once.
  if (why.startsWith(path)) return why;
  return path + QLatin1Char('\n') + why;
}

void ThumbnailSource::WaitForIdle() {
  service_.WaitForAll();
  // After WaitForAll, the events already posted to the service are sent now, so results arrive
  // before this returns.
  QCoreApplication::sendPostedEvents(&service_);
}

void ThumbnailSource::ClearMemory() {
  memory_.clear();
  // Clearing broken_ as well lets pictures that failed be tried again.
  broken_.clear();
}

}  // namespace tessello
