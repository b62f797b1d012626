#pragma once
// Putting one non-premultiplied ARGB pixel onto another.
//
// Blend (source over destination), with As, Ad the alphas and M the master alpha, all read as
// fractions of 255:
//   Sa = As × M
//   Ao = Sa + Ad × (1 − Sa)
//   Co = (Cs × Sa + Cd × Ad × (1 − Sa)) / Ao     for red, green and blue; transparent black when Ao
//   = 0
// every result rounded to the nearest level. Over an opaque destination this is the familiar
// Cd + (Cs − Cd) × Sa with alpha 255; over a transparent destination it gives the source colour
// with alpha Sa, so a picture blended onto a cleared layer keeps its colours and its alpha.
//
// Opaque copies the source pixel, alpha included; master alpha plays no part.

#include <cstdint>

#include "core/raster/bitmap32.h"

namespace tessello {

// round(x / 255) for 0 <= x <= 65535.
constexpr uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline Color32 BlendPixel(Color32 src, Color32 dst, uint32_t masterAlpha) {
  const uint32_t sa16 = (src >> 24) * masterAlpha;  // Sa × 255²
  if (sa16 == 0) return dst;
  if (sa16 == 65025) return src;
  const uint32_t da = dst >> 24;
  if (da == 255) {
    // Red and blue share one multiply, green another: each 16-bit lane holds at most 65025.
    const uint32_t sa = Div255(sa16), inv = 255 - sa;
    uint32_t rb = (src & 0x00FF00FFu) * sa + (dst & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((src >> 8) & 0xFFu) * sa + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (g << 8);
  }
  if (da == 0) return (src & 0x00FFFFFFu) | (Div255(sa16) << 24);
  // Both partly transparent: weights kept at 255³ scale so faint pixels keep their colour balance.
  const uint64_t ws = uint64_t(sa16) * 255;
  const uint64_t t = uint64_t(da) * (65025 - sa16);
  const uint64_t ao = ws + t;
  const uint64_t half = ao / 2;
  auto mix = [&](int shift) {
    return uint32_t((((src >> shift) & 0xFFu) * ws + ((dst >> shift) & 0xFFu) * t + half) / ao)
           << shift;
  };
  return (uint32_t((ao + 65025 / 2) / 65025) << 24) | mix(16) | mix(8) | mix(0);
}

// dst[i] := src[i] put onto dst[i] by `mode` with `masterAlpha`, for i < count.
void CombineSpan(Color32* dst, const Color32* src, int count, DrawMode mode, uint8_t masterAlpha);

}  // namespace tessello
