#include "core/raster/resample.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/raster/blend.h"
#include "core/raster/parallel.h"
#include "core/raster/resample_kernels.h"
#include "core/support/cpu_features.h"

namespace tessello {
namespace {

using resample_kernels::kHalf;
using resample_kernels::kOne;
using resample_kernels::kWeightBits;
using resample_kernels::WideTaps;

constexpr int32_t kOpaqueSum = 65025 * kOne;  // an alpha sum of full weight on opaque pixels

// For each target index along one axis: the source indices it reads (a contiguous run) and
// their weights. Computed once per draw, so the pixel loops only multiply and add.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<int32_t> weights;
  int maxCount = 0;
  int lo = INT_MAX;    // smallest source index read
  int hi = 0;          // one past the largest
  bool gather = true;  // every target reads exactly one source pixel at full weight
};

enum class Kernel { Nearest, Box, Bilinear, Tent };

Kernel KernelFor(Resampler r, int srcLen, int dstLen) {
  if (r == Resampler::Nearest || srcLen == dstLen) return Kernel::Nearest;
  if (dstLen > srcLen) return Kernel::Bilinear;
  return r == Resampler::Draft ? Kernel::Box : Kernel::Tent;
}

// Builds the taps of target indices [from, to) of an axis that maps srcLen pixels onto dstLen.
Taps MakeTaps(int srcLen, int dstLen, int from, int to, Kernel kernel, EdgeMode edge) {
  Taps t;
  const int n = to - from;
  t.first.resize(n);
  t.count.resize(n);
  t.offset.resize(n);
  const double scale = double(srcLen) / dstLen;
  std::vector<std::pair<long long, double>> raw;  // (source index, weight), weights sum to 1
  std::vector<std::pair<int, double>> kept;
  for (int k = 0; k < n; ++k) {
    const long long d = from + k;
    raw.clear();
    switch (kernel) {
      case Kernel::Nearest:
        raw.emplace_back(((2 * d + 1) * srcLen) / (2LL * dstLen), 1.0);
        break;
      case Kernel::Box: {
        // Target pixel d covers the source interval [d·S/D, (d+1)·S/D); in units of 1/D of a
        // source pixel that is [d·S, (d+1)·S), and source pixel i covers [i·D, (i+1)·D).
        const long long a = d * srcLen, b = (d + 1) * srcLen;
        for (long long i = a / dstLen; i * dstLen < b; ++i) {
          const long long ov = std::min(b, (i + 1) * dstLen) - std::max(a, i * dstLen);
          if (ov > 0) raw.emplace_back(i, double(ov) / srcLen);
        }
        break;
      }
      case Kernel::Bilinear: {
        const double c = (d + 0.5) * scale - 0.5;
        const double i0 = std::floor(c);
        const double f = c - i0;
        raw.emplace_back((long long)i0, 1.0 - f);
        raw.emplace_back((long long)i0 + 1, f);
        break;
      }
      case Kernel::Tent: {
        // A triangle as wide as the reduction, so every source pixel counts.
        const double c = (d + 0.5) * scale;
        double sum = 0;
        for (long long i = (long long)std::floor(c - scale); i <= (long long)std::ceil(c + scale);
             ++i) {
          const double w = 1.0 - std::abs(i + 0.5 - c) / scale;
          if (w > 0) {
            raw.emplace_back(i, w);
            sum += w;
          }
        }
        for (auto& r : raw) r.second /= sum;
        break;
      }
    }
    // Edge handling: clamped taps fall on the edge pixel, transparent ones are dropped, so the
    // weights then sum to less than one and the alpha falls off.
    kept.clear();
    double keptSum = 0;
    for (auto [i, w] : raw) {
      if (w <= 0) continue;
      if (i < 0 || i >= srcLen) {
        if (edge == EdgeMode::Transparent) continue;
        i = std::clamp<long long>(i, 0, srcLen - 1);
      }
      keptSum += w;
      if (!kept.empty() && kept.back().first == int(i))
        kept.back().second += w;
      else
        kept.emplace_back(int(i), w);
    }
    // Runs are contiguous (ascending source indices); fill a gap-free run with fixed weights
    // whose sum is exactly the rounded kept total.
    t.offset[k] = int(t.weights.size());
    if (kept.empty()) {
      t.first[k] = 0;
      t.count[k] = 0;
      t.gather = false;
      continue;
    }
    const int first = kept.front().first;
    const int count = kept.back().first - first + 1;
    t.first[k] = first;
    t.count[k] = count;
    t.weights.resize(t.weights.size() + count, 0);
    int32_t* w = t.weights.data() + t.offset[k];
    // Rounding the running total keeps every weight within one step of its exact value and
    // makes the fixed weights add up to the rounded total, however many taps there are.
    double cumulative = 0;
    int32_t previous = 0;
    for (auto [i, wt] : kept) {
      cumulative += wt;
      const int32_t upTo = int32_t(std::lround(std::min(cumulative, keptSum) * kOne));
      w[i - first] += upTo - previous;
      previous = upTo;
    }
    t.maxCount = std::max(t.maxCount, count);
    t.lo = std::min(t.lo, first);
    t.hi = std::max(t.hi, first + count);
    if (count != 1 || w[0] != kOne) t.gather = false;
  }
  if (t.lo > t.hi) t.lo = t.hi = 0;
  return t;
}

WideTaps MakeWideTaps(const Taps& t, bool paired) {
  WideTaps p;
  const int cols = int(t.first.size());
  const int taps = paired ? std::max(2, (t.maxCount + 1) & ~1) : std::max(1, t.maxCount);
  if (cols < 4 || t.hi - t.lo < taps) return p;
  const int perTarget = paired ? taps / 2 : taps;
  p.first.resize(cols);
  p.weights.assign(size_t((cols + 1) / 2) * perTarget * 8, 0);
  std::vector<int32_t> w(taps);
  for (int x = 0; x < cols; ++x) {
    const int f = std::clamp(t.first[x], t.lo, t.hi - taps);
    p.first[x] = f;
    std::fill(w.begin(), w.end(), 0);
    for (int k = 0; k < t.count[x]; ++k) w[t.first[x] - f + k] = t.weights[t.offset[x] + k];
    for (int j = 0; j < perTarget; ++j) {
      int32_t slot = w[j];
      if (paired) {
        // The multiply-add takes signed 16-bit weights.
        if (std::max(w[2 * j], w[2 * j + 1]) > INT16_MAX || std::min(w[2 * j], w[2 * j + 1]) < 0)
          return WideTaps{};
        slot = int32_t(uint32_t(w[2 * j]) | (uint32_t(w[2 * j + 1]) << 16));
      }
      std::fill_n(p.weights.data() + (size_t(x / 2) * perTarget + j) * 8 + (x % 2) * 4, 4, slot);
    }
  }
  p.perTarget = perTarget;
  return p;
}

// One target of an opaque row, from plain colours: each channel's weighted sum scaled by 255
// (alpha's sum is the weight total × 255) and rounded back from the weights' fraction bits.
// This is exactly the premultiplied sum, since every alpha is 255.
inline void OpaqueTarget(const Color32* p, const int32_t* w, int n, uint16_t* dst) {
  uint64_t rb = 0;  // red and blue in two 32-bit lanes of one multiply
  uint32_t g = 0, ws = 0;
  for (int k = 0; k < n; ++k) {
    const uint64_t c = p[k];
    ws += uint32_t(w[k]);
    rb += uint64_t(w[k]) * ((c & 0xFF) | ((c & 0xFF0000) << 16));
    g += uint32_t(w[k]) * ((uint32_t(c) >> 8) & 0xFF);
  }
  dst[0] = uint16_t((uint32_t(rb & 0xFFFFFFFFu) * 255 + kHalf) >> kWeightBits);
  dst[1] = uint16_t((g * 255 + kHalf) >> kWeightBits);
  dst[2] = uint16_t((uint32_t(rb >> 32) * 255 + kHalf) >> kWeightBits);
  dst[3] = uint16_t((ws * 65025 + kHalf) >> kWeightBits);  // below 65025 at transparent edges
}

// Colour × alpha for red, green, blue and alpha × 255 for alpha, each 0..65025.
inline void Premultiply(const Color32* src, int n, uint16_t* out) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = src[i];
    const uint32_t a = p >> 24;
    out[4 * i + 0] = uint16_t((p & 0xFF) * a);
    out[4 * i + 1] = uint16_t(((p >> 8) & 0xFF) * a);
    out[4 * i + 2] = uint16_t(((p >> 16) & 0xFF) * a);
    out[4 * i + 3] = uint16_t(a * 255);
  }
}

