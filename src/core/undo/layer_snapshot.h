#pragma once
// What an undo step keeps of a layer: a copy of its state, with its pixels or without them. A
// step that only moves or resizes a photo keeps no pixels, and a rebuild keeps only the place,
// turn and file of each photo that can be read again, so a long history stays small.

#include <QStringList>
#include <memory>
#include <vector>

#include "core/layers/layer.h"

namespace tessello {

// A copy of the layer's state; its bitmap only when `withBitmap`.
std::unique_ptr<Layer> CaptureLayer(Layer& layer, bool withBitmap);

// Exchanges the state of a layer with a kept copy of the same kind; the bitmaps change places
// only when `withBitmap` (otherwise each keeps its own).
void SwapLayerState(Layer& live, Layer& kept, bool withBitmap);

// A photo layer whose pixels can be made again from its file.
bool CanReadAgain(const Layer& layer);

// Drops the pixels of every layer that can be read again.
void ReleaseRereadable(std::vector<std::unique_ptr<Layer>>& layers);

}  // namespace tessello
