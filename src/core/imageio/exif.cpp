// EXIF orientation: read from the TIFF-structured block of an APP1 "Exif" segment, and applied
// by turning the decoded bitmap upright.
#include <utility>

#include "core/imageio/decoders.h"

namespace tessello::imageio {

std::optional<TiffBlock> OpenTiffBlock(const uint8_t* t, size_t n) {
  if (!t || n < 8) return std::nullopt;
  if (t[0] == 'I' && t[1] == 'I' && t[2] == 42 && t[3] == 0) return TiffBlock{t, n, true};
  if (t[0] == 'M' && t[1] == 'M' && t[2] == 0 && t[3] == 42) return TiffBlock{t, n, false};
  return std::nullopt;
}

int ExifOrientation(const uint8_t* t, size_t n) {
  const std::optional<TiffBlock> block = OpenTiffBlock(t, n);
  if (!block) return 1;
  auto u16 = [&](size_t at) { return block->U16(at); };
  auto u32 = [&](size_t at) { return block->U32(at); };
  const size_t ifd = u32(4);
  if (ifd > n || n - ifd < 2) return 1;
  const size_t count = u16(ifd);
  for (size_t i = 0; i < count; ++i) {
    const size_t e = ifd + 2 + i * 12;
    if (e > n || n - e < 12) break;
    if (u16(e) != 0x0112) continue;
    if (u16(e + 2) != 3 || u32(e + 4) < 1) return 1;  // SHORT, at least one value
    const int v = u16(e + 8);
    return v >= 1 && v <= 8 ? v : 1;
  }
  return 1;
}

void ApplyOrientation(Bitmap32& b, int orientation) {
  if (orientation <= 1 || orientation > 8 || b.Empty()) return;
  const int w = b.Width(), h = b.Height();
  if (orientation == 2 || orientation == 3 || orientation == 4) {
    // Same size: mirror rows, columns or both in place.
    if (orientation != 4)
      for (int y = 0; y < h; ++y) {
        Color32* row = b.ScanLine(y);
        for (int x = 0; x < w / 2; ++x) std::swap(row[x], row[w - 1 - x]);
      }
    if (orientation != 2)
      for (int y = 0; y < h / 2; ++y) {
        Color32* a = b.ScanLine(y);
        Color32* c = b.ScanLine(h - 1 - y);
        for (int x = 0; x < w; ++x) std::swap(a[x], c[x]);
      }
    return;
  }
  // Quarter turns swap the sides: out is h wide and w high.
  Bitmap32 out(h, w);
  for (int y = 0; y < w; ++y) {
    Color32* o = out.ScanLine(y);
    for (int x = 0; x < h; ++x) {
      int sx, sy;
      switch (orientation) {
        case 5:
          sx = y;
          sy = x;
          break;  // transpose
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;  // turn clockwise
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;  // transverse
        default:
          sx = w - 1 - y;
          sy = x;
          break;  // 8: turn anticlockwise
      }
      o[x] = b.Pixel(sx, sy);
    }
  }
  out.drawMode = b.drawMode;
  out.masterAlpha = b.masterAlpha;
  out.resampler = b.resampler;
  b = std::move(out);
}

}  // namespace tessello::imageio