// Back from premultiplied sums (fixed point, kWeightBits) to a plain ARGB pixel.
inline Color32 Unpremultiply(const int32_t* acc) {
  const uint32_t A = uint32_t(acc[3] + kHalf) >> kWeightBits;
  if (A == 0) return 0;
  const uint32_t b = uint32_t(acc[0] + kHalf) >> kWeightBits;
  const uint32_t g = uint32_t(acc[1] + kHalf) >> kWeightBits;
  const uint32_t r = uint32_t(acc[2] + kHalf) >> kWeightBits;
  if (A >= 65025) return 0xFF000000u | (Div255(r) << 16) | (Div255(g) << 8) | Div255(b);
  const uint32_t half = A / 2;
  auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + half) / A); };
  return (Div255(A) << 24) | (un(r) << 16) | (un(g) << 8) | un(b);
}

// The two widest loops.

void AccumulateRow(int32_t* acc, const uint16_t* row, int32_t weight, size_t n) {
  for (size_t j = 0; j < n; ++j) acc[j] += weight * int32_t(row[j]);
}

// The first row of a sum: no pass to clear it first.
void WeighRow(int32_t* acc, const uint16_t* row, int32_t weight, size_t n) {
  for (size_t j = 0; j < n; ++j) acc[j] = weight * int32_t(row[j]);
}

