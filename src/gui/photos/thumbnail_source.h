#pragma once
// The thumbnails the thumbnail lists show: made by the core's thumbnail service (off the UI
// thread, through the desktop's thumbnail cache), kept in memory while there is room and shared
// by every list, so the photos picked in the picker arrive in the photo list with their
// thumbnails. A list says which pictures it wants, in the order it wants them (what it shows,
// then what lies near); what it no longer wants is cancelled unless it is being made. The latest
// request goes first, so the thumbnails a list is painting now come before those scrolled past.
// A picture is decoded at most once in a run: a request is only ever moved in the queue while it
// waits, and what is made is kept (here, or in the desktop's cache when memory runs short).

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/imageio/thumbnails.h"

namespace tessello {

class ThumbnailSource : public QObject {
  Q_OBJECT
 public:
  explicit ThumbnailSource(QObject* parent = nullptr);
  ~ThumbnailSource() override;

  // The program's one source (owned by the application object).
  static ThumbnailSource& Shared();

  // The thumbnail of path when it is ready, else a null image, and the path is asked for on
  // behalf of requester. Thumbnails are at most 128 pixels on their longer side.
  QImage Get(const QString& path, const void* requester);
  // True when the picture could not be read (the list shows a broken-picture mark).
  bool IsBroken(const QString& path) const { return broken_.contains(path); }
  // Why that picture could not be read (empty when it could, or is not known yet).
  QString BrokenReason(const QString& path) const { return broken_.value(path); }
  // What a list's tool tip says of a picture: its path, and for a broken one why (`reason`, or
  // the reader's own when none is given).
  QString ToolTip(const QString& path, const QString& reason = QString()) const;
  // The thumbnails requester wants now, the most wanted first: they are asked for in that order
  // ahead of everything asked for before, and requester's requests for any other path are
  // cancelled.
  void Want(const void* requester, const QStringList& paths);
  // Drops the requests last made by requester.
  void Cancel(const void* requester);
  // Waits until every request is made or cancelled and delivers what arrived (tests, benchmarks).
  void WaitForIdle();
  // Forgets the thumbnails kept in memory (benchmarks of the disk cache).
  void ClearMemory();

 signals:
  // The thumbnail (or the broken mark) of path is ready to be asked for with Get.
  void Ready(const QString& path);

 private:
  struct Pending {
    ThumbnailService::Ticket ticket;
    uint64_t stamp;
    const void* requester;
  };
  void Request(const QString& path, const void* requester, uint64_t stamp);
  // Cancels a waiting request; false when it is being made (it will still arrive).
  bool Withdraw(const QString& path);
  void Deliver(ThumbnailService::Ticket ticket, const QString& path, const QImage& image,
               const QString& error);

  ThumbnailService service_;
  QCache<QString, QImage> memory_;
  QHash<QString, QString> broken_;  // the picture and why it could not be read
  QHash<QString, Pending> pending_;
  uint64_t nextStamp_ = 0;
};

}  // namespace tessello
