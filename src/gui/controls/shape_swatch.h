#pragma once
// A shape control (used as a colour swatch) that looks inactive while disabled: a button-face
// fill with an active-border outline instead of its own pen and brush.

#include <QBrush>
#include <QPen>
#include <QWidget>

namespace tessello {

class ShapeSwatch : public QWidget {
  Q_OBJECT
 public:
  enum class Shape { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

  explicit ShapeSwatch(QWidget* parent = nullptr);

  void SetShape(Shape s);
  Shape GetShape() const { return shape_; }
  void SetPen(const QPen& pen);
  QPen Pen() const { return pen_; }
  void SetBrushColor(const QColor& c);
  QColor BrushColor() const { return brush_.color(); }

  // The drawn rectangle for a control of w × h with pen width p.
  static QRect ShapeRect(Shape shape, int w, int h, int penWidth);

 signals:
  void MouseDown(Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Shape shape_ = Shape::Rectangle;
  QPen pen_{Qt::black, 1};
  QBrush brush_{Qt::white};
};

}  // namespace tessello
