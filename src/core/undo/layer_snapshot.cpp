/*
 * Copies and exchanges layer states for the undo steps. Each copy or swap is done with the pixel
 * bitmap moved aside, so a state kept without pixels never copies a picture. `CaptureLayer` and
 * `SwapLayerState` empty the bitmaps first and put them back afterwards, following `withBitmap`.
 * `CanReadAgain` picks the photo layers that `ReleaseRereadable` may strip; the draw mode is the
 * only part of their bitmap that is kept.
 */
#include "core/undo/layer_snapshot.h"

#include <QFileInfo>
#include <utility>

#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/layer_photo.h"

namespace tessello {

namespace {

template <class T>
void SwapAs(Layer& a, Layer& b) {
  T& x = static_cast<T&>(a);
  T& y = static_cast<T&>(b);
  // `held` is a full copy, which is cheap here because the caller has already emptied both
  // bitmaps.
  T held = x;
  x = y;
  y = held;
}

}  // namespace

std::unique_ptr<Layer> CaptureLayer(Layer& layer, bool withBitmap) {
  if (withBitmap) return layer.Clone();
  // The pixels step aside while the rest is copied, so a move copies no picture.
  Bitmap32 pixels = std::move(layer.bitmap);
  layer.bitmap = Bitmap32();
  std::unique_ptr<Layer> copy = layer.Clone();
  layer.bitmap = std::move(pixels);
  return copy;
}

void SwapLayerState(Layer& live, Layer& kept, bool withBitmap) {
  // The pixels are exchanged by moving, never copied with the rest.
  Bitmap32 livePixels = std::move(live.bitmap);
  Bitmap32 keptPixels = std::move(kept.bitmap);
  live.bitmap = Bitmap32();
  kept.bitmap = Bitmap32();
  // The cast follows only `live`'s kind, so `kept` must be of the same kind; any kind other than
  // Text is swapped as an `ImageLayer`.
  if (live.Kind() == LayerKind::Text)
    SwapAs<TextLayer>(live, kept);
  else
    SwapAs<ImageLayer>(live, kept);
  // Both arms of the conditional are lvalues, so the move takes from the chosen local. With
  // `withBitmap` false, each layer gets its own pixels back.
  live.bitmap = std::move(withBitmap ? keptPixels : livePixels);
  kept.bitmap = std::move(withBitmap ? livePixels : keptPixels);
}

bool CanReadAgain(const Layer& layer) {
  if (layer.Kind() != LayerKind::Image) return false;
  const QString& file = static_cast<const ImageLayer&>(layer).FileName;
  return !file.isEmpty() && file != kMergedLayerName && QFileInfo(file).isFile();
}

void ReleaseRereadable(std::vector<std::unique_ptr<Layer>>& layers) {
  for (std::unique_ptr<Layer>& layer : layers) {
    if (!CanReadAgain(*layer)) continue;
    // Only the pixels go; the draw mode is carried over into the empty bitmap.
    const DrawMode mode = layer->bitmap.drawMode;
    layer->bitmap = Bitmap32();
    layer->bitmap.drawMode = mode;
  }
}

}  // namespace tessello
