// The canvas view's input: the mouse on the selection frame and on the layers, the wheel, and
// drags from other controls. Painting and the kept picture are in canvas_view.cpp.
#include "gui/canvas/canvas_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tessello {

DragKind CanvasView::FrameHit(const QPointF& pt) const {
  if (!frameChild_) return DragKind::None;
  const QRectF r = ToScreen(frameChild_->location);
  const double tol = kHandle / 2.0 + 1;
  auto near = [&](double a, double b) { return std::abs(a - b) <= tol; };
  const bool l = near(pt.x(), r.left()), rr = near(pt.x(), r.right());
  const bool t = near(pt.y(), r.top()), b = near(pt.y(), r.bottom());
  const bool cx = near(pt.x(), r.center().x()), cy = near(pt.y(), r.center().y());
  if (l && t) return DragKind::TopLeft;
  if (rr && t) return DragKind::TopRight;
  if (l && b) return DragKind::BottomLeft;
  if (rr && b) return DragKind::BottomRight;
  if (l && cy) return DragKind::Left;
  if (rr && cy) return DragKind::Right;
  if (t && cx) return DragKind::Top;
  if (b && cx) return DragKind::Bottom;
  if (r.adjusted(-1, -1, 1, 1).contains(pt)) return DragKind::Move;
  return DragKind::None;
}

