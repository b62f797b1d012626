#include "core/imageio/row_sink.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// A picture decoded for a size hint alone (a thumbnail, a photo kept at its loaded size) is
// decoded whole up to this many pixels, as it always was; above it, it is reduced while it
// decodes to about kHintedPixels, never below the hint.
constexpr int64_t kWholeUpToPixels = int64_t(1) << 25;
constexpr double kHintedPixels = double(int64_t(1) << 24);
// Out-of-order rows keep 32 bytes of sums per reduced pixel: 96 MB at most.
constexpr int64_t kScatteredPixels = int64_t(3) << 20;

// Where each source pixel along one side of `src` falls in a side of `dst` pixels: its first
// target pixel and its weight there (units of 1/dst of a source pixel); see RowSink::Start.
void SplitSide(int src, int dst, std::vector<int>& first, std::vector<uint32_t>& weight) {
  first.resize(size_t(src));
  weight.resize(size_t(src));
  const int64_t S = src, D = dst;
  for (int64_t i = 0; i < S; ++i) {
    const int64_t a = i * D, d = a / S;
    first[size_t(i)] = int(d);
    weight[size_t(i)] = uint32_t(std::min((d + 1) * S, a + D) - a);
  }
}

// The target pixel from its sums; total is the weight of a fully covered target pixel.
Color32 AveragePixel(const uint64_t* s, uint64_t total) {
  const uint64_t A = s[3];
  if (A == 0) return 0;
  const uint64_t half = A / 2;
  auto channel = [&](uint64_t c) { return uint8_t(std::min<uint64_t>(255, (c + half) / A)); };
  const uint8_t alpha = uint8_t(std::min<uint64_t>(255, (A + total / 2) / total));
  return Argb(alpha, channel(s[2]), channel(s[1]), channel(s[0]));
}

}  // namespace

DecodeSize DecodeSizeFor(const DecodeOptions& o, int width, int height, bool quarterTurn) {
  DecodeSize full{width, height, false, false};
  if (o.headerOnly || width <= 0 || height <= 0) return full;
  if (o.coverWidth > 0 && o.coverHeight > 0) {
    const int cw = quarterTurn ? o.coverHeight : o.coverWidth;
    const int ch = quarterTurn ? o.coverWidth : o.coverHeight;
    if (width < cw || height < ch || (width == cw && height == ch)) return full;
    return {cw, ch, true, true};
  }
  if (o.sizeHint <= 0 || int64_t(width) * height <= kWholeUpToPixels) return full;
  const double byHint = double(o.sizeHint) / std::min(width, height);
  const double scale = std::max(byHint, std::sqrt(kHintedPixels / (double(width) * height)));
  if (scale >= 1) return full;
  const int w = std::clamp(int(std::ceil(width * scale)), std::min(width, o.sizeHint), width);
  const int h = std::clamp(int(std::ceil(height * scale)), std::min(height, o.sizeHint), height);
  return {w, h, w < width || h < height, false};
}

void NoteDecodeSize(Picture& p, const DecodeSize& size) { p.fittedToCover = size.toCoverSize; }

Status RowSink::Start(Bitmap32& bitmap, int width, int height, const DecodeSize& size, Color32 fill,
                      bool bottomUp) {
  bitmap_ = &bitmap;
  srcW_ = width;
  srcH_ = height;
  reducing_ = size.reduced && (size.width != width || size.height != height);
  dstW_ = reducing_ ? size.width : width;
  dstH_ = reducing_ ? size.height : height;
  fill_ = fill;
  bottomUp_ = bottomUp;
  done_ = 0;
  target_ = 0;
  if (Status s = AllocateBitmap(bitmap, dstW_, dstH_, fill); !s.ok()) return s;
  try {
    // Also where rows past the last one go, so a decoder that reads on does no harm.
    row_.assign(size_t(srcW_), fill);
    if (!reducing_) return {};
    first_.resize(size_t(dstW_));
    last_.resize(size_t(dstW_));
    firstWeight_.resize(size_t(dstW_));
    lastWeight_.resize(size_t(dstW_));
    across_.assign(size_t(dstW_) * 4, 0);
    current_.assign(size_t(dstW_) * 4, 0);
    next_.assign(size_t(dstW_) * 4, 0);
  } catch (const std::bad_alloc&) {
    bitmap = Bitmap32();
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_NO_MEMORY_FOR_PICTURE").arg(width).arg(height));
  }
  // Source pixel i covers [i·D, (i+1)·D) and target pixel d covers [d·S, (d+1)·S), in units of
  // 1/D of a source pixel, so every overlap is a whole number.
  const int64_t S = srcW_, D = dstW_;
  for (int64_t d = 0; d < D; ++d) {
    const int64_t a = d * S, b = (d + 1) * S;
    const int64_t i0 = a / D, i1 = (b - 1) / D;
    first_[size_t(d)] = int(i0);
    last_[size_t(d)] = int(i1);
    firstWeight_[size_t(d)] = uint32_t(std::min(b, (i0 + 1) * D) - a);
    lastWeight_[size_t(d)] = i1 > i0 ? uint32_t(b - i1 * D) : 0;
  }
  return {};
}

