/*
 * Reduces a true-colour bitmap to an indexed picture. It first checks for any pixel with alpha
 * below 128, then collects the distinct opaque colours, and keeps them exactly when they fit.
 * Otherwise each pixel's top five bits per channel pick a bin in a 32×32×32 histogram that also
 * sums exact colours. MedianCut splits boxes of bins into palette entries, and pixels are mapped
 * through a per-bin cache of nearest entries, with optional Floyd–Steinberg diffusion. The
 * transparent entry, when needed, is appended last.
 */
#include "core/imageio/color_quantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tessello {
namespace {

constexpr int kBits = 5;  // histogram precision per channel
constexpr int kSide = 1 << kBits;
constexpr int kBins = kSide * kSide * kSide;

int BinOf(int r, int g, int b) {
  // Red takes the highest bits. For example, (255, 128, 0) gives bins 31, 16 and 0, so 31<<10 |
  // 16<<5 = 32256.
  return ((r >> (8 - kBits)) << (2 * kBits)) | ((g >> (8 - kBits)) << kBits) | (b >> (8 - kBits));
}

struct Bin {
  uint64_t count = 0;
  uint64_t r = 0, g = 0, b = 0;  // sums of the exact colours
};

struct Box {
  int lo[3], hi[3];  // inclusive bin coordinates
  uint64_t count;
};

// Shrinks a box to the bins it really holds and counts its pixels.
void Fit(Box& box, const std::vector<Bin>& bins) {
  // The bounds start outside the cube, so they only narrow to bins that hold pixels; an empty box
  // keeps its old bounds with count 0.
  int lo[3] = {kSide, kSide, kSide}, hi[3] = {-1, -1, -1};
  uint64_t count = 0;
  for (int r = box.lo[0]; r <= box.hi[0]; ++r)
    for (int g = box.lo[1]; g <= box.hi[1]; ++g)
      for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
        const Bin& bin = bins[size_t((r << (2 * kBits)) | (g << kBits) | b)];
        if (!bin.count) continue;
        count += bin.count;
        const int c[3] = {r, g, b};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
      }
  box.count = count;
  if (count)
    for (int k = 0; k < 3; ++k) box.lo[k] = lo[k], box.hi[k] = hi[k];
}

std::vector<Color32> MedianCut(const std::vector<Bin>& bins, int colours) {
  std::vector<Box> boxes;
  Box all{{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}, 0};
  Fit(all, bins);
  if (all.count) boxes.push_back(all);
  while (int(boxes.size()) < colours) {
    // Split the box with the most pixels × widest side; a box of one bin cannot be split.
    int best = -1;
    uint64_t bestScore = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      const int side = std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]});
      // A box that is one bin wide on every axis scores 0 and is never chosen; when no box scores,
      // the loop ends with fewer colours than asked.
      const uint64_t score = side > 0 ? b.count * uint64_t(side) : 0;
      if (score > bestScore) bestScore = score, best = int(i);
    }
    if (best < 0) break;
    Box& box = boxes[size_t(best)];
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis]) axis = k;
    // Pixel counts per slice along the axis, then the median slice.
    std::array<uint64_t, kSide> slice{};
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
      for (int g = box.lo[1]; g <= box.hi[1]; ++g)
        for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
          const int c[3] = {r, g, b};
          slice[size_t(c[axis])] += bins[size_t((r << (2 * kBits)) | (g << kBits) | b)].count;
        }
    uint64_t acc = 0;
    int cut = box.lo[axis];
    // v stops short of hi, so cut is at most hi-1 and both halves keep at least one slice. For
    // example, slices 3..5 holding 1, 1 and 8 of 10 pixels never reach half, and cut ends at 4:
    // the lower box is 3..4 and the upper is 5..5.
    for (int v = box.lo[axis]; v < box.hi[axis]; ++v) {
      acc += slice[size_t(v)];
      cut = v;
      if (acc * 2 >= box.count) break;
    }
    Box upper = box;
    box.hi[axis] = cut;
    upper.lo[axis] = cut + 1;
    Fit(box, bins);
    Fit(upper, bins);
    if (upper.count) boxes.push_back(upper);
  }
  std::vector<Color32> palette;
  for (const Box& b : boxes) {
    uint64_t n = 0, r = 0, g = 0, bl = 0;
    for (int x = b.lo[0]; x <= b.hi[0]; ++x)
      for (int y = b.lo[1]; y <= b.hi[1]; ++y)
        for (int z = b.lo[2]; z <= b.hi[2]; ++z) {
          const Bin& bin = bins[size_t((x << (2 * kBits)) | (y << kBits) | z)];
          n += bin.count, r += bin.r, g += bin.g, bl += bin.b;
        }
    if (n)
      palette.push_back(
          Argb(255, uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((bl + n / 2) / n)));
  }
  return palette;
}

int Nearest(const std::vector<Color32>& palette, int r, int g, int b) {
  // Only a strictly smaller distance replaces the best, so ties go to the lower index.
  int best = 0, bestDistance = INT32_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = RedOf(palette[i]) - r, dg = GreenOf(palette[i]) - g, db = BlueOf(palette[i]) - b;
    const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;  // rough perceptual weights
    if (distance < bestDistance) bestDistance = distance, best = int(i);
  }
  return best;
}

}  // namespace