void FinishOpaqueRow(uint8_t* out, const int32_t* acc, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = uint8_t(Div255(uint32_t(acc[j] + kHalf) >> kWeightBits));
}

void FinishOpaqueRow(uint8_t* out, const uint16_t* sums, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = uint8_t(Div255(sums[j]));
}

// Turns a row of sums (four a pixel, B, G, R, A) into pixels. Where the alpha sum is `opaque`
// the pixel needs no division: every channel, alpha included, is round(sum / 255), so runs of
// such pixels (the usual photo, the inside of a framed or shadowed one) run as one plain loop
// over their bytes; the rest go one by one through unpremultiply(x).
template <class Sum, class Unpremultiplied>
void FinishRow(Color32* out, const Sum* sums, int cols, Sum opaque, Unpremultiplied unpremultiply) {
  for (int x = 0; x < cols;) {
    int end = x;
    while (end < cols && sums[4 * end + 3] == opaque) ++end;
    if (end > x) {
      FinishOpaqueRow(reinterpret_cast<uint8_t*>(out + x), sums + 4 * x, size_t(end - x) * 4);
      x = end;
    } else {
      out[x] = unpremultiply(x);
      ++x;
    }
  }
}

// Resamples `src` through the taps for target rows [y0, y1). place(row, opaque) says where a
// finished row goes when it can be written there straight (`opaque`: every pixel of the row
// has alpha 255); otherwise it gives nullptr and the row is handed to sink(row, pixels).
template <class Place, class Sink>
void Resample(const Bitmap32& src, const Taps& tx, const Taps& ty, int y0, int y1, Place place,
              Sink sink) {
  const int cols = int(tx.first.size());
  std::vector<Color32> buffer(cols);
  auto target = [&](int y, bool opaque) {
    Color32* direct = place(y, opaque);
    return direct ? direct : buffer.data();
  };
  auto finished = [&](int y, const Color32* pixels) {
    if (pixels == buffer.data()) sink(y, pixels);
  };
  if (tx.gather && ty.gather) {
    for (int y = y0; y < y1; ++y) {
      const Color32* s = src.ScanLine(ty.first[y]);
      Color32* out = target(y, false);
      for (int x = 0; x < cols; ++x) out[x] = s[tx.first[x]];
      finished(y, out);
    }
    return;
  }
  const int spanLo = tx.lo;
  const int spanLen = tx.hi - tx.lo;
  std::vector<uint16_t> pm(size_t(std::max(spanLen, 1)) * 4);
  const int slotCount = std::max(ty.maxCount, 1);
  std::vector<uint16_t> cache(size_t(slotCount) * cols * 4);
  std::vector<int> slotRow(slotCount, -1);
  std::vector<int32_t> acc(size_t(cols) * 4);
  // The horizontal pass's AVX2 kernels where they run; taps they cannot take leave the portable
  // loops to it.
  const bool wide = KernelsRun(InstructionSet::Avx2);
  const WideTaps paired = wide ? MakeWideTaps(tx, true) : WideTaps{};
  const WideTaps single = wide ? MakeWideTaps(tx, false) : WideTaps{};

  auto horizontal = [&](int sy, uint16_t* dst) {
    const Color32* line = src.ScanLine(sy);
    uint32_t all = 0xFFFFFFFFu;
    for (int i = spanLo; i < tx.hi; ++i) all &= line[i];
    if (all >> 24 == 0xFF) {
      // An opaque row needs no premultiplying: weigh the plain colours and scale by 255 after.
      int x = 0;
#if TESSELLO_X86_KERNELS
      if (paired.perTarget > 0) {
        resample_kernels::OpaqueTargetsAvx2(line, paired, cols, dst);
        x = cols & ~3;
      }
#endif
      for (; x < cols; ++x)  // the run is only read when count > 0
        OpaqueTarget(line + tx.first[x], tx.weights.data() + tx.offset[x], tx.count[x],
                     dst + 4 * x);
      return;
    }
    Premultiply(line + spanLo, spanLen, pm.data());
    int x0 = 0;
#if TESSELLO_X86_KERNELS
    if (single.perTarget > 0) {
      resample_kernels::PremultipliedTargetsAvx2(pm.data(), spanLo, single, cols, dst);
      x0 = cols & ~3;
    }
#endif
    for (int x = x0; x < cols; ++x) {
      const int n = tx.count[x];
      int32_t a0 = kHalf, a1 = kHalf, a2 = kHalf, a3 = kHalf;
      const int32_t* w = tx.weights.data() + tx.offset[x];
      const uint16_t* p = n > 0 ? pm.data() + size_t(tx.first[x] - spanLo) * 4 : nullptr;
      for (int k = 0; k < n; ++k, p += 4) {
        a0 += w[k] * p[0];
        a1 += w[k] * p[1];
        a2 += w[k] * p[2];
        a3 += w[k] * p[3];
      }
      dst[4 * x + 0] = uint16_t(a0 >> kWeightBits);
      dst[4 * x + 1] = uint16_t(a1 >> kWeightBits);
      dst[4 * x + 2] = uint16_t(a2 >> kWeightBits);
      dst[4 * x + 3] = uint16_t(a3 >> kWeightBits);
    }
  };
  auto row = [&](int sy) -> const uint16_t* {
    const int slot = sy % slotCount;
    uint16_t* r = cache.data() + size_t(slot) * cols * 4;
    if (slotRow[slot] != sy) {
      horizontal(sy, r);
      slotRow[slot] = sy;
    }
    return r;
  };

  const size_t n4 = size_t(cols) * 4;
  if (ty.gather) {
    // Each target row is one source row at full weight (a picture stretched across only): the
    // vertical pass would scale the sums up and back down, so the row finishes straight from
    // them, with the same integers.
    for (int y = y0; y < y1; ++y) {
      const uint16_t* r = row(ty.first[y]);
      bool opaque = true;
      for (int x = 0; x < cols; ++x) opaque &= (r[4 * x + 3] == 65025);
      Color32* out = target(y, opaque);
      FinishRow(out, r, cols, uint16_t(65025), [&](int x) {
        const int32_t sums[4] = {
            int32_t(r[4 * x]) << kWeightBits, int32_t(r[4 * x + 1]) << kWeightBits,
            int32_t(r[4 * x + 2]) << kWeightBits, int32_t(r[4 * x + 3]) << kWeightBits};
        return Unpremultiply(sums);
      });
      finished(y, out);
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    const int32_t* w = ty.weights.data() + ty.offset[y];
    if (ty.count[y] == 0) std::fill(acc.begin(), acc.end(), 0);
    for (int k = 0, n = ty.count[y]; k < n; ++k) {
      const uint16_t* r = row(ty.first[y] + k);
      (k == 0 ? WeighRow : AccumulateRow)(acc.data(), r, w[k], n4);
    }
    const int32_t* a = acc.data();
    bool opaque = true;
    for (int x = 0; x < cols; ++x) opaque &= (a[4 * x + 3] == kOpaqueSum);
    Color32* out = target(y, opaque);
    FinishRow(out, a, cols, kOpaqueSum, [&](int x) { return Unpremultiply(a + 4 * x); });
    finished(y, out);
  }
}

// Rough pixel count of a resampling job: the source pixels read plus the target pixels made.
double Work(const Bitmap32& src, const Taps& tx, const Taps& ty) {
  const double targets = double(tx.first.size()) * double(ty.first.size());
  const double sources = double(tx.hi - tx.lo) * double(ty.hi - ty.lo);
  return targets + std::min(sources, double(src.Width()) * src.Height());
}

}  // namespace

