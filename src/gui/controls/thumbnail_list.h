#pragma once
// A list of picture thumbnails without captions: each thumbnail sits centred in its cell over a
// soft shadow, and the selected one is framed. Thumbnails come from the thumbnail service, off
// the UI thread, and appear as they are ready, so a long list opens at once. The columns follow the
// list's width by one rule (ThumbnailGridGap).

#include <QColor>
#include <QListWidget>

#include "core/imageio/thumbnails.h"

namespace tessello {

// The gap between thumbnail cells for a list of the given client width (the width of a vertical
// scroll bar already taken off) and cells of the given width: with n = width div cell columns,
// the width left over shared among the n + 1 gaps; 0 when not even one cell fits.
int ThumbnailGridGap(int clientWidth, int cellWidth);

// A thumbnail fitted into size × size pixels (small pictures enlarged) and centred on a
// transparent square, with a soft shadow to its lower right; a bare square for a null image.
QImage ShadowedThumbnail(const QImage& thumbnail, int size);

class ThumbnailList : public QListWidget {
  Q_OBJECT
 public:
  ThumbnailList(int thumbSize, QColor frameColor, QWidget* parent = nullptr);

  // Appends a thumbnail of the file; its item keeps the full path and shows the file name as
  // its tool tip.
  QListWidgetItem* AddFile(const QString& path);
  QString FileAt(int row) const;
  // The selected thumbnail's file, or empty with none selected.
  QString SelectedFile() const;
  // The first row showing exactly this path, or -1.
  int RowOf(const QString& path) const;
  // Selects the row and makes it current; -1 or a row outside the list selects nothing.
  void SelectRow(int row);
  // Thumbnails still being decoded.
  int PendingThumbnails() const { return pending_; }
  int CellSize() const { return cell_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateGap();
  void ThumbnailReady(quint64 ticket, const QImage& image);

  int thumb_;
  int cell_;
  int pending_ = 0;
  ThumbnailService thumbnails_;
};

}  // namespace tessello