IndexedPicture QuantizeColours(const Bitmap32& src, bool withAlpha, bool dither, int maxColours) {
  IndexedPicture out;
  out.width = src.Width();
  out.height = src.Height();
  const size_t count = size_t(out.width) * size_t(out.height);
  out.indices.assign(count, 0);
  if (!count) return out;
  bool anyTransparent = false;
  if (withAlpha)
    for (size_t i = 0; i < count && !anyTransparent; ++i)
      anyTransparent = AlphaOf(src.Bits()[i]) < 128;
  // The transparent entry takes one slot. With maxColours 256 and a transparent pixel, at most 255
  // opaque colours remain.
  const int colours = std::clamp(maxColours, 2, 256) - (anyTransparent ? 1 : 0);
  auto transparentAt = [&](size_t i) { return anyTransparent && AlphaOf(src.Bits()[i]) < 128; };

  // Few enough distinct colours: keep them exactly, no dithering needed.
  std::unordered_map<Color32, int> exact;
  // Alpha is forced opaque, so colours differing only in alpha merge. Collection stops once the
  // set exceeds colours, so at most colours+1 entries are gathered.
  for (size_t i = 0; i < count && int(exact.size()) <= colours; ++i)
    if (!transparentAt(i)) exact.emplace(src.Bits()[i] | 0xFF000000u, 0);
  if (int(exact.size()) <= colours) {
    // Entries follow the unordered_map's iteration, so the palette order is unspecified.
    for (auto& [c, index] : exact) {
      index = int(out.palette.size());
      out.palette.push_back(c);
    }
    if (anyTransparent)
      out.transparentIndex = int(out.palette.size()), out.palette.push_back(0xFF000000u);
    for (size_t i = 0; i < count; ++i)
      out.indices[i] =
          uint8_t(transparentAt(i) ? out.transparentIndex : exact[src.Bits()[i] | 0xFF000000u]);
    return out;
  }

  std::vector<Bin> bins(kBins);
  for (size_t i = 0; i < count; ++i) {
    if (transparentAt(i)) continue;
    const Color32 p = src.Bits()[i];
    Bin& bin = bins[size_t(BinOf(RedOf(p), GreenOf(p), BlueOf(p)))];
    bin.count++, bin.r += RedOf(p), bin.g += GreenOf(p), bin.b += BlueOf(p);
  }
  out.palette = MedianCut(bins, colours);
  // This keeps at least one opaque entry for Nearest to return.
  if (out.palette.empty()) out.palette.push_back(0xFF000000u);
  if (anyTransparent)
    out.transparentIndex = int(out.palette.size()), out.palette.push_back(0xFF000000u);
  const int opaqueColours = int(out.palette.size()) - (anyTransparent ? 1 : 0);
  // The transparent entry is excluded, so no opaque pixel can be mapped to it.
  const std::vector<Color32> opaque(out.palette.begin(), out.palette.begin() + opaqueColours);

  // Nearest entry per histogram bin, found when first needed.
  std::vector<int16_t> lookup(kBins, -1);
  // Results depend only on the bin, looked up at its centre. With half 4, red 130 becomes 130 & ~7
  // = 128, plus 4, giving 132.
  auto map = [&](int r, int g, int b) {
    const int bin = BinOf(r, g, b);
    if (lookup[size_t(bin)] < 0) {
      // The bin's centre stands for every colour in it.
      const int half = 1 << (7 - kBits);
      lookup[size_t(bin)] =
          int16_t(Nearest(opaque, (r & ~(2 * half - 1)) + half, (g & ~(2 * half - 1)) + half,
                          (b & ~(2 * half - 1)) + half));
    }
    return int(lookup[size_t(bin)]);
  };

  const int w = out.width;
  // Floyd–Steinberg error of the current and the next row, in 1/16 units, per channel.
  std::vector<int> errThis(dither ? size_t(w + 2) * 3 : 0), errNext(dither ? size_t(w + 2) * 3 : 0);
  for (int y = 0; y < out.height; ++y) {
    const Color32* row = src.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (transparentAt(i)) {
        // Transparent pixels neither take nor pass on error.
        out.indices[i] = uint8_t(out.transparentIndex);
        continue;
      }
      int c[3] = {RedOf(row[x]), GreenOf(row[x]), BlueOf(row[x])};
      if (dither)
        for (int k = 0; k < 3; ++k)
          c[k] = std::clamp(c[k] + errThis[size_t(x + 1) * 3 + size_t(k)] / 16, 0, 255);
      const int index = map(c[0], c[1], c[2]);
      out.indices[i] = uint8_t(index);
      if (dither) {
        const Color32 chosen = opaque[size_t(index)];
        const int got[3] = {RedOf(chosen), GreenOf(chosen), BlueOf(chosen)};
        for (int k = 0; k < 3; ++k) {
          const int e = c[k] - got[k];
          // Slot x+2 is the pixel to the right. In the next row, slots x, x+1 and x+2 are the
          // pixels below-left, below and below-right.
          errThis[size_t(x + 2) * 3 + size_t(k)] += e * 7;
          errNext[size_t(x) * 3 + size_t(k)] += e * 3;
          errNext[size_t(x + 1) * 3 + size_t(k)] += e * 5;
          errNext[size_t(x + 2) * 3 + size_t(k)] += e;
        }
      }
    }
    if (dither) {
      // After the swap, the next row's error becomes current and the old buffer is cleared for the
      // row after.
      std::swap(errThis, errNext);
      std::fill(errNext.begin(), errNext.end(), 0);
    }
  }
  return out;
}

}  // namespace tessello
