#pragma once
#include <QMainWindow>

namespace tessello {

// The editor's main window.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
};

}  // namespace tessello
