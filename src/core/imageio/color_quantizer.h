#pragma once
// Reduction of a true-colour bitmap to at most 256 colours for GIF: the exact colours when there
// are few enough, otherwise a median-cut palette, mapped with optional Floyd–Steinberg dithering.

#include <cstdint>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<Color32> palette;  // opaque colours; at most 256 entries (255 with transparency)
  std::vector<uint8_t> indices;  // width × height
  int transparentIndex = -1;     // the entry used for pixels with alpha below 128, or -1
};

// With withAlpha, pixels whose alpha is below 128 take a transparent entry; otherwise alpha is
// ignored. maxColours is clamped to 2..256.
IndexedPicture QuantizeColours(const Bitmap32& b, bool withAlpha, bool dither,
                               int maxColours = 256);

}  // namespace tessello
