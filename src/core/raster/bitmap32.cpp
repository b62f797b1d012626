/*
 * Sizes, fills, edits and converts Bitmap32's pixels, which sit in one row-major vector of width ×
 * height Color32 values. SetSize fills every pixel, while SetSizeForOverwrite leaves them unset.
 * View shares that vector with a QImage; ToImage and FromImage copy it.
 */
#include "core/raster/bitmap32.h"

#include <algorithm>

#include "core/raster/parallel.h"

namespace tessello {

void Bitmap32::SetSize(int width, int height, Color32 fill) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    // Releases the memory too, not just the contents.
    pixels_.shrink_to_fit();
    return;
  }
  width_ = width;
  height_ = height;
  // The product is taken in size_t, so 50000 × 50000 does not overflow int.
  pixels_.assign(size_t(width) * size_t(height), fill);
}

void Bitmap32::SetSizeForOverwrite(int width, int height) {
  if (width <= 0 || height <= 0) {
    SetSize(0, 0);
    return;
  }
  width_ = width;
  height_ = height;
  // Clearing first means a reallocation moves no old pixels, and the no-init allocator then leaves
  // every new pixel unset.
  pixels_.clear();
  pixels_.resize(size_t(width) * size_t(height));
}

// Split across the cores when large: a fresh canvas is filled before anything else happens, and
// its page faults would otherwise hold back the start of a build. Small fills stay on this thread.
void Bitmap32::Fill(Color32 c) {
  if (Empty()) return;
  // The work is the pixel count, so small bitmaps stay on one band.
  ForEachBand(height_, double(width_) * height_, [&](int from, int to) {
    std::fill(ScanLine(from), ScanLine(from) + size_t(to - from) * size_t(width_), c);
  });
}

void Bitmap32::SetAlpha(uint8_t alpha) {
  // Alpha 128 gives 0x80000000.
  const Color32 a = Color32(alpha) << 24;
  for (Color32& p : pixels_) p = (p & 0x00FFFFFFu) | a;
}

void Bitmap32::MakeFrameTransparent() {
  if (Empty()) return;
  auto clear = [](Color32& p) { p &= 0x00FFFFFFu; };
  Color32* top = ScanLine(0);
  Color32* bottom = ScanLine(height_ - 1);
  for (int x = 0; x < width_; ++x) {
    clear(top[x]);
    clear(bottom[x]);
  }
  for (int y = 0; y < height_; ++y) {
    Color32* row = ScanLine(y);
    clear(row[0]);
    clear(row[width_ - 1]);
  }
}

bool Bitmap32::IsOpaque() const {
  for (Color32 p : pixels_)
    if ((p >> 24) != 0xFF) return false;
  return true;
}

QImage Bitmap32::View() {
  if (Empty()) return QImage();
  // The stride is width × 4 bytes.
  return QImage(reinterpret_cast<uchar*>(pixels_.data()), width_, height_, width_ * 4,
                QImage::Format_ARGB32);
}

QImage Bitmap32::ToImage() const {
  if (Empty()) return QImage();
  // copy() detaches the result from pixels_.
  return QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_, width_ * 4,
                QImage::Format_ARGB32)
      .copy();
}

Bitmap32 Bitmap32::FromImage(const QImage& image) {
  Bitmap32 b;
  if (image.isNull()) return b;
  QImage src = image.convertToFormat(QImage::Format_ARGB32);
  b.SetSize(src.width(), src.height());
  // Rows are copied through constScanLine, so the source's line stride plays no part.
  for (int y = 0; y < src.height(); ++y)
    std::copy_n(reinterpret_cast<const Color32*>(src.constScanLine(y)), src.width(), b.ScanLine(y));
  return b;
}

}  // namespace tessello
