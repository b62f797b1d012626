#pragma once
// Plain geometry in canvas pixels (origin top left, y down), shared by the layouts' plans and
// the layers they become.

#include <QRectF>

namespace tessello {

// Left, Top, Right, Bottom in canvas pixels, kept as 32-bit floats like the stored projects.
struct FloatRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
  QRectF ToQRectF() const { return QRectF(left, top, right - left, bottom - top); }
  bool operator==(const FloatRect&) const = default;
};

}  // namespace tessello