QRect PixelRect(const QRectF& r) {
  const double l = r.left(), t = r.top(), rt = r.x() + r.width(), b = r.y() + r.height();
  if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(rt) || !std::isfinite(b)) return {};
  // Far beyond any bitmap: clamp so the integer arithmetic below cannot overflow.
  constexpr double kLimit = 1 << 29;
  auto rnd = [&](double v) { return int(RoundHalfEven(std::clamp(v, -kLimit, kLimit))); };
  const int L = rnd(l), T = rnd(t), R = rnd(rt), B = rnd(b);
  if (R <= L || B <= T) return {};
  return QRect(L, T, R - L, B - T);
}

void StretchDraw(Bitmap32& dst, const QRectF& dstRect, const Bitmap32& src) {
  StretchDraw(dst, dstRect, src, QRect(0, 0, dst.Width(), dst.Height()));
}

void StretchDraw(Bitmap32& dst, const QRectF& dstRect, const Bitmap32& src, const QRect& clip) {
  if (dst.Empty() || src.Empty()) return;
  if (src.drawMode == DrawMode::Blend && src.masterAlpha == 0) return;
  const QRect R = PixelRect(dstRect);
  if (R.isEmpty()) return;
  const QRect C = R.intersected(QRect(0, 0, dst.Width(), dst.Height())).intersected(clip);
  if (C.isEmpty()) return;
  const DrawMode mode = src.drawMode;
  const uint8_t master = src.masterAlpha;
  const int cx0 = C.left(), cy0 = C.top(), cols = C.width(), rows = C.height();

  if (R.width() == src.Width() && R.height() == src.Height()) {
    ForEachBand(rows, mode == DrawMode::Blend ? double(rows) * cols : 0, [&](int from, int to) {
      for (int y = from; y < to; ++y)
        CombineSpan(dst.ScanLine(cy0 + y) + cx0, src.ScanLine(cy0 + y - R.top()) + (cx0 - R.left()),
                    cols, mode, master);
    });
    return;
  }

  const Taps tx = MakeTaps(src.Width(), R.width(), cx0 - R.left(), cx0 - R.left() + cols,
                           KernelFor(src.resampler, src.Width(), R.width()), src.edgeMode);
  const Taps ty = MakeTaps(src.Height(), R.height(), cy0 - R.top(), cy0 - R.top() + rows,
                           KernelFor(src.resampler, src.Height(), R.height()), src.edgeMode);
  // A row of opaque pixels blended at full strength is a copy, so it is finished in its place.
  auto place = [&](int y, bool opaque) -> Color32* {
    const bool copy = mode == DrawMode::Opaque || (opaque && master == 255);
    return copy ? dst.ScanLine(cy0 + y) + cx0 : nullptr;
  };
  ForEachBand(rows, Work(src, tx, ty), [&](int from, int to) {
    Resample(src, tx, ty, from, to, place, [&](int y, const Color32* pixels) {
      CombineSpan(dst.ScanLine(cy0 + y) + cx0, pixels, cols, mode, master);
    });
  });
}

