#pragma once
// The thumbnail list of the photo tab: thumbnails with a soft shadow and their captions on
// white, a red frame around the selected one, columns fitted to the width, vertical scrolling.

#include <QListView>

namespace tessello {

class PhotoListView : public QListView {
  Q_OBJECT
 public:
  explicit PhotoListView(QWidget* parent = nullptr);
  int SelectedRow() const;
};

}  // namespace tessello
