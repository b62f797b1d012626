#include "core/imageio/thumbnails.h"

#include <QMetaObject>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <unordered_set>

#include "core/imageio/picture_reader.h"
#include "core/imageio/thumbnail_cache.h"
#include "core/locale/messages.h"
#include "core/support/thread_pool.h"

namespace tessello {

namespace {

// Up to the standard's normal size the desktop's thumbnail cache serves (and is filled); larger
// thumbnails are decoded each time. The size hint lets JPEG decode at a fraction of its size
// straight away.
Result<Bitmap32> ThumbnailBitmap(const QString& path, int size) {
  if (size <= kNormalThumbnailSize) return NormalThumbnail(path);
  Result<Picture> picture = LoadPicture(path, size);
  if (!picture.ok()) return picture.status();
  if (picture->bitmap.Empty())
    return Fail(ErrorKind::ZeroSize, MessageText("ERR_NO_PIXELS").arg(path));
  return std::move(picture->bitmap);
}

}  // namespace

Result<QImage> MakeThumbnail(const QString& path, int size) try {
  Result<Bitmap32> bitmap = ThumbnailBitmap(path, size);
  if (!bitmap.ok()) return bitmap.status();
  QImage image = bitmap->ToImage();
  if (image.width() > size || image.height() > size) {
    // Rounded, so that a picture shrunk twice (the cache's, then this size) has the sides one
    // shrinking would give it.
    const double scale = double(size) / std::max(image.width(), image.height());
    image = image.scaled(std::max(1, qRound(image.width() * scale)),
                         std::max(1, qRound(image.height() * scale)), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
} catch (const std::bad_alloc&) {
  // It runs on a pool thread, which nothing may leave.
  return Fail(ErrorKind::TooLarge, MessageText("ERR_NO_MEMORY_FOR").arg(path));
}

// What the pool's tasks share with the service; it outlives the service while tasks hold it.
struct ThumbnailService::State {
  std::mutex mutex;
  std::condition_variable idle;
  ThumbnailService* owner = nullptr;  // null once the service is gone
  std::unordered_set<Ticket> waiting;
  // Made and posted to the UI thread but not yet delivered: a cancel in between must still win.
  std::unordered_set<Ticket> posted;
  // Being made now.
  std::unordered_set<Ticket> started;
  Ticket last = 0;
};

ThumbnailService::ThumbnailService(int size, QObject* parent)
    : QObject(parent), size_(size), state_(std::make_shared<State>()) {
  state_->owner = this;
}

ThumbnailService::~ThumbnailService() {
  std::lock_guard lock(state_->mutex);
  state_->owner = nullptr;
  state_->waiting.clear();
  state_->idle.notify_all();
}

ThumbnailService::Ticket ThumbnailService::Request(const QString& path, int priority) {
  Ticket ticket;
  {
    std::lock_guard lock(state_->mutex);
    ticket = ++state_->last;
    state_->waiting.insert(ticket);
  }
  ThreadPool::Instance().Submit(
      [state = state_, ticket, path, size = size_] {
        {
          std::lock_guard lock(state->mutex);
          if (!state->waiting.count(ticket)) return;  // cancelled before it started
          state->started.insert(ticket);
        }
        const Result<QImage> made = MakeThumbnail(path, size);
        const QImage image = made.ok() ? *made : QImage();
        const QString error = made.ok() ? QString() : made.text();
        std::lock_guard lock(state->mutex);
        state->started.erase(ticket);
        if (state->waiting.erase(ticket) && state->owner) {
          ThumbnailService* service = state->owner;
          state->posted.insert(ticket);
          // Posted while the service is known to be alive; its deletion discards the event.
          QMetaObject::invokeMethod(
              service,
              [service, state, ticket, path, image, error] {
                {
                  std::lock_guard lock(state->mutex);
                  if (!state->posted.erase(ticket)) return;  // cancelled after it was made
                }
                emit service->Ready(ticket, path, image, error);
              },
              Qt::QueuedConnection);
        }
        if (state->waiting.empty()) state->idle.notify_all();
      },
      std::min(priority, 0));
  return ticket;
}

void ThumbnailService::Cancel(Ticket ticket) {
  std::lock_guard lock(state_->mutex);
  state_->waiting.erase(ticket);
  state_->posted.erase(ticket);
  if (state_->waiting.empty()) state_->idle.notify_all();
}

bool ThumbnailService::Withdraw(Ticket ticket) {
  std::lock_guard lock(state_->mutex);
  if (state_->started.count(ticket) || state_->posted.count(ticket)) return false;
  state_->waiting.erase(ticket);
  if (state_->waiting.empty()) state_->idle.notify_all();
  return true;
}

void ThumbnailService::WaitForAll() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return state_->waiting.empty(); });
}

}  // namespace tessello
