#pragma once
// The layered Photoshop export: the base picture as the bottom "Background" layer, then one layer
// per given bitmap with its transparency, position, name and visibility, and the flattened picture
// as the merged image that viewers without layer support show. RGB, 8 bits per channel,
// PackBits-compressed; PSB (the large-document form) is written when a side exceeds 30000.

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

struct PsdLayer {
  QString name;
  Bitmap32 bitmap;  // its own pixel size, with alpha
  int left = 0;     // position on the canvas, whole pixels
  int top = 0;
  bool visible = true;
  uint8_t opacity = 255;  // the layer's own opacity over its pixels' alpha
};

// The largest side of a PSD document; larger ones need the PSB form, which allows 300000.
constexpr int kPsdMaxSide = 30000;
constexpr int kPsbMaxSide = 300000;

// base: the canvas background (alpha ignored). composite: the flattened picture of canvas size;
// when empty, the base stands in for it. Layers from bottom to top.
Status EncodeLayeredPsd(const Bitmap32& base, const std::vector<PsdLayer>& layers,
                        const Bitmap32& composite, QByteArray* out,
                        const QString& baseName = QStringLiteral("Background"));
Status SaveLayeredPsd(const QString& path, const Bitmap32& base,
                      const std::vector<PsdLayer>& layers, const Bitmap32& composite);

// Whether a layer's bitmap fits the large-document form, and the failures the writer reports.
bool FitsPsb(const Bitmap32& layer);
Status LayerTooLargeForPsd();
Status NoMemoryForPsd();

}  // namespace tessello
