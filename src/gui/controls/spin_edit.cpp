/*
 * A line edit with two auto-repeating arrow buttons laid over its right edge. The buttons, the
 * arrow keys and the wheel (while focused) all go through StepBy, which reads the text, adds the
 * steps times the increment, and writes the clamped result back.
 */
#include "gui/controls/spin_edit.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace tessello {

SpinEdit::SpinEdit(int min, int max, int value, QWidget* parent)
    : QLineEdit(parent), min_(min), max_(max) {
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // The buttons take no focus, so clicking them leaves the caret in the text.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
  setTextMargins(0, 0, 16, 0);
  setText(QString::number(std::clamp(value, min, max)));
  setMinimumWidth(60);
}

int SpinEdit::Value() const {
  bool ok = false;
  const int v = text().trimmed().toInt(&ok);
  // Text that is not a number counts as the minimum, so a step from it starts at min.
  return ok ? v : min_;
}

void SpinEdit::SetValue(int v) {
  const QString t = QString::number(std::clamp(v, min_, max_));
  if (t != text()) setText(t);
}

void SpinEdit::StepBy(int steps) { SetValue(Value() + steps * increment_); }

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    StepBy(1);
  } else if (event->key() == Qt::Key_Down) {
    StepBy(-1);
  } else {
    QLineEdit::keyPressEvent(event);
  }
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    // An unfocused box passes the wheel on to its parent.
    event->ignore();
    return;
  }
  StepBy(event->angleDelta().y() > 0 ? 1 : -1);
  event->accept();
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int w = 16, h = height() / 2;
  up_->setGeometry(width() - w - 1, 1, w, h - 1);
  down_->setGeometry(width() - w - 1, h, w, height() - h - 1);
}

}  // namespace tessello
