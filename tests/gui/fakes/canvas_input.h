#pragma once
// Mouse and drag-and-drop input to the canvas view, at canvas points, as the windowing system
// delivers it.

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "gui/canvas/canvas_view.h"

namespace tessello::testing {

// The viewport point that shows a canvas point.
inline QPointF CanvasPoint(const CanvasView& view, float x, float y) {
  return view.ToScreen(FloatRect{x, y, x, y}).topLeft();
}

inline void SendMouse(CanvasView& view, QEvent::Type type, QPointF at,
                      Qt::MouseButtons buttons = Qt::LeftButton) {
  QMouseEvent e(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &e);
}

// A drag that enters the canvas, moves to a canvas point and drops its data there.
inline void DropOnCanvas(CanvasView& view, QMimeData& data, float x, float y) {
  const QPointF at = CanvasPoint(view, x, y);
  // The application hands moves and the drop only to the widget that took the drag's entry.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &drop);
}

}  // namespace tessello::testing
