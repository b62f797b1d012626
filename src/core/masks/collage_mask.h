#pragma once
// The shape of a chaos collage: a mask picture stretched over the canvas, each axis on its own.
// A mask pixel is inside when any of its red, green and blue values is below 100, so black and
// dark colours (and saturated ones such as pure red) mark where photos go.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// True when the pixel counts as inside the shape.
constexpr bool IsMaskPixelInside(Color32 c) {
  return RedOf(c) < 100 || GreenOf(c) < 100 || BlueOf(c) < 100;
}

class CollageMask {
 public:
  // An all-inside mask of 10 × 10 black pixels: what a build uses when the mask cannot be read.
  CollageMask();
  explicit CollageMask(const Bitmap32& picture);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The canvas point (x, y) of a canvasW × canvasH canvas looked up at column round(x / W × mW)
  // and row round(y / H × mH), halves to even, each clamped to the mask.
  bool IsInMask(double x, double y, int canvasW, int canvasH) const;

  // Whether any pixel is inside: a mask without one has no room for a photo.
  bool HasFreeArea() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> inside_;
};

// Reads a mask picture into `mask`, reduced as it decodes when it is far larger than any canvas
// needs. Fails, naming the file and the reason, when there is no path, when the file cannot be
// read as a picture, or when no pixel of it is inside; `mask` is then the all-inside fallback.
Status LoadCollageMask(const QString& path, CollageMask& mask);

// The question asked when a chaos build cannot use its mask: the message text, ": ", the path,
// the reason, and whether to build without the shape.
QString MaskNotLoadedText(const QString& path, const Status& why);

}  // namespace tessello
