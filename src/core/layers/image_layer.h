#pragma once
// A photo layer: a positioned bitmap layer that remembers the photo it shows.

#include <QString>
#include <memory>

#include "core/layers/layer.h"
#include "core/support/status.h"

namespace tessello {

class TImageLayer : public Layer {
 public:
  TImageLayer();
  LayerKind Kind() const override { return LayerKind::Image; }
  std::unique_ptr<Layer> Clone() const override;

  // The picture into the bitmap (a failure keeps the bitmap as it was), then the file name.
  Status LoadFromFile(const QString& fileName);

  // The photo's full path; "*" for the layer that holds all merged photos; empty for layers made
  // of many photos (the wave, a room wall).
  QString FileName;
  // Drawing is clipped to the canvas rectangle.
  bool cropped = true;
};

// The file name that marks the merged photo layer.
inline const QString kMergedLayerName = QStringLiteral("*");

}  // namespace tessello
