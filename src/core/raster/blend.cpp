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
  auto blend = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const Color32 s = src[i];
      const uint32_t a = s >> 24;
      // Runs of fully opaque or fully transparent pixels are the common case in photos and masks.
      if (a == 255 && masterAlpha == 255)
        dst[i] = s;
      else if (a != 0)
        dst[i] = BlendPixel(s, dst[i], masterAlpha);
    }
  };
  int i = 0;
  if (masterAlpha == 255) {
    // A photo is opaque almost everywhere: a block of opaque pixels is a plain copy.
    constexpr int kBlock = 8;
    for (; i + kBlock <= count; i += kBlock) {
      Color32 all = 0xFFFFFFFFu;
      for (int k = 0; k < kBlock; ++k) all &= src[i + k];
      if (all >= 0xFF000000u)
        std::memmove(dst + i, src + i, kBlock * sizeof(Color32));
      else
        blend(i, i + kBlock);
    }
  }
  blend(i, count);
}

}  // namespace tessello