void CanvasView::DragFrame(DragKind kind, const QPointF& from, const QPointF& to) {
  if (!frameChild_ || kind == DragKind::None) return;
  const FloatRect old = frameChild_->location;
  FloatRect proposed = ProposeDrag(kind, dragOrigin_, float((to.x() - from.x()) / zoom_),
                                   float((to.y() - from.y()) / zoom_));
  // The frame never gets smaller than one canvas pixel.
  if (proposed.right - proposed.left < 1.0f) {
    if (kind == DragKind::Left || kind == DragKind::TopLeft || kind == DragKind::BottomLeft)
      proposed.left = proposed.right - 1.0f;
    else
      proposed.right = proposed.left + 1.0f;
  }
  if (proposed.bottom - proposed.top < 1.0f) {
    if (kind == DragKind::Top || kind == DragKind::TopLeft || kind == DragKind::TopRight)
      proposed.top = proposed.bottom - 1.0f;
    else
      proposed.bottom = proposed.top + 1.0f;
  }
  resizeMark = kind == DragKind::Move ? 0 : 1;
  if (onFrameResizing) onFrameResizing(kind, old, proposed);
  frameChild_->location = proposed;
  if (kind == DragKind::Move && group_.size() > 1) {
    // The chosen layers move together; the kept picture is composed again where they were and
    // are, as for any change it finds.
    MoveGroup(proposed.left - dragOrigin_.left, proposed.top - dragOrigin_.top);
  } else {
    DragStep(old, proposed);
  }
  const int m = kHandle + 2;
  viewport()->update(ToScreen(old).toAlignedRect().adjusted(-m, -m, m, m));
  viewport()->update(ToScreen(proposed).toAlignedRect().adjusted(-m, -m, m, m));
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  const QPointF pt = event->position();
  // Another button pressed during a pan leaves it to its own button.
  if (panning_) return;
  // Alt+drag is the usual gesture, but many window managers take it to move the window; the
  // middle button, which they leave alone, pans too.
  const bool panGesture =
      (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) ||
      event->button() == Qt::MiddleButton;
  if (panGesture && onPanStart && hitTest) {
    const QPointF c = ToCanvas(pt);
    Layer* layer = hitTest(float(c.x()), float(c.y()));
    if (layer && onPanStart(layer)) {
      dragKind_ = DragKind::None;
      panning_ = true;
      panButton_ = event->button();
      panStart_ = pt;
      return;
    }
  }
  pressModifiers_ = event->modifiers();
  // Ctrl+press adds the layer under the pointer or takes it out, whatever frame lies over it.
  const bool choosing = pressModifiers_ & Qt::ControlModifier;
  banding_ = false;
  const DragKind hit = choosing ? DragKind::None : FrameHit(pt);
  if (hit != DragKind::None) {
    // The frame is the topmost layer and takes the press itself.
    dragKind_ = event->button() == Qt::LeftButton ? hit : DragKind::None;
    dragStart_ = pt;
    dragOrigin_ = frameChild_->location;
    if (dragKind_ == DragKind::Move) BeginGroupMove();
    return;
  }
  dragKind_ = DragKind::None;
  const QPointF c = ToCanvas(pt);
  pressPoint_ = c;
  Layer* layer = hitTest ? hitTest(float(c.x()), float(c.y())) : nullptr;
  if (onMouseDown) onMouseDown(layer, event->button());
  if (event->button() != Qt::LeftButton) return;
  if (!choosing && frameChild_ && frameChild_ == layer) {
    // A press that selects a layer can drag it straight away, with the others chosen.
    dragKind_ = DragKind::Move;
    dragStart_ = pt;
    dragOrigin_ = frameChild_->location;
    BeginGroupMove();
  } else if (!layer && onBandSelected) {
    banding_ = true;
    bandFrom_ = bandTo_ = pt;
  }
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pt = event->position();
  if (panning_) {
    if (onPan) onPan((pt - panStart_) / zoom_);
    return;
  }
  if (dragKind_ != DragKind::None && (event->buttons() & Qt::LeftButton)) {
    DragFrame(dragKind_, dragStart_, pt);
    return;
  }
  if (banding_ && (event->buttons() & Qt::LeftButton)) {
    const QRect before = Band();
    bandTo_ = pt;
    viewport()->update(before.united(Band()).adjusted(-1, -1, 1, 1));
    return;
  }
  if (onMouseMove) onMouseMove(ToCanvas(pt), event->buttons());
  switch (FrameHit(pt)) {
    case DragKind::TopLeft:
    case DragKind::BottomRight:
      viewport()->setCursor(Qt::SizeFDiagCursor);
      break;
    case DragKind::TopRight:
    case DragKind::BottomLeft:
      viewport()->setCursor(Qt::SizeBDiagCursor);
      break;
    case DragKind::Left:
    case DragKind::Right:
      viewport()->setCursor(Qt::SizeHorCursor);
      break;
    case DragKind::Top:
    case DragKind::Bottom:
      viewport()->setCursor(Qt::SizeVerCursor);
      break;
    case DragKind::Move:
      viewport()->setCursor(Qt::SizeAllCursor);
      break;
    default:
      viewport()->setCursor(idleCursor_);
      break;
  }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  if (panning_) {
    if (event->button() != panButton_) return;
    panning_ = false;
    if (onPanEnd) onPanEnd();
    return;
  }
  const bool wasDragging = dragKind_ != DragKind::None;
  dragKind_ = DragKind::None;
  EndDrag();
  groupOrigins_.clear();
  if (banding_ && event->button() == Qt::LeftButton) {
    const QRect band = Band();
    banding_ = false;
    viewport()->update(band.adjusted(-1, -1, 1, 1));
    setFocus();
    // A press and release in about one place is a click on empty canvas, which chose nothing.
    const QPointF moved = bandTo_ - bandFrom_;
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) >= kBandThreshold) {
      const QPointF a = ToCanvas(bandFrom_), b = ToCanvas(bandTo_);
      onBandSelected(FloatRect{float(std::min(a.x(), b.x())), float(std::min(a.y(), b.y())),
                               float(std::max(a.x(), b.x())), float(std::max(a.y(), b.y()))},
                     pressModifiers_);
    }
    if (onMouseUp) onMouseUp(event->button());
    return;
  }
  if (event->button() == Qt::LeftButton) setFocus();
  if (wasDragging && frameChild_ && onFrameMouseUp) {
    onFrameMouseUp();
  } else if (onMouseUp) {
    onMouseUp(event->button());
  }
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
  if (onDoubleClick) onDoubleClick();
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    if (onZoomWheel && event->angleDelta().y() != 0) onZoomWheel(event->angleDelta().y() > 0);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void CanvasView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CanvasView::dragMoveEvent(QDragMoveEvent* event) {
  if (onDragMove && onDragMove(event->mimeData(), ToCanvas(event->position())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void CanvasView::dropEvent(QDropEvent* event) {
  if (!onDrop) return;
  event->acceptProposedAction();
  onDrop(event->mimeData(), ToCanvas(event->position()));
}

}  // namespace tessello
