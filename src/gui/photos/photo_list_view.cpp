/*
 * Shows the photo tab's thumbnails at the model's 96-pixel size, one selection at a time. It only
 * drags out and never accepts drops. A drag carries the model's mime data for the selected row,
 * shows a thumbnail of at most 64 pixels as its picture, and offers only a copy.
 */
#include "gui/photos/photo_list_view.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include "gui/photos/photo_list_model.h"

namespace tessello {

PhotoListView::PhotoListView(QWidget* parent)
    : ThumbnailView(QSize(PhotoListModel::kThumbSize, PhotoListModel::kThumbSize), true, parent) {
  setObjectName("ImageEnMView1");
  SetFixedGap(10);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setDragDropMode(QAbstractItemView::DragOnly);
}

QMimeData* PhotoListView::DragData() const {
  const QModelIndexList rows =
      selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
  // Null when nothing is selected; startDrag then starts no drag.
  return rows.isEmpty() ? nullptr : model()->mimeData(rows);
}

void PhotoListView::startDrag(Qt::DropActions) {
  // The picker's views drag among themselves; this list drags a photo onto the canvas.
  QMimeData* data = DragData();
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const QVariant icon = currentIndex().data(Qt::DecorationRole);
  // The decoration may be a QImage, which is what PhotoListModel returns, or a QPixmap.
  const QPixmap pixmap = icon.typeId() == QMetaType::QImage
                             ? QPixmap::fromImage(icon.value<QImage>())
                             : icon.value<QPixmap>();
  if (!pixmap.isNull()) drag->setPixmap(pixmap.scaled(64, 64, Qt::KeepAspectRatio));
  // Copy only, so the photo stays in the list after it is dropped on the canvas.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace tessello
