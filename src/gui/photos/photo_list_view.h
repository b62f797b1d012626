#pragma once
// The thumbnail list of the photo tab: thumbnails with a soft shadow and their captions on
// white, a red frame around the selected one, columns fitted to the width with gaps of 10
// pixels, vertical scrolling.

#include "gui/photos/thumbnail_view.h"

class QMimeData;

namespace tessello {

class PhotoListView : public ThumbnailView {
  Q_OBJECT
 public:
  explicit PhotoListView(QWidget* parent = nullptr);

  // What a drag out of the list carries: the selected photo's path, which the canvas takes.
  QMimeData* DragData() const;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
};

}  // namespace tessello
