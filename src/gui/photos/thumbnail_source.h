#pragma once
// Thumbnails for the thumbnail lists, made off the UI thread: the desktop's thumbnail cache
// first, otherwise the picture decoded at thumbnail size and stored there. They are kept in
// memory while there is room and handed out as they arrive. The latest request is served first
// (asking again for a queued one moves it to the front), so the thumbnails a list is painting
// now come before those scrolled past; a list that is emptied or refilled cancels what it still
// waits for.

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace tessello {

class ThumbnailSource : public QObject {
  Q_OBJECT
 public:
  explicit ThumbnailSource(QObject* parent = nullptr);
  ~ThumbnailSource() override;

  // The program's one source (owned by the application object).
  static ThumbnailSource& Shared();

  // The thumbnail of path when it is ready, else a null image, and the path is queued (again,
  // at the front) for requester. Thumbnails are at most 128 pixels on their longer side.
  QImage Get(const QString& path, const void* requester);
  // True when the picture could not be read (the list shows a broken-picture mark).
  bool IsBroken(const QString& path) const { return broken_.contains(path); }
  // Drops the queued requests last made by requester; work already started finishes.
  void Cancel(const void* requester);
  // Waits until nothing is queued or being made, then delivers what arrived (tests, benchmarks).
  void WaitForIdle();
  // Forgets the thumbnails kept in memory (benchmarks of the disk cache).
  void ClearMemory();
  // How many thumbnails came from the disk cache and how many were decoded.
  int FromDiskCount() const { return fromDisk_; }
  int DecodedCount() const { return decoded_; }

 signals:
  // The thumbnail (or the broken mark) of path is ready to be asked for with Get.
  void Ready(const QString& path);

 private:
  struct Request {
    QString path;
    const void* requester;
  };
  void Work();
  void Deliver(const QString& path, const QImage& image, bool fromDisk);

  // UI thread only.
  QCache<QString, QImage> memory_;
  QSet<QString> broken_;
  int fromDisk_ = 0, decoded_ = 0;

  // Not Qt's global pool: Qt's own painting splits large fills over that one and would wait
  // behind a queue of decodes.
  QThreadPool pool_;

  // Shared with the workers, under mutex_.
  std::mutex mutex_;
  std::condition_variable idle_;
  std::map<uint64_t, Request> queue_;  // by stamp; the highest is served first
  QHash<QString, uint64_t> queued_;    // path -> its stamp in queue_
  QSet<QString> running_;              // being made now
  uint64_t nextStamp_ = 0;
  int workers_ = 0;
  int maxWorkers_ = 1;
  bool stopping_ = false;
};

}  // namespace tessello
