/*
 * A QListView in icon mode that lays items out on a fixed grid and paints them through
 * ThumbnailDelegate, whose request for each visible item's picture is what starts thumbnail
 * loading. Scrolling, relayout and showing each schedule one deferred pass that finds the visible
 * rows by halving and tells a ThumbItemModel which rows it wants: the visible ones, then a screen
 * after, then a screen before. Drags carry only a private format with no data; a view accepts
 * drops only from widgets registered with AcceptDropsFrom and emits Dropped with the position,
 * leaving it to the handler to move items. The order in which items were selected is kept in
 * order_ for SelectionOrder.
 */
#include "gui/photos/thumbnail_view.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "gui/photos/thumb_item_model.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

constexpr int kCaptionHeight = 18;
constexpr int kPadding = 4;
constexpr int kInset = 4;
// The data under this format stays empty: it only marks a drag as coming from a thumbnail view.
constexpr char kDragFormat[] = "application/x-tessello-thumbnails";

QImage ImageOf(const QVariant& v) {
  // Accepts an image or a pixmap from the decoration role, and anything else gives a null image.
  if (v.canConvert<QImage>()) return v.value<QImage>();
  if (v.canConvert<QPixmap>()) return v.value<QPixmap>().toImage();
  return QImage();
}

// A picture that could not be read: an empty sheet with a torn corner and a red cross.
void DrawBrokenMark(QPainter* p, const QRect& box) {
  // The sheet is half the box's width and two thirds of its height: a 128×96 box gives a 64×64
  // sheet.
  const QRect sheet = QRect(0, 0, box.width() / 2, box.height() * 2 / 3);
  QRect r = sheet;
  r.moveCenter(box.center());
  p->setPen(QPen(QColor(150, 150, 150), 1));
  p->setBrush(QColor(245, 245, 245));
  p->drawRect(r);
  p->setPen(QPen(QColor(200, 40, 40), 2));
  // Insets the cross by a quarter of the width and a third of the height on each side: a 64×64
  // sheet gives a 32×22 cross.
  const QRect cross = r.adjusted(r.width() / 4, r.height() / 3, -r.width() / 4, -r.height() / 3);
  p->drawLine(cross.topLeft(), cross.bottomRight());
  p->drawLine(cross.topRight(), cross.bottomLeft());
}

class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  explicit ThumbnailDelegate(ThumbnailView* view) : QStyledItemDelegate(view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Every cell has the same size, which matches setUniformItemSizes in the view.
    return view_->CellSize();
  }

  void paint(QPainter* p, const QStyleOptionViewItem& opt,
             const QModelIndex& index) const override {
    p->save();
    const QSize thumb = view_->ThumbSize();
    // The cell is sized from CellSize rather than opt.rect, so the gap the grid adds beside it
    // stays blank.
    const QRect cell(opt.rect.topLeft(), view_->CellSize());
    const QRect box(cell.left() + (cell.width() - thumb.width()) / 2, cell.top() + kPadding,
                    thumb.width(), thumb.height());
    // Asking for the decoration is what requests the thumbnail when it is not ready yet.
    const QImage image = ImageOf(index.data(Qt::DecorationRole));
    if (!image.isNull()) {
      // Shrunk to fit inside the box, clear of its edges so that neighbours never touch; a small
      // picture keeps its own size rather than turn to blocks.
      const QSize room = box.adjusted(kInset, kInset, -kInset, -kInset).size();
      const bool fits = image.width() <= room.width() && image.height() <= room.height();
      // The box 128×96 less 4 on each side leaves 120×88 of room: a 200×100 image is scaled to
      // 120×60, while a 100×50 one is drawn at 100×50.
      QRect r(QPoint(0, 0), fits ? image.size() : image.size().scaled(room, Qt::KeepAspectRatio));
      r.moveCenter(box.center());
      p->setPen(Qt::NoPen);
      // Four offset copies, from alpha 16 at offset 4 up to alpha 46 at offset 1, build a shadow
      // that darkens towards the picture.
      for (int i = 4; i >= 1; --i)
        p->fillRect(r.translated(i, i), QColor(0, 0, 0, 16 + 10 * (4 - i)));
      p->setRenderHint(QPainter::SmoothPixmapTransform);
      p->drawImage(r, image);
      // A picture with a thumbnail may still be one that cannot be read whole.
      if (index.data(ThumbItemModel::BrokenRole).toBool()) {
        p->setPen(QPen(QColor(200, 40, 40), 3));
        p->drawLine(r.topLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomLeft());
      }
    } else if (index.data(ThumbItemModel::BrokenRole).toBool()) {
      DrawBrokenMark(p, box);
    } else {
      // A grey square stands in while the thumbnail is not yet ready.
      p->fillRect(box.adjusted(10, 10, -10, -10), QColor(238, 238, 238));
    }
    // Captions are drawn only when the cell is taller than the thumbnail plus its padding, which
    // holds when the view was built with captions.
    if (view_->CellSize().height() > thumb.height() + kPadding * 2) {
      const QRect text(cell.left() + 2, box.bottom() + 2, cell.width() - 4, kCaptionHeight);
      p->setPen(Qt::black);
      p->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                  opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideLeft,
                                             text.width()));
    }
    if (opt.state & QStyle::State_Selected) {
      p->setPen(QPen(Qt::red, 2));
      p->setBrush(Qt::NoBrush);
      p->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    p->restore();
  }

 private:
  const ThumbnailView* view_;
};

}  // namespace