void Draw(Bitmap32& dst, int x, int y, const Bitmap32& src) {
  StretchDraw(dst, QRectF(x, y, src.Width(), src.Height()), src);
}

Bitmap32 Scaled(const Bitmap32& src, int width, int height, Resampler resampler, EdgeMode edge) {
  Bitmap32 out;
  if (src.Empty() || width <= 0 || height <= 0) return out;
  out.SetSizeForOverwrite(width, height);
  out.drawMode = src.drawMode;
  out.masterAlpha = src.masterAlpha;
  out.resampler = src.resampler;
  out.edgeMode = src.edgeMode;
  if (width == src.Width() && height == src.Height()) {
    std::memcpy(out.Bits(), src.Bits(), size_t(width) * height * sizeof(Color32));
    return out;
  }
  const Taps tx =
      MakeTaps(src.Width(), width, 0, width, KernelFor(resampler, src.Width(), width), edge);
  const Taps ty =
      MakeTaps(src.Height(), height, 0, height, KernelFor(resampler, src.Height(), height), edge);
  ForEachBand(height, Work(src, tx, ty), [&](int from, int to) {
    Resample(
        src, tx, ty, from, to, [&](int y, bool) { return out.ScanLine(y); },
        [](int, const Color32*) {});
  });
  return out;
}

}  // namespace tessello
