#include "gui/photos/photo_list_view.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "gui/photos/photo_list_model.h"

namespace tessello {

namespace {
constexpr int kThumb = PhotoListModel::kThumbSize;
constexpr int kCaption = 18;

class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(kThumb + 12, kThumb + 12 + kCaption);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& opt,
             const QModelIndex& index) const override {
    p->save();
    const QRect cell = opt.rect;
    const QImage img = index.data(Qt::DecorationRole).value<QImage>();
    const QRect box(cell.left() + 6, cell.top() + 6, kThumb, kThumb);
    if (!img.isNull() && img.width() > 1) {
      QRect r(QPoint(0, 0), img.size());
      r.moveCenter(box.center());
      // A soft shadow: a few widening, fading rectangles down and to the right.
      for (int i = 4; i >= 1; --i) {
        p->fillRect(r.translated(i, i), QColor(0, 0, 0, 18 + 10 * (4 - i)));
      }
      p->drawImage(r, img);
    } else {
      p->setPen(QColor(200, 200, 200));
      p->drawRect(box.adjusted(20, 20, -21, -21));
    }
    p->setPen(Qt::black);
    const QRect text(cell.left() + 2, box.bottom() + 4, cell.width() - 4, kCaption);
    // Long names are shortened on the left, where the name's end says most.
    p->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideLeft,
                                           text.width()));
    if (opt.state & QStyle::State_Selected) {
      p->setPen(QPen(Qt::red, 2));
      p->setBrush(Qt::NoBrush);
      p->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    p->restore();
  }
};
}  // namespace

PhotoListView::PhotoListView(QWidget* parent) : QListView(parent) {
  setObjectName("ImageEnMView1");
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setSpacing(5);  // 10 pixels between neighbours
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new ThumbnailDelegate(this));
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
}

int PhotoListView::SelectedRow() const {
  const QModelIndexList sel =
      selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
  return sel.isEmpty() ? -1 : sel.first().row();
}

}  // namespace tessello
