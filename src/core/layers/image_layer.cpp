#include "core/layers/image_layer.h"

#include "core/imageio/picture_reader.h"

namespace tessello {

TImageLayer::TImageLayer() {
  bitmap.drawMode = DrawMode::Blend;
  bitmap.resampler = Resampler::Draft;
}

std::unique_ptr<Layer> TImageLayer::Clone() const { return std::make_unique<TImageLayer>(*this); }

Status TImageLayer::LoadFromFile(const QString& fileName) {
  const Status loaded = LoadPictureToBitmap32(&bitmap, fileName);
  FileName = fileName;
  return loaded;
}

}  // namespace tessello
