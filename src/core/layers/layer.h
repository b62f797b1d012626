#pragma once
// A positioned bitmap layer of the canvas: its bitmap is stretched into a rectangle in canvas
// pixels (origin top left, y down) and drawn by alpha blending over the layers below it.

#include <cmath>
#include <memory>

#include "core/raster/bitmap32.h"
#include "core/raster/geometry.h"

namespace tessello {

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
