#pragma once
// A photo layer: a positioned bitmap layer that remembers the photo it shows.

#include <QString>
#include <memory>
#include <optional>

#include "core/layers/layer.h"
#include "core/layouts/plan.h"
#include "core/support/status.h"

namespace tessello {

// How a build made a photo layer's bitmap from its photo: the cell (its size, decoration and
// frame; the photo index is not used) and the exact turn. A project keeps it, so the layer reopens
// as it was built instead of as the reload rule would redraw it.
struct PhotoPlacement {
  PhotoCell cell;
  // Degrees and clearLayerFrame; the centre is not used (the layer's location holds the place).
  std::optional<Rotation> rotation;
  uint8_t masterAlpha = 255;
  bool operator==(const PhotoPlacement&) const = default;
};

class ImageLayer : public Layer {
 public:
  ImageLayer();
  LayerKind Kind() const override { return LayerKind::Image; }
  std::unique_ptr<Layer> Clone() const override;

  // The picture into the bitmap (a failure keeps the bitmap as it was), then the file name.
  Status LoadFromFile(const QString& fileName);

  // The photo's full path; "*" for the layer that holds all merged photos; empty for layers made
  // of many photos (the wave, a room wall).
  QString FileName;
  // Drawing is clipped to the canvas rectangle.
  bool cropped = true;
  // Set when a build made the bitmap; a bitmap redrawn by the reload rule (replace, paste, an
  // older project) has none.
  std::optional<PhotoPlacement> placement;
};

// The file name that marks the merged photo layer.
inline const QString kMergedLayerName = QStringLiteral("*");

}  // namespace tessello
