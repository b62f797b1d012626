#pragma once
// Helpers shared by the raster tests: random fixtures, a float picture for the reference
// implementations, and one comparison with explicit tolerances that saves both pictures when it
// fails.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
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

struct Tolerance {
  int alpha = 1;
  int color = 1;
  // Colours are compared only where the expected alpha reaches this: the fainter a pixel, the
  // less its colour can be pinned down in 8 bits.
  int colorFromAlpha = 16;
};

inline void SaveForInspection(const Bitmap32& b, const std::string& name) {
  const QString dir = QDir::temp().filePath("tessello-raster-failures");
  QDir().mkpath(dir);
  b.ToImage().save(QDir(dir).filePath(QString::fromStdString(name) + ".png"));
}

// Compares two pictures pixel by pixel within the tolerance. On failure reports the count and
// the first mismatch, and saves both pictures under the temp folder.
inline ::testing::AssertionResult ImagesNear(const Bitmap32& actual, const Bitmap32& expected,
                                             Tolerance tol = {}) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure()
           << "size " << actual.Width() << "x" << actual.Height() << ", expected "
           << expected.Width() << "x" << expected.Height();
  int bad = 0;
  std::string first;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const Color32 p = actual.Pixel(x, y), q = expected.Pixel(x, y);
      bool ok = std::abs(AlphaOf(p) - AlphaOf(q)) <= tol.alpha;
      if (AlphaOf(q) >= tol.colorFromAlpha)
        ok = ok && std::abs(RedOf(p) - RedOf(q)) <= tol.color &&
             std::abs(GreenOf(p) - GreenOf(q)) <= tol.color &&
             std::abs(BlueOf(p) - BlueOf(q)) <= tol.color;
      if (!ok && bad++ == 0) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "(%d,%d): %08X, expected %08X", x, y, p, q);
        first = buf;
      }
    }
  if (bad == 0) return ::testing::AssertionSuccess();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name =
      info ? std::string(info->test_suite_name()) + "." + info->name() : "raster";
  SaveForInspection(actual, name + ".actual");
  SaveForInspection(expected, name + ".expected");
  return ::testing::AssertionFailure() << bad << " pixels differ, first at " << first;
}

}  // namespace tessello::testing
