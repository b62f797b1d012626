#pragma once
// The about window: program name, version, rights, description and two web links.

#include <QDialog>

class QLabel;

namespace tessello {

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* owner);
  QLabel* VersionLabel() const { return version_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* version_ = nullptr;
};

}  // namespace tessello
