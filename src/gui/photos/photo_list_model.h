#pragma once
// The photo list as a thumbnail view's model: one row per photo path of the collage's list, in
// its order. Thumbnails come from the core's thumbnail service, off this thread, and appear when
// ready, so a list of thousands of photos scrolls without waiting for the disk.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>

#include "core/imageio/thumbnails.h"

namespace tessello {

class PhotoListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kThumbSize = 96;
  enum Roles { PathRole = Qt::UserRole + 1 };

  // The model shows and edits this list (owned by the collage).
  explicit PhotoListModel(QStringList* photos, QObject* parent = nullptr);
  ~PhotoListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int Count() const { return int(photos_->size()); }
  // The path of photo i, empty for an index outside the list.
  QString PathAt(int i) const;
  void Insert(int at, const QStringList& paths);
  void Append(const QStringList& paths);
  void Remove(int row);
  void Clear();
  // The list was replaced from outside (a project was opened).
  void Reset();

  // The thumbnail when it is decoded; starts decoding otherwise.
  QImage Thumbnail(const QString& path) const;
  // Waits for every pending thumbnail (tests and shutdown).
  void WaitForThumbnails();

 private:
  void ThumbnailReady(const QString& path, const QImage& image);
  // Photos that left the list need no thumbnail.
  void CancelThumbnails();

  QStringList* photos_;
  mutable QHash<QString, QImage> thumbs_;
  mutable QHash<QString, ThumbnailService::Ticket> pending_;
  mutable ThumbnailService thumbnails_;
};

}  // namespace tessello
