/*
 * Shows a grid of picture thumbnails that fill in as the thumbnail service delivers them. AddFile
 * appends an item with a transparent placeholder and stores the file's path and the service's
 * ticket in the item's data. When the service reports an image, ThumbnailReady finds the item by
 * that ticket and replaces its icon with the picture from ShadowedThumbnail. The delegate paints
 * every cell at one fixed size, and UpdateGap spreads the cells over the width again whenever an
 * item is added or the list is resized.
 */
#include "gui/controls/thumbnail_list.h"
#include "gui/support/texts.h"

#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tessello {

namespace {

constexpr int kShadow = 6;
constexpr int kMargin = 6;  // between a thumbnail's shadow and its cell's edge
constexpr int kPathRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

// Paints the thumbnail centred in its cell and, when selected, a frame around it; no caption
// and no highlight band.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  ThumbnailDelegate(int cell, QColor frame, QObject* parent)
      : QStyledItemDelegate(parent), cell_(cell), frame_(frame) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(cell_, cell_);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    const QRect cell = option.rect;
    // The icon square is the cell minus both margins, which is the thumbnail plus its shadow: the
    // same size as the icon set in the constructor.
    const int side = cell_ - 2 * kMargin;
    const QRect place(cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2,
                      side, side);
    icon.paint(p, place);
    if (option.state & QStyle::State_Selected) {
      p->save();
      p->setPen(QPen(frame_, 2));
      p->setBrush(Qt::NoBrush);
      // A 2-pixel frame inset by 2 pixels stays inside the cell.
      p->drawRect(cell.adjusted(2, 2, -2, -2));
      p->restore();
    }
  }

 private:
  int cell_;
  QColor frame_;
};

}  // namespace

int ThumbnailGridGap(int clientWidth, int cellWidth) {
  if (cellWidth <= 0 || clientWidth < cellWidth) return 0;
  const int n = clientWidth / cellWidth;
  // A client width of 530 with cells of 100 gives 5 columns and 30 pixels left over, so 30 / 6 = 5
  // per gap; a width of 500 leaves no gap.
  return (clientWidth % cellWidth) / (n + 1);
}

QImage ShadowedThumbnail(const QImage& thumbnail, int size) {
  QImage canvas(size + kShadow, size + kShadow, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  if (thumbnail.isNull()) return canvas;
  const QImage image = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QRect place((size - image.width()) / 2, (size - image.height()) / 2, image.width(),
                    image.height());
  QPainter p(&canvas);
  p.setPen(Qt::NoPen);
  // Six rounded rectangles are offset from 6 down to 1 pixels, with alpha 10 for the farthest up
  // to 40 for the nearest. They overlap, so the shadow darkens toward the picture, which is drawn
  // over the part they share.
  for (int i = kShadow; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 10 + 6 * (kShadow - i)));
    p.drawRoundedRect(place.translated(i, i), 2, 2);
  }
  p.drawImage(place, image);
  return canvas;
}

ThumbnailList::ThumbnailList(int thumbSize, QColor frameColor, QWidget* parent)
    : QListWidget(parent),
      thumb_(thumbSize),
      cell_(thumbSize + kShadow + 2 * kMargin),
      thumbnails_(thumbSize) {
  setViewMode(QListView::IconMode);
  setIconSize(QSize(thumb_ + kShadow, thumb_ + kShadow));
  // Adjust lays the items out again on every resize, and Static keeps them from being dragged.
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setWrapping(true);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new ThumbnailDelegate(cell_, frameColor, this));
  connect(&thumbnails_, &ThumbnailService::Ready, this,
          [this](quint64 ticket, const QString&, const QImage& image, const QString&) {
            ThumbnailReady(ticket, image);
          });
}

QListWidgetItem* ThumbnailList::AddFile(const QString& path) {
  // A clear square stands in until the thumbnail is decoded.
  QPixmap blank(thumb_ + kShadow, thumb_ + kShadow);
  blank.fill(Qt::transparent);
  auto* item = new QListWidgetItem(QIcon(blank), QString(), this);
  item->setData(kPathRole, path);
  item->setData(kIdRole, QVariant::fromValue(quint64(thumbnails_.Request(path))));
  item->setToolTip(PlainToolTip(QFileInfo(path).fileName()));
  ++pending_;
  UpdateGap();
  return item;
}

void ThumbnailList::ThumbnailReady(quint64 ticket, const QImage& image) {
  // Decremented for every reply, including one whose item is gone.
  --pending_;
  // The item may have been removed meanwhile: it is found by its ticket, not its row. A file
  // that cannot be read keeps its blank square.
  for (int row = 0; row < count(); ++row) {
    if (item(row)->data(kIdRole).value<quint64>() == ticket) {
      item(row)->setIcon(QIcon(QPixmap::fromImage(ShadowedThumbnail(image, thumb_))));
      return;
    }
  }
}

QString ThumbnailList::FileAt(int row) const {
  const QListWidgetItem* i = item(row);
  return i ? i->data(kPathRole).toString() : QString();
}

QString ThumbnailList::SelectedFile() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(kPathRole).toString();
}

int ThumbnailList::RowOf(const QString& path) const {
  for (int row = 0; row < count(); ++row)
    if (FileAt(row) == path) return row;
  return -1;
}

void ThumbnailList::SelectRow(int row) {
  clearSelection();
  if (row < 0 || row >= count()) return;
  setCurrentRow(row);
  item(row)->setSelected(true);
}

void ThumbnailList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  UpdateGap();
}

void ThumbnailList::UpdateGap() {
  // The scroll bar's width is always taken off, whether the bar is shown or not, so the gap does
  // not change when the bar appears.
  const int client = contentsRect().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int gap = ThumbnailGridGap(client, cell_);
  // The spacing is set only when it changes, so an unchanged gap leaves the layout alone.
  if (spacing() != gap) setSpacing(gap);
}

}  // namespace tessello