Color32* RowSink::Row() {
  if (reducing_ || done_ >= srcH_) return row_.data();
  return bitmap_->ScanLine(bottomUp_ ? srcH_ - 1 - done_ : done_);
}

void RowSink::Commit() {
  if (done_ >= srcH_) return;
  if (reducing_) {
    Accumulate(row_.data());
    std::fill(row_.begin(), row_.end(), fill_);
  }
  ++done_;
}

void RowSink::Finish() {
  while (done_ < srcH_) {
    Row();
    Commit();
  }
}

void RowSink::Accumulate(const Color32* row) {
  // Across: each target column's weighted sums of premultiplied colour and alpha.
  const uint64_t D = uint64_t(dstW_);
  auto add = [](uint64_t* s, Color32 p, uint64_t w) {
    const uint32_t a = p >> 24;
    s[0] += w * ((p & 0xFFu) * a);
    s[1] += w * (((p >> 8) & 0xFFu) * a);
    s[2] += w * (((p >> 16) & 0xFFu) * a);
    s[3] += w * a;
  };
  // Most rows are opaque: their colours need no weighing by alpha, only scaling by 255 after.
  Color32 all = 0xFFFFFFFFu;
  for (int i = 0; i < srcW_; ++i) all &= row[i];
  const bool opaque = (all >> 24) == 0xFF;
  auto addOpaque = [](uint64_t* s, Color32 p, uint64_t w) {
    s[0] += w * (p & 0xFFu);
    s[1] += w * ((p >> 8) & 0xFFu);
    s[2] += w * ((p >> 16) & 0xFFu);
  };
  for (int d = 0; d < dstW_; ++d) {
    uint64_t* s = across_.data() + size_t(d) * 4;
    s[0] = s[1] = s[2] = s[3] = 0;
    const int i0 = first_[size_t(d)], i1 = last_[size_t(d)];
    if (opaque) {
      addOpaque(s, row[i0], firstWeight_[size_t(d)]);
      if (i1 > i0) {
        uint64_t mid[3] = {0, 0, 0};
        for (int i = i0 + 1; i < i1; ++i) addOpaque(mid, row[i], 1);
        for (int c = 0; c < 3; ++c) s[c] += mid[c] * D;
        addOpaque(s, row[i1], lastWeight_[size_t(d)]);
      }
      for (int c = 0; c < 3; ++c) s[c] *= 255;
      s[3] = uint64_t(srcW_) * 255;  // the weights of a column add up to the source width
      continue;
    }
    add(s, row[i0], firstWeight_[size_t(d)]);
    if (i1 == i0) continue;
    uint64_t mid[4] = {0, 0, 0, 0};
    for (int i = i0 + 1; i < i1; ++i) add(mid, row[i], 1);
    for (int c = 0; c < 4; ++c) s[c] += mid[c] * D;
    add(s, row[i1], lastWeight_[size_t(d)]);
  }
  // Down: source row y covers [y·Dy, (y+1)·Dy), target row t covers [t·Sy, (t+1)·Sy).
  const int64_t Sy = srcH_, Dy = dstH_, y = done_;
  const int64_t top = y * Dy, bottom = (y + 1) * Dy, end = (int64_t(target_) + 1) * Sy;
  const uint64_t w1 = uint64_t(std::min(end, bottom) - top), w2 = uint64_t(Dy) - w1;
  const size_t n = across_.size();
  for (size_t k = 0; k < n; ++k) current_[k] += across_[k] * w1;
  if (w2 > 0)
    for (size_t k = 0; k < n; ++k) next_[k] += across_[k] * w2;
  if (bottom >= end) {
    EmitTargetRow(target_);
    std::swap(current_, next_);
    std::fill(next_.begin(), next_.end(), 0);
    ++target_;
  }
}

