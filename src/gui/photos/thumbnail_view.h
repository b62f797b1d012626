#pragma once
// A grid of thumbnails on white: each picture fitted into its box with a soft shadow, its caption
// below (shortened at the left, so the end of the file name shows), a red frame around the
// selected ones. The horizontal gap spreads the width left over evenly between the columns.
// Items are dragged out as a whole selection; a view takes drops only from the views it is told
// to, and says where they fell.

#include <QListView>
#include <QPersistentModelIndex>
#include <utility>

class QLabel;

namespace tessello {

class ThumbnailView : public QListView {
  Q_OBJECT
 public:
  ThumbnailView(QSize thumbSize, bool captions, QWidget* parent = nullptr);

  QSize ThumbSize() const { return thumb_; }
  // The size of one item without the gaps: the thumbnail box and its caption line.
  QSize CellSize() const;
  static constexpr int kVerticalGap = 10;

  // The gap rule: with n = width div thumbWidth columns, the gap is (width mod thumbWidth)
  // div (n + 1); without a whole column the gap is 0 and there is one column.
  struct Grid {
    int gap = 0;
    int columns = 1;
  };
  static Grid GridFor(int width, int thumbWidth);
  int HorizontalGap() const { return gap_; }
  // A gap that stays as it is whatever the width (-1: spread the spare width, the default).
  void SetFixedGap(int gap);
  // Lays the grid out again for the current width (also done on every resize).
  void Relayout();

  // Where a drop at (x, y) of the visible area inserts, from the grid: the column (limited to
  // the column count) and the row under the point, with the scroll offsets added; never beyond
  // count.
  static int DropIndex(QPoint at, QPoint scroll, QSize cell, int gap, int vgap, int clientWidth,
                       int count);
  int DropIndexAt(QPoint viewportPos) const;

  // The selected row (the first one when several are), or -1.
  int SelectedRow() const;
  // The selected rows in the order in which they were selected.
  QList<int> SelectionOrder() const;
  // Makes row the only selected and the current item; -1 clears the selection.
  void SelectRow(int row);

  // Drops are taken from these views only.
  void AcceptDropsFrom(QWidget* source);

  // The rows whose thumbnails the view wants, in the order it wants them: the visible rows from
  // the top, then the screenful below them, then the one above (nearest first).
  static QList<int> WantedRows(int first, int last, int count);
  // The first and last visible rows ({-1, -1} when none is).
  std::pair<int, int> VisibleRows() const;

  // A text laid over the list, centred (shown or hidden by the owner). Clicks, double clicks and
  // drops pass through it to the list.
  QLabel* AddHint(const QString& text, const char* name);

 signals:
  // Items dragged from source were dropped at pos (visible-area coordinates).
  void Dropped(QWidget* source, QPoint pos);
  // Insert and Delete, which the owning window gives a meaning.
  void KeyPressed(int key);
  // A double click anywhere in the list, on an item or not.
  void DoubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool Accepts(const QDropEvent* event) const;
  // Asks for the wanted thumbnails once the view has settled (after layout and scrolling).
  void ScheduleThumbnails();
  void RequestThumbnails();

  QSize thumb_;
  bool captions_;
  int gap_ = 0;
  int fixedGap_ = -1;
  QList<QPersistentModelIndex> order_;
  QList<QWidget*> dropSources_;
  QLabel* hint_ = nullptr;
  bool thumbnailsScheduled_ = false;
};

}  // namespace tessello
