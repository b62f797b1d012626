#pragma once
// The thumbnail list of the photo tab: thumbnails with a soft shadow and their captions on
// white, a red frame around the selected one, columns fitted to the width with gaps of 10
// pixels, vertical scrolling.

#include "gui/photos/thumbnail_view.h"

namespace tessello {

class PhotoListView : public ThumbnailView {
  Q_OBJECT
 public:
  explicit PhotoListView(QWidget* parent = nullptr);
};

}  // namespace tessello
