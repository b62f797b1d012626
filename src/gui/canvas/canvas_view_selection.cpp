// The canvas view's other chosen layers, the band that chooses layers, and the arrow keys that
// nudge them. The frame with its handles and the drag of one layer are in canvas_view.cpp and
// canvas_view_input.cpp.
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "gui/canvas/canvas_view.h"

namespace tessello {

void CanvasView::SetGroup(std::vector<Layer*> layers) {
  UpdateGroupArea();
  group_ = std::move(layers);
  groupOrigins_.clear();
  UpdateGroupArea();
}

void CanvasView::UpdateGroupArea() {
  const int m = kHandle + 2;
  for (const Layer* l : group_)
    viewport()->update(ToScreen(l->location).toAlignedRect().adjusted(-m, -m, m, m));
}

void CanvasView::PaintGroup(QPainter& p) {
  for (const Layer* l : group_)
    if (l != frameChild_) PaintDashedEdge(p, ToScreen(l->location));
  if (banding_) {
    // The band: a thin line of the highlight colour over a faint fill of it.
    QColor fill = palette().highlight().color();
    const QColor line = fill;
    fill.setAlpha(48);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(Band()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

QRect CanvasView::Band() const {
  if (!banding_) return QRect();
  return QRectF(bandFrom_, bandTo_).normalized().toAlignedRect();
}

void CanvasView::BeginGroupMove() {
  groupOrigins_.clear();
  for (const Layer* l : group_) groupOrigins_.push_back(l->location);
}

void CanvasView::MoveGroup(float dx, float dy) {
  if (groupOrigins_.size() != group_.size()) return;
  UpdateGroupArea();
  for (std::size_t i = 0; i < group_.size(); ++i) {
    if (group_[i] == frameChild_) continue;
    const FloatRect& o = groupOrigins_[i];
    group_[i]->location = FloatRect{o.left + dx, o.top + dy, o.right + dx, o.bottom + dy};
  }
  // The kept picture finds every moved layer itself when it is next shown.
  UpdateGroupArea();
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = -1;
      break;
    case Qt::Key_Down:
      dy = 1;
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int step = held == Qt::ShiftModifier ? 10 : 1;
  // Only a plain or Shift+arrow nudges; without chosen layers the arrows scroll as before.
  if ((held == Qt::NoModifier || held == Qt::ShiftModifier) && onNudge &&
      onNudge(dx * step, dy * step)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace tessello
