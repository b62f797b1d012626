/*
 * Exposes a photo path list owned elsewhere, through a pointer, as a list model. Insert, Remove
 * and Clear edit that list between the begin and end notifications, so attached views stay in
 * step; Reset only tells views that the list was replaced from outside. Each role is worked out
 * from the row's path when asked. Thumbnails come from the shared ThumbnailSource, which is asked
 * on this model's behalf, and its Ready signal is mapped back to every row holding that path.
 * Captions can carry a badge from a callback, and unreadable_ maps paths to reasons for the tool
 * tip and the broken flag.
 */
#include "gui/photos/photo_list_model.h"

#include <QFileInfo>
#include <QMimeData>

#include "gui/photos/thumb_item_model.h"
#include "gui/photos/thumbnail_source.h"

namespace tessello {

// Views that draw both models read the broken flag by the same role number.
static_assert(int(PhotoListModel::BrokenRole) == int(ThumbItemModel::BrokenRole));

PhotoListModel::PhotoListModel(QStringList* photos, QObject* parent)
    : QAbstractListModel(parent), photos_(photos) {
  connect(&ThumbnailSource::Shared(), &ThumbnailSource::Ready, this,
          &PhotoListModel::ThumbnailReady);
}

// Pairs with Get(path, this) in Thumbnail, which names this model when asking the shared source.
PhotoListModel::~PhotoListModel() { ThumbnailSource::Shared().Cancel(this); }

int PhotoListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : int(photos_->size());
}

Qt::ItemFlags PhotoListModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractListModel::flags(index);
  // Only real rows can be dragged.
  return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList PhotoListModel::mimeTypes() const { return {kPhotoMimeType}; }

QMimeData* PhotoListModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  // Only the first index's path is carried, even when several are given.
  data->setData(kPhotoMimeType, PathAt(indexes.first().row()).toUtf8());
  return data;
}

void PhotoListModel::BadgesChanged() {
  // An empty list is skipped, since index(-1) would be invalid.
  if (!photos_->isEmpty()) emit dataChanged(index(0), index(Count() - 1), {Qt::DisplayRole});
}

QString PhotoListModel::PathAt(int i) const {
  return i >= 0 && i < photos_->size() ? photos_->at(i) : QString();
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
  const QString path = PathAt(index.row());
  // An invalid index gives row −1 and so an empty path; no role has data then.
  if (path.isEmpty()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const QString badge = badge_ ? badge_(path) : QString();
      // After the name: a long caption is shortened on the left.
      return badge.isEmpty() ? QFileInfo(path).fileName()
                             : QFileInfo(path).fileName() + u' ' + badge;
    }
    case Qt::ToolTipRole:
      // value() gives an empty reason for a photo that is not listed as unreadable.
      return ThumbnailSource::Shared().ToolTip(path, unreadable_.value(path));
    case PathRole:
      return path;
    case Qt::DecorationRole:
      return Thumbnail(path);
    case BrokenRole:
      // Broken either because the last build could not read the photo or because the thumbnail
      // source found it broken.
      return unreadable_.contains(path) || ThumbnailSource::Shared().IsBroken(path);
    default:
      return {};
  }
}

QImage PhotoListModel::Thumbnail(const QString& path) const {
  return ThumbnailSource::Shared().Get(path, this);
}

void PhotoListModel::ThumbnailReady(const QString& path) {
  // A path can appear in several rows; each of them is refreshed.
  for (int i = 0; i < photos_->size(); ++i) {
    if (photos_->at(i) == path) {
      const QModelIndex ix = index(i);
      emit dataChanged(ix, ix, {Qt::DecorationRole, BrokenRole});
    }
  }
}

void PhotoListModel::WaitForThumbnails() { ThumbnailSource::Shared().WaitForIdle(); }

void PhotoListModel::Insert(int at, const QStringList& paths) {
  if (paths.isEmpty()) return;
  // Out-of-range positions are pulled in: on a list of 5, at = −3 inserts at 0 and at = 99 appends
  // at 5.
  at = std::clamp(at, 0, int(photos_->size()));
  // Inserting 2 paths at 1 announces rows 1..2.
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

void PhotoListModel::Clear() {
  beginResetModel();
  photos_->clear();
  endResetModel();
}

void PhotoListModel::MarkUnreadable(const QHash<QString, QString>& reasons) {
  // An unchanged set of reasons emits nothing.
  if (reasons == unreadable_) return;
  unreadable_ = reasons;
  if (!photos_->isEmpty())
    emit dataChanged(index(0), index(int(photos_->size()) - 1), {Qt::ToolTipRole, BrokenRole});
}

void PhotoListModel::Reset() {
  // Nothing changes between the two calls; views simply re-read the whole list.
  beginResetModel();
  endResetModel();
}

}  // namespace tessello
