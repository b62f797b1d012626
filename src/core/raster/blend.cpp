#include "core/raster/blend.h"

#include <cstring>

namespace tessello {

void CombineSpan(Color32* dst, const Color32* src, int count, DrawMode mode, uint8_t masterAlpha) {
  if (count <= 0) return;
  if (mode == DrawMode::Opaque) {
    if (dst != src) std::memmove(dst, src, size_t(count) * sizeof(Color32));
    return;
  }
  if (masterAlpha == 0) return;
  for (int i = 0; i < count; ++i) {
    const Color32 s = src[i];
    const uint32_t a = s >> 24;
    // Runs of fully opaque or fully transparent pixels are the common case in photos and masks.
    if (a == 255 && masterAlpha == 255)
      dst[i] = s;
    else if (a != 0)
      dst[i] = BlendPixel(s, dst[i], masterAlpha);
  }
}

}  // namespace tessello
