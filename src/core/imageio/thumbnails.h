#pragma once
// Thumbnails of picture files, made by the core's own reader (so every format we build with has
// one, and the reader's size limits apply) on the process's thread pool, never on the thread
// that asks. Requests carry a priority and can be cancelled, so a view can ask for what it shows
// first and drop what scrolled away.

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/support/status.h"

namespace tessello {

// The picture reduced to fit size × size, its aspect kept and turned upright; never larger than
// the picture itself. Format ARGB32 premultiplied, ready to paint. Sizes up to 128 go through the
// desktop's shared thumbnail cache (thumbnail_cache.h).
Result<QImage> MakeThumbnail(const QString& path, int size);

class ThumbnailService : public QObject {
  Q_OBJECT
 public:
  using Ticket = uint64_t;

  explicit ThumbnailService(int size, QObject* parent = nullptr);
  // Drops what has not started; what is being made finishes unseen.
  ~ThumbnailService() override;

  int Size() const { return size_; }
  // Queues the thumbnail of path; Ready comes on this object's thread. Higher priorities first,
  // all of them (at most 0) after the work of a running build.
  Ticket Request(const QString& path, int priority = 0);
  // The request's Ready will not come (unless it was already on its way).
  void Cancel(Ticket ticket);
  // Cancels the request only when it has not started: true then. A request being made or made
  // already is left to deliver (false), so a picture is never decoded twice because its request was
  // moved in the queue.
  bool Withdraw(Ticket ticket);
  // Blocks until every request made so far is made or cancelled (tests and shutdown); Ready
  // signals still wait in the event queue.
  void WaitForAll();

 signals:
  // image is null when the file cannot be read; error then says why.
  void Ready(quint64 ticket, const QString& path, const QImage& image, const QString& error);

 private:
  struct State;
  const int size_;
  std::shared_ptr<State> state_;
};

}  // namespace tessello
