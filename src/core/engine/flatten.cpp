#include "core/engine/flatten.h"

#include "core/raster/resample.h"

namespace tessello {

Bitmap32 FlattenLayers(Bitmap32 background, const LayerStack& layers) {
  Bitmap32 out = std::move(background);
  for (int i = 0; i < layers.Count(); ++i) {
    const Layer* layer = layers.At(i);
    if (!layer->visible || layer->bitmap.Empty()) continue;
    StretchDraw(out, layer->location.ToQRectF(), layer->bitmap);
  }
  return out;
}

}  // namespace tessello
