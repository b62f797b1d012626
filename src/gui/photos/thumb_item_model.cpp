/*
 * Keeps the items in a vector and answers the view's questions from it, each row's thumbnail
 * coming from a ThumbnailSource shared with other models. Asking for a row's picture makes the
 * source request it on behalf of this model, and the source's Ready signal is turned into
 * dataChanged for every row with that path. Replacing, clearing or destroying the model withdraws
 * the requests it made, so none stay tied to items or a model that are gone.
 */
#include "gui/photos/thumb_item_model.h"

#include <QFileInfo>
#include <algorithm>

#include "gui/photos/thumbnail_source.h"

namespace tessello {

// Without a source given, the program's shared one is used, so every list built this way shares
// one memory of thumbnails.
ThumbItemModel::ThumbItemModel(QObject* parent)
    : ThumbItemModel(&ThumbnailSource::Shared(), parent) {}

ThumbItemModel::ThumbItemModel(ThumbnailSource* source, QObject* parent)
    : QAbstractListModel(parent), source_(source) {
  // Ready goes to every model on the source, and each model checks its own rows, so a thumbnail
  // that one list asked for also refreshes another list showing the same path.
  connect(source_, &ThumbnailSource::Ready, this, &ThumbItemModel::ThumbnailReady);
}

// Withdraws the requests still waiting under this model's address before the address can be
// reused.
ThumbItemModel::~ThumbItemModel() { source_->Cancel(this); }

ThumbItem ThumbItemModel::ItemOf(const QString& path) {
  return ThumbItem{path, QFileInfo(path).fileName()};
}

int ThumbItemModel::rowCount(const QModelIndex& parent) const {
  // A flat list: no index has children.
  return parent.isValid() ? 0 : Count();
}

QVariant ThumbItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const ThumbItem& item = items_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return item.caption;
    case Qt::ToolTipRole:
      return source_->ToolTip(item.path);
    case PathRole:
      return item.path;
    case Qt::DecorationRole:
      // Asked for only while the view paints the item, so what is on screen comes first.
      return source_->Get(item.path, this);
    case BrokenRole:
      return source_->IsBroken(item.path);
    default:
      return {};
  }
}

Qt::ItemFlags ThumbItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

QStringList ThumbItemModel::Paths() const {
  QStringList out;
  out.reserve(Count());
  for (const ThumbItem& item : items_) out << item.path;
  return out;
}

void ThumbItemModel::Insert(int at, const QVector<ThumbItem>& items) {
  if (items.isEmpty()) return;
  // Insert(-3, …) into five items inserts at row 0, and Insert(9, …) inserts at row 5.
  at = std::clamp(at, 0, Count());
  // Announces rows at to at+n-1: two items inserted at row 1 are rows 1 and 2.
  beginInsertRows(QModelIndex(), at, at + int(items.size()) - 1);
  for (int k = 0; k < items.size(); ++k) items_.insert(at + k, items[k]);
  endInsertRows();
}

void ThumbItemModel::Remove(int row) {
  if (row < 0 || row >= Count()) return;
  beginRemoveRows(QModelIndex(), row, row);
  items_.removeAt(row);
  endRemoveRows();
}

void ThumbItemModel::RemoveRows(QList<int> rows) {
  // Highest rows first, so removing one never shifts a row still to be removed: {1, 3, 3} becomes
  // {3, 1}, and row 3 goes before row 1.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  // Without this, a duplicated row would be removed twice, and the second time a different item
  // would be lost.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows) Remove(row);
}

void ThumbItemModel::Clear() { SetItems({}); }

void ThumbItemModel::SetItems(const QVector<ThumbItem>& items) {
  source_->Cancel(this);
  beginResetModel();
  items_ = items;
  endResetModel();
}

void ThumbItemModel::WantThumbnails(const QList<int>& rows) {
  QStringList paths;
  paths.reserve(rows.size());
  for (int row : rows)
    if (row >= 0 && row < Count()) paths << items_[row].path;
  source_->Want(this, paths);
}

void ThumbItemModel::ThumbnailReady(const QString& path) {
  for (int i = 0; i < Count(); ++i) {
    // No break: the same path may sit in several rows, and each of them is repainted.
    if (items_[i].path == path) {
      const QModelIndex ix = index(i);
      emit dataChanged(ix, ix, {Qt::DecorationRole, BrokenRole});
    }
  }
}

}  // namespace tessello
