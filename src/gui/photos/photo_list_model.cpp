#include "gui/photos/photo_list_model.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tessello {

PhotoListModel::PhotoListModel(QStringList* photos, QObject* parent)
    : QAbstractListModel(parent), photos_(photos), thumbnails_(kThumbSize) {
  connect(&thumbnails_, &ThumbnailService::Ready, this,
          [this](quint64, const QString& path, const QImage& image, const QString&) {
            ThumbnailReady(path, image);
          });
}

PhotoListModel::~PhotoListModel() = default;

int PhotoListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(photos_->size());
}

QString PhotoListModel::PathAt(int i) const {
  return i >= 0 && i < photos_->size() ? photos_->at(i) : QString();
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
  const QString path = PathAt(index.row());
  if (path.isEmpty()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QFileInfo(path).fileName();
    case Qt::ToolTipRole:
    case PathRole:
      return path;
    case Qt::DecorationRole:
      return Thumbnail(path);
    default:
      return {};
  }
}

QImage PhotoListModel::Thumbnail(const QString& path) const {
  const auto it = thumbs_.constFind(path);
  if (it != thumbs_.constEnd()) return *it;
  if (!pending_.contains(path)) pending_.insert(path, thumbnails_.Request(path));
  return QImage();
}

void PhotoListModel::ThumbnailReady(const QString& path, const QImage& image) {
  pending_.remove(path);
  // An unreadable photo gets an empty thumbnail; it stays in the list.
  thumbs_.insert(path, image.isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : image);
  for (int i = 0; i < photos_->size(); ++i) {
    if (photos_->at(i) == path) {
      const QModelIndex ix = index(i);
      emit dataChanged(ix, ix, {Qt::DecorationRole});
    }
  }
}

void PhotoListModel::WaitForThumbnails() {
  thumbnails_.WaitForAll();
  QCoreApplication::sendPostedEvents(&thumbnails_);
}

void PhotoListModel::Insert(int at, const QStringList& paths) {
  if (paths.isEmpty()) return;
  at = std::clamp(at, 0, int(photos_->size()));
  beginInsertRows(QModelIndex(), at, at + int(paths.size()) - 1);
  for (int k = 0; k < paths.size(); ++k) photos_->insert(at + k, paths[k]);
  endInsertRows();
}

void PhotoListModel::Append(const QStringList& paths) { Insert(int(photos_->size()), paths); }

void PhotoListModel::Remove(int row) {
  if (row < 0 || row >= photos_->size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  photos_->removeAt(row);
  endRemoveRows();
}

void PhotoListModel::CancelThumbnails() {
  for (const ThumbnailService::Ticket ticket : std::as_const(pending_)) thumbnails_.Cancel(ticket);
  pending_.clear();
}

void PhotoListModel::Clear() {
  beginResetModel();
  CancelThumbnails();
  photos_->clear();
  endResetModel();
}

void PhotoListModel::Reset() {
  beginResetModel();
  CancelThumbnails();
  endResetModel();
}

}  // namespace tessello
