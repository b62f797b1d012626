#pragma once
// The progress window of long operations: a bar and a Stop button that Enter and Esc press.

#include <QDialog>
#include <functional>

class QProgressBar;
class QPushButton;
class QGroupBox;

namespace tessello {

class ProgressDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressDialog(QWidget* parent = nullptr);

  QProgressBar* ProgressBar1() const { return bar_; }
  QPushButton* StopButton() const { return stop_; }
  // Runs when Stop is pressed (by the button, Enter or Esc).
  std::function<void()> onStop;

  void onStopClicked();

 protected:
  void reject() override;  // Esc presses Stop instead of closing the window

 private:
  QGroupBox* group_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* stop_ = nullptr;
};

}  // namespace tessello
