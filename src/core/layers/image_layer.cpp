#include "core/layers/image_layer.h"

#include "core/imageio/picture_reader.h"

namespace tessello {

TImageLayer::TImageLayer() {
  bitmap.drawMode = DrawMode::Blend;
  bitmap.resampler = Resampler::Draft;
}

std::unique_ptr<Layer> TImageLayer::Clone() const { return std::make_unique<TImageLayer>(*this); }

void TImageLayer::LoadFromFile(const QString& fileName) {
  LoadPictureToBitmap32(&bitmap, fileName);
  FileName = fileName;
}

}  // namespace tessello