ThumbnailView::ThumbnailView(QSize thumbSize, bool captions, QWidget* parent)
    : QListView(parent), thumb_(thumbSize), captions_(captions) {
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  // Uniform sizes let the view skip measuring every item, which matters for large folders.
  setUniformItemSizes(true);
  setSpacing(0);
  setSelectionRectVisible(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With the vertical bar always shown, the viewport width, and with it the gap, does not change
  // when the list grows past one screen.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setItemDelegate(new ThumbnailDelegate(this));
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // Drops are handled in dropEvent, so the built-in indicator and item moving are not used.
  setDropIndicatorShown(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  Relayout();
}

QSize ThumbnailView::CellSize() const {
  // A 128×96 thumbnail with captions gives a 128×122 cell (96 + 2×4 + 18).
  return QSize(thumb_.width(), thumb_.height() + 2 * kPadding + (captions_ ? kCaptionHeight : 0));
}

ThumbnailView::Grid ThumbnailView::GridFor(int width, int thumbWidth) {
  // A zero or negative thumbnail width gives the default Grid.
  if (thumbWidth <= 0) return {};
  const int n = width / thumbWidth;
  // A viewport narrower than one thumbnail gives no gap and one column.
  if (n <= 0) return {0, 1};
  // The leftover width is split into n+1 gaps: width 600 and thumbnails 128 give 4 columns, 88
  // pixels left over and a gap of 17.
  return {(width % thumbWidth) / (n + 1), n};
}

void ThumbnailView::SetFixedGap(int gap) {
  fixedGap_ = gap;
  Relayout();
}

void ThumbnailView::Relayout() {
  // A negative fixed gap means the gap follows the viewport width.
  gap_ = fixedGap_ >= 0 ? fixedGap_ : GridFor(viewport()->width(), thumb_.width()).gap;
  const QSize cell = CellSize();
  setGridSize(QSize(cell.width() + gap_, cell.height() + kVerticalGap));
}

int ThumbnailView::DropIndex(QPoint at, QPoint scroll, QSize cell, int gap, int vgap,
                             int clientWidth, int count) {
  // Pitches of at least 1 keep the divisions below from dividing by zero.
  const int pitchX = std::max(1, cell.width() + gap), pitchY = std::max(1, cell.height() + vgap);
  const int columns = std::max(1, (clientWidth - gap) / pitchX);
  // The column is clamped to the column count, so a drop right of the last column lands at the
  // start of the next row, i.e. after that row's last item.
  const int column = std::min(std::max(0, at.x() + scroll.x()) / pitchX, columns);
  const int row = std::max(0, at.y() + scroll.y()) / pitchY;
  // With a 128×122 cell, gap 17, vgap 6, width 600 and no scroll, there are 4 columns; a drop at
  // (300, 140) is column 2 of row 1, index 6. Drops past the end append.
  return std::min(row * columns + column, count);
}

int ThumbnailView::DropIndexAt(QPoint pos) const {
  return DropIndex(pos, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                   CellSize(), gap_, kVerticalGap, viewport()->width(),
                   model() ? model()->rowCount() : 0);
}

int ThumbnailView::SelectedRow() const {
  if (!selectionModel()) return -1;
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  if (rows.isEmpty()) return -1;
  int first = rows.first().row();
  // The lowest selected row, whichever item is current.
  for (const QModelIndex& ix : rows) first = std::min(first, ix.row());
  return first;
}

QList<int> ThumbnailView::SelectionOrder() const {
  QList<int> out;
  for (const QPersistentModelIndex& ix : order_)
    if (ix.isValid() && selectionModel()->isSelected(ix)) out << ix.row();
  return out;
}

void ThumbnailView::SelectRow(int row) {
  if (!selectionModel() || !model()) return;
  // An out-of-range row clears the selection instead.
  if (row < 0 || row >= model()->rowCount()) {
    clearSelection();
    return;
  }
  const QModelIndex ix = model()->index(row, 0);
  // ClearAndSelect leaves this row as the only selected item and makes it current.
  selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect);
}

// Only the listed widgets' drags are accepted, so a view must list itself to take drops from its
// own items.
void ThumbnailView::AcceptDropsFrom(QWidget* source) { dropSources_ << source; }

QLabel* ThumbnailView::AddHint(const QString& text, const char* name) {
  hint_ = new PlainLabel(text, this);
  hint_->setObjectName(name);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  hint_->setMargin(12);
  hint_->setStyleSheet("color: #606060;");
  // Mouse events pass through the hint, so clicks and drops reach the viewport below.
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Covers the viewport, and resizeEvent keeps it covering it.
  hint_->setGeometry(viewport()->geometry());
  return hint_;
}

QList<int> ThumbnailView::WantedRows(int first, int last, int count) {
  QList<int> rows;
  // An empty or invalid visible range wants nothing.
  if (first < 0 || last < first || count <= 0) return rows;
  last = std::min(last, count - 1);
  // With rows 10 to 19 visible and 25 rows in all, the rows wanted are 10–19, then 20–24, then 9
  // down to 0.
  const int screen = last - first + 1;
  for (int r = first; r <= last; ++r) rows << r;
  for (int r = last + 1; r < std::min(count, last + 1 + screen); ++r) rows << r;
  for (int r = first - 1; r >= std::max(0, first - screen); --r) rows << r;
  return rows;
}

std::pair<int, int> ThumbnailView::VisibleRows() const {
  const int count = model() ? model()->rowCount() : 0;
  const QRect area = viewport()->rect();
  // {-1, -1} stands for no visible rows, which WantedRows turns into an empty list.
  if (count == 0 || area.isEmpty()) return {-1, -1};
  // The rows lie in reading order, so the edges of the view are found by halving.
  auto rectOf = [&](int row) { return visualRect(model()->index(row, 0)); };
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    // Finds the first row whose bottom reaches the top of the viewport.
    if (rectOf(mid).bottom() < area.top())
      lo = mid + 1;
    else
      hi = mid;
  }
  const int first = lo;
  hi = count;
  // Continues from the first visible row to find the first row starting below the viewport, so the
  // last visible row is one before it.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (rectOf(mid).top() <= area.bottom())
      lo = mid + 1;
    else
      hi = mid;
  }
  if (first >= count || lo - 1 < first) return {-1, -1};
  return {first, lo - 1};
}

