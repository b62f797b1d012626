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

// What a layer's record says: everything but its pixels.
struct PsdLayerInfo {
  QString name;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  uint8_t opacity = 255;
};

// The layers handed to the streamed writer: all their records first, then their pixels one
// layer at a time from the bottom up, so only one layer's pixels need exist beside what the
// caller already holds.
class PsdLayerSource {
 public:
  virtual ~PsdLayerSource() = default;
  virtual int Count() const = 0;
  virtual PsdLayerInfo Info(int i) const = 0;
  // Layer i's pixels, of the size Info(i) gave; asked for once each, in order. Valid until the
  // next call. Null with *why set when they cannot be made (a stop gives Cancelled).
  virtual const Bitmap32* Pixels(int i, Status* why) = 0;
};

// base: the canvas background (alpha ignored). composite: the flattened picture of canvas size;
// when empty, the base stands in for it. Layers from bottom to top. The file carries an sRGB
// profile and, when dpi is above 0, that resolution.
Status EncodeLayeredPsd(const Bitmap32& base, const std::vector<PsdLayer>& layers,
                        const Bitmap32& composite, QByteArray* out,
                        const QString& baseName = QStringLiteral("Background"), int dpi = 0);
Status SaveLayeredPsd(const QString& path, const Bitmap32& base,
                      const std::vector<PsdLayer>& layers, const Bitmap32& composite, int dpi = 0);
// The same file written as it is made, through the atomic writer: the records with their
// channel lengths left open, each layer's channels compressed and written in turn with the
// lengths filled in after, the merged picture last. On any failure the old file stays.
Status SaveLayeredPsd(const QString& path, const Bitmap32& base, PsdLayerSource& layers,
                      const Bitmap32& composite, int dpi = 0);

// Whether a layer's bitmap fits the large-document form, and the failures the writer reports.
bool FitsPsb(const Bitmap32& layer);
Status LayerTooLargeForPsd();
// Memory ran out for the file of a canvas's size, beyond any one layer.
Status NoMemoryForPsd(const Bitmap32& canvas);

}  // namespace tessello
