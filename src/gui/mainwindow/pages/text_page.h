#pragma once
// The side panel's "Текст" page. Until the text panel is built it only names the page, and it
// stays disabled.

#include <QWidget>

namespace tessello {

class TextPage : public QWidget {
  Q_OBJECT
 public:
  explicit TextPage(QWidget* parent = nullptr);
};

}  // namespace tessello