void RowSink::EmitTargetRow(int target) {
  if (target >= dstH_) return;
  const uint64_t total = uint64_t(srcW_) * uint64_t(srcH_);
  Color32* out = bitmap_->ScanLine(bottomUp_ ? dstH_ - 1 - target : target);
  for (int d = 0; d < dstW_; ++d) out[d] = AveragePixel(current_.data() + size_t(d) * 4, total);
}

DecodeSize ScatteredRowSink::SizeFor(const DecodeSize& wanted, int width, int height) {
  if (!wanted.reduced) return wanted;
  const int64_t pixels = int64_t(wanted.width) * wanted.height;
  if (pixels <= kScatteredPixels) return wanted;
  const double scale = std::sqrt(double(kScatteredPixels) / double(pixels));
  const int w = std::clamp(int(wanted.width * scale), 1, width);
  const int h = std::clamp(int(wanted.height * scale), 1, height);
  return {w, h, true, false};
}

Status ScatteredRowSink::Start(int width, int height, const DecodeSize& size) {
  srcW_ = width;
  srcH_ = height;
  dstW_ = size.width;
  dstH_ = size.height;
  try {
    SplitSide(srcW_, dstW_, col_, colWeight_);
    SplitSide(srcH_, dstH_, row_, rowWeight_);
    across_.assign(size_t(dstW_) * 4, 0);
    sums_.assign(size_t(dstW_) * size_t(dstH_) * 4, 0);
  } catch (const std::bad_alloc&) {
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_NO_MEMORY_FOR_PICTURE").arg(width).arg(height));
  }
  return {};
}

void ScatteredRowSink::Add(int y, const Color32* pixels, int x0, int dx, int count) {
  if (y < 0 || y >= srcH_ || count <= 0) return;
  count = std::min<int64_t>(count, (int64_t(srcW_) - x0 + dx - 1) / dx);
  const uint64_t D = uint64_t(dstW_);
  std::fill(across_.begin(), across_.end(), 0);
  Color32 all = 0xFFFFFFFFu;
  for (int k = 0; k < count; ++k) all &= pixels[k];
  const bool opaque = (all >> 24) == 0xFF;
  for (int k = 0, x = x0; k < count; ++k, x += dx) {
    const Color32 p = pixels[k];
    const uint64_t a = opaque ? 1 : p >> 24;
    const uint64_t b = (p & 0xFFu) * a, g = ((p >> 8) & 0xFFu) * a, r = ((p >> 16) & 0xFFu) * a;
    const int d = col_[size_t(x)];
    const uint64_t w = colWeight_[size_t(x)];
    uint64_t* s = across_.data() + size_t(d) * 4;
    s[0] += w * b;
    s[1] += w * g;
    s[2] += w * r;
    s[3] += w * a;
    if (w < D) {
      s[4] += (D - w) * b;
      s[5] += (D - w) * g;
      s[6] += (D - w) * r;
      s[7] += (D - w) * a;
    }
  }
  // An opaque row's colours need no weighing by alpha, only scaling by 255.
  if (opaque)
    for (uint64_t& v : across_) v *= 255;
  const uint64_t Dy = uint64_t(dstH_), w1 = rowWeight_[size_t(y)];
  const size_t t = size_t(row_[size_t(y)]), n = across_.size();
  uint64_t* top = sums_.data() + t * n;
  for (size_t k = 0; k < n; ++k) top[k] += across_[k] * w1;
  if (w1 < Dy) {
    uint64_t* below = top + n;
    for (size_t k = 0; k < n; ++k) below[k] += across_[k] * (Dy - w1);
  }
}

Status ScatteredRowSink::Finish(Bitmap32& bitmap) const {
  if (Status s = AllocateBitmap(bitmap, dstW_, dstH_, 0); !s.ok()) return s;
  const uint64_t total = uint64_t(srcW_) * uint64_t(srcH_);
  const size_t n = size_t(dstW_) * 4;
  for (int t = 0; t < dstH_; ++t) {
    Color32* out = bitmap.ScanLine(t);
    const uint64_t* s = sums_.data() + size_t(t) * n;
    for (int d = 0; d < dstW_; ++d) out[d] = AveragePixel(s + size_t(d) * 4, total);
  }
  return {};
}

}  // namespace tessello::imageio
