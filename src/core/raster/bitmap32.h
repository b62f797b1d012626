#pragma once
// A 32-bit ARGB bitmap, not premultiplied: each pixel is 0xAARRGGBB, stored in memory as the bytes
// B, G, R, A so a QImage::Format_ARGB32 can view the pixels without a copy.

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace tessello {

using Color32 = uint32_t;

constexpr uint8_t AlphaOf(Color32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedOf(Color32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenOf(Color32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(Color32 c) { return uint8_t(c); }
constexpr Color32 Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (Color32(a) << 24) | (Color32(r) << 16) | (Color32(g) << 8) | Color32(b);
}

// How a bitmap is put onto another: copied as it stands, or blended by its alpha × master alpha.
enum class DrawMode { Opaque, Blend };
// How a bitmap is scaled when drawn stretched.
//   Draft:   per axis, box averaging when shrinking and bilinear interpolation when enlarging.
//   Linear:  per axis, bilinear when enlarging and a tent filter as wide as the reduction when
//            shrinking (smooth in both directions; used where quality matters more than speed).
//   Nearest: each target pixel repeats the source pixel under its centre (no smoothing).
enum class Resampler { Draft, Linear, Nearest };
// What a resampler sees beyond the source's edges: the edge pixels repeated, or transparent
// pixels (so enlarged and warped pictures fade out over their outermost pixel).
enum class EdgeMode { Clamp, Transparent };

// Whether a bitmap of w x h (computed in double, so no product overflows; NaN fails) keeps within
// a side and a pixel count, checked before anything is allocated.
inline bool BitmapFits(double w, double h, double maxSide, double maxPixels) {
  return w >= 0 && h >= 0 && w <= maxSide && h <= maxSide && w * h <= maxPixels;
}

class Bitmap32 {
 public:
  Bitmap32() = default;
  Bitmap32(int width, int height, Color32 fill = 0) { SetSize(width, height, fill); }

  // Sizes of zero or below give an empty bitmap.
  void SetSize(int width, int height, Color32 fill = 0);
  // The same size, the pixels left as they come: only for a caller that writes every pixel
  // before anything reads one (a decoder's rows, a resampled copy), so no pass clears them first.
  void SetSizeForOverwrite(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  Color32* Bits() { return pixels_.data(); }
  const Color32* Bits() const { return pixels_.data(); }
  Color32* ScanLine(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
  const Color32* ScanLine(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
  Color32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
  void SetPixel(int x, int y, Color32 c) { ScanLine(y)[x] = c; }

  void Fill(Color32 c);
  void Clear(Color32 c = 0) { Fill(c); }

  // Every alpha becomes `alpha`, colours kept.
  void SetAlpha(uint8_t alpha);
  // The outermost one-pixel frame becomes fully transparent (colour kept, alpha 0), so a picture
  // drawn rotated or warped fades out at its edges instead of showing stairs.
  void MakeFrameTransparent();
  // True when every pixel has alpha 255 (an empty bitmap counts as opaque).
  bool IsOpaque() const;

  DrawMode drawMode = DrawMode::Opaque;
  uint8_t masterAlpha = 255;
  Resampler resampler = Resampler::Draft;
  EdgeMode edgeMode = EdgeMode::Clamp;

  // A QImage over the same pixels (valid while this bitmap is not resized), and a deep copy from
  // one.
  QImage View();
  QImage ToImage() const;
  static Bitmap32 FromImage(const QImage& image);

  bool operator==(const Bitmap32& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

 private:
  // Growing the vector leaves new pixels unset; every way of sizing a bitmap but
  // SetSizeForOverwrite fills them.
  template <class T>
  struct NoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U>
    NoInitAllocator(const NoInitAllocator<U>&) {}
    template <class U>
    void construct(U* p) {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32, NoInitAllocator<Color32>> pixels_;
};

}  // namespace tessello
