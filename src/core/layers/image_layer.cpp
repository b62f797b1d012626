/*
 * Sets a photo layer to blend with draft resampling, copies it, and loads its bitmap from a file,
 * storing the name even when loading fails.
 */
#include "core/layers/image_layer.h"

#include "core/imageio/picture_reader.h"

namespace tessello {

ImageLayer::ImageLayer() {
  bitmap.drawMode = DrawMode::Blend;
  bitmap.resampler = Resampler::Draft;
}

std::unique_ptr<Layer> ImageLayer::Clone() const { return std::make_unique<ImageLayer>(*this); }

Status ImageLayer::LoadFromFile(const QString& fileName) {
  const Status loaded = LoadPictureToBitmap32(&bitmap, fileName);
  FileName = fileName;
  return loaded;
}

}  // namespace tessello
