#pragma once
// The about window: program name, version, rights, description and two web links.

#include <QDialog>
#include <QImage>

class QLabel;

namespace tessello {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* owner);
  QLabel* VersionLabel() const { return version_; }
  // The background picture in use (the English one for identifier 0).
  const QImage& Background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* version_ = nullptr;
  QImage background_;
};

}  // namespace tessello
