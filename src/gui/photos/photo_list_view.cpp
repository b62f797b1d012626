#include "gui/photos/photo_list_view.h"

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

}  // namespace tessello
