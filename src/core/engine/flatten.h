#pragma once
// The collage as one picture: the background with every visible layer drawn over it at scale 1,
// each stretched into its location (edges rounded to the nearest pixel) by alpha blending.

#include "core/layers/layer_stack.h"
#include "core/raster/bitmap32.h"

namespace tessello {

// Draws one layer over the picture as the flattening does (nothing when hidden or empty).
void FlattenLayer(Bitmap32& picture, const Layer& layer);

// The background is taken by value: pass it moved when it is not needed afterwards.
Bitmap32 FlattenLayers(Bitmap32 background, const LayerStack& layers);

}  // namespace tessello
