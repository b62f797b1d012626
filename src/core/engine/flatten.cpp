/*
 * Composites a layer stack onto a background: FlattenLayers moves the background into the result
 * and draws each layer over it with FlattenLayer.
 */
#include "core/engine/flatten.h"

#include "core/raster/resample.h"

namespace tessello {

void FlattenLayer(Bitmap32& picture, const Layer& layer) {
  if (layer.visible && !layer.bitmap.Empty())
    StretchDraw(picture, layer.location.ToQRectF(), layer.bitmap);
}

Bitmap32 FlattenLayers(Bitmap32 background, const LayerStack& layers) {
  Bitmap32 out = std::move(background);
  // Layers draw in index order, so later ones cover earlier ones.
  for (int i = 0; i < layers.Count(); ++i) FlattenLayer(out, *layers.At(i));
  return out;
}

}  // namespace tessello
