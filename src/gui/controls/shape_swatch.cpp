/*
 * Paints a single shape in the pen and brush it was given, or in palette colours while disabled,
 * and reports mouse presses only while enabled. ShapeRect fits the shape inside the widget,
 * leaving half the pen width at the edges, and squares the rectangle for the square,
 * rounded-square and circle shapes.
 */
#include "gui/controls/shape_swatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessello {

ShapeSwatch::ShapeSwatch(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void ShapeSwatch::SetShape(Shape s) {
  shape_ = s;
  update();
}

void ShapeSwatch::SetPen(const QPen& pen) {
  pen_ = pen;
  update();
}

void ShapeSwatch::SetBrushColor(const QColor& c) {
  brush_ = QBrush(c);
  update();
}

QRect ShapeSwatch::ShapeRect(Shape shape, int w, int h, int p) {
  int x = p / 2, y = p / 2;
  int rw = w - p, rh = h - p;
  // A non-zero pen width gives back one pixel in each direction; a zero-width pen uses the full
  // size.
  if (p != 0) {
    rw += 1;
    rh += 1;
  }
  // The shorter side wins, and the shape is centred along the longer one. A 40 × 30 control with a
  // pen of 3 gives a 38 × 28 area at (1, 1), squared to 28 × 28 at (6, 1).
  if (shape == Shape::Square || shape == Shape::RoundSquare || shape == Shape::Circle) {
    if (rw < rh) {
      y += (rh - rw) / 2;
      rh = rw;
    } else {
      x += (rw - rh) / 2;
      rw = rh;
    }
  }
  return QRect(x, y, rw, rh);
}

void ShapeSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen pen = pen_;
  QBrush brush = brush_;
  if (!isEnabled()) {
    // The inactive look: the shape keeps its outline but loses its colour.
    pen.setColor(palette().color(QPalette::Active, QPalette::Mid));
    brush = QBrush(palette().color(QPalette::Active, QPalette::Button));
  }
  p.setPen(pen);
  p.setBrush(brush);
  const QRect r = ShapeRect(shape_, width(), height(), pen.width());
  // The outline is drawn inside the rectangle, as the pen of a classic shape control.
  const QRectF inner = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  switch (shape_) {
    case Shape::Rectangle:
    case Shape::Square:
      p.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    case Shape::RoundRect:
    case Shape::RoundSquare: {
      // A quarter of the shorter side, in whole pixels.
      const qreal radius = std::min(r.width(), r.height()) / 4;
      p.setRenderHint(QPainter::Antialiasing);
      p.drawRoundedRect(inner, radius, radius);
      break;
    }
    case Shape::Ellipse:
    case Shape::Circle:
      p.setRenderHint(QPainter::Antialiasing);
      p.drawEllipse(inner);
      break;
  }
}

void ShapeSwatch::mousePressEvent(QMouseEvent* event) {
  if (isEnabled()) emit MouseDown(event->button());
  QWidget::mousePressEvent(event);
}

}  // namespace tessello
