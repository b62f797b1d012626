#pragma once
// Helpers shared by the raster tests: random fixtures and a float picture for the reference
// implementations.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello::testing {

// A bitmap of random pixels; `alphaKinds` mixes opaque, transparent and partial alphas.
inline Bitmap32 RandomBitmap(int w, int h, uint32_t seed, bool opaque = false) {
  std::mt19937 rng(seed);
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = rng() & 0x00FFFFFFu;
      uint32_t a = 255;
      if (!opaque) {
        const uint32_t kind = rng() % 4;
        a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
      }
      b.SetPixel(x, y, p | (a << 24));
    }
  return b;
}

// Premultiplied float pixels: alpha in 0..1, colours as colour × alpha in 0..255.
struct FloatPixel {
  double b = 0, g = 0, r = 0, a = 0;
  void Add(Color32 c, double w) {
    const double al = AlphaOf(c) / 255.0;
    b += w * BlueOf(c) * al;
    g += w * GreenOf(c) * al;
    r += w * RedOf(c) * al;
    a += w * al;
  }
  Color32 ToColor() const {
    const int A = int(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    if (a <= 0) return 0;
    auto c = [&](double v) { return uint8_t(std::lround(std::clamp(v / a, 0.0, 255.0))); };
    return Argb(uint8_t(A), c(r), c(g), c(b));
  }
};

}  // namespace tessello::testing
