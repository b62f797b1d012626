#pragma once
// A spin edit: a text box with arrows that steps a whole number within a range. Its text is the
// value; the window's change handler clamps what the user typed (an empty text stays empty, a
// text that is not a number becomes the maximum).

#include <QLineEdit>

class QToolButton;

namespace tessello {

class SpinEdit : public QLineEdit {
  Q_OBJECT
 public:
  SpinEdit(int min, int max, int value, QWidget* parent = nullptr);

  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  // The value the text shows, or min when the text is not a number.
  int Value() const;
  // Sets the text to the value, limited to the range.
  void SetValue(int v);
  // One arrow click or key press moves the value by this much (1 unless set).
  void SetIncrement(int increment) { increment_ = increment; }
  void StepBy(int steps);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int min_, max_;
  int increment_ = 1;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

}  // namespace tessello
