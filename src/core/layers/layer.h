#pragma once
// A positioned bitmap layer of the canvas: its bitmap is stretched into a rectangle in canvas
// pixels (origin top left, y down) and drawn by alpha blending over the layers below it.

#include <QRectF>
#include <cmath>
#include <memory>

#include "core/raster/bitmap32.h"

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

enum class LayerKind { Image, Text };

class Layer {
 public:
  virtual ~Layer() = default;
  virtual LayerKind Kind() const = 0;
  virtual std::unique_ptr<Layer> Clone() const = 0;

  FloatRect location;
  Bitmap32 bitmap;
  int tag = 0;
  bool visible = true;
  bool receivesMouse = true;
};

}  // namespace tessello