void ThumbnailView::ScheduleThumbnails() {
  // The flag folds any number of scroll, layout and show events into a single request per pass of
  // the event loop.
  if (thumbnailsScheduled_) return;
  thumbnailsScheduled_ = true;
  // With the view as the timer's context, the pass does not run if the view is deleted first.
  QTimer::singleShot(0, this, [this] {
    thumbnailsScheduled_ = false;
    RequestThumbnails();
  });
}

void ThumbnailView::RequestThumbnails() {
  auto* items = qobject_cast<ThumbItemModel*>(model());
  // A hidden view asks for nothing, and showEvent schedules a pass when it appears.
  if (!items || !isVisible()) return;
  const auto [first, last] = VisibleRows();
  // The source's Want replaces this model's earlier wishes, so waiting requests for rows scrolled
  // away are withdrawn.
  items->WantThumbnails(WantedRows(first, last, items->Count()));
}

void ThumbnailView::updateGeometries() {
  QListView::updateGeometries();
  ScheduleThumbnails();
}

void ThumbnailView::scrollContentsBy(int dx, int dy) {
  QListView::scrollContentsBy(dx, dy);
  ScheduleThumbnails();
}

void ThumbnailView::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  ScheduleThumbnails();
}

void ThumbnailView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // The automatic gap depends on the viewport width, so the grid is recomputed on every resize.
  Relayout();
  if (hint_) hint_->setGeometry(viewport()->geometry());
}

void ThumbnailView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  // Deselected items leave the order, items the model removed are dropped, and newly selected ones
  // join at the end, so earlier picks keep their places.
  for (const QModelIndex& ix : deselected.indexes()) order_.removeAll(QPersistentModelIndex(ix));
  order_.removeIf([](const QPersistentModelIndex& ix) { return !ix.isValid(); });
  for (const QModelIndex& ix : selected.indexes())
    if (!order_.contains(QPersistentModelIndex(ix))) order_ << QPersistentModelIndex(ix);
}

void ThumbnailView::startDrag(Qt::DropActions) {
  // With nothing selected there is no drag.
  if (!selectionModel() || !selectionModel()->hasSelection()) return;
  auto* mime = new QMimeData;
  mime->setData(kDragFormat, QByteArray());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  const QModelIndex current = currentIndex();
  const QImage image = ImageOf(current.data(Qt::DecorationRole));
  if (!image.isNull())
    drag->setPixmap(QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio)));
  // The view itself removes nothing after the drag, whatever action is chosen.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool ThumbnailView::Accepts(const QDropEvent* event) const {
  // Drags from another program have no source widget, so they fail the second test.
  return event->mimeData()->hasFormat(kDragFormat) &&
         dropSources_.contains(qobject_cast<QWidget*>(event->source()));
}

void ThumbnailView::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepts(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ThumbnailView::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ThumbnailView::dropEvent(QDropEvent* event) {
  if (!Accepts(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The handler gets the source widget and the drop position in the viewport, which DropIndexAt
  // turns into an insertion row.
  emit Dropped(qobject_cast<QWidget*>(event->source()), event->position().toPoint());
}

void ThumbnailView::keyPressEvent(QKeyEvent* event) {
  // Delete and Insert are handed to the owner through KeyPressed, and QListView never sees them.
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Insert) {
    emit KeyPressed(event->key());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void ThumbnailView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base class runs first, so the selection already holds the clicked item when DoubleClicked
  // is emitted.
  QListView::mouseDoubleClickEvent(event);
  emit DoubleClicked();
}

}  // namespace tessello
