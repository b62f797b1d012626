#pragma once
// Pictures compared pixel by pixel within stated tolerances. A failure says how many pixels
// differ, where the first one is and by how much, and keeps both pictures as PNG files under the
// temporary folder for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/raster/bitmap32.h"

namespace tessello::testing {

struct PictureTolerance {
  int color = 0;  // levels red, green and blue may stray by
  int alpha = 0;  // levels alpha may stray by; 255 leaves alpha out
  // Colours count only where either picture's alpha reaches this: the colour of an invisible
  // pixel is nobody's business, and the fainter a pixel, the less its 8 bits pin its colour
  // down. 0 compares colours everywhere.
  int colorFromAlpha = 1;
};

// Every channel within `levels`; the colours of pixels invisible in both pictures left out.
constexpr PictureTolerance Within(int levels) { return {levels, levels, 1}; }
// Red, green and blue within `levels` everywhere; alpha left out.
constexpr PictureTolerance ColorsWithin(int levels) { return {levels, 255, 0}; }

struct PictureDifference {
  bool sameSize = true;
  int differing = 0;  // pixels beyond the tolerance
  // The largest difference of a compared channel at any pixel; 256 when the sizes differ.
  int largest = 0;
  int firstX = -1, firstY = -1;  // the first pixel beyond the tolerance, row by row
  Color32 firstActual = 0, firstExpected = 0;
};

inline PictureDifference ComparePictures(const Bitmap32& actual, const Bitmap32& expected,
                                         PictureTolerance tol = {}) {
  PictureDifference d;
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    d.sameSize = false;
    d.largest = 256;
    return d;
  }
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const Color32 p = actual.Pixel(x, y), q = expected.Pixel(x, y);
      if (p == q) continue;
      int colour = 0, alpha = 0;
      if (tol.alpha < 255) alpha = std::abs(AlphaOf(p) - AlphaOf(q));
      if (std::max(AlphaOf(p), AlphaOf(q)) >= tol.colorFromAlpha)
        colour = std::max({std::abs(RedOf(p) - RedOf(q)), std::abs(GreenOf(p) - GreenOf(q)),
                           std::abs(BlueOf(p) - BlueOf(q))});
      d.largest = std::max({d.largest, colour, alpha});
      if (colour <= tol.color && alpha <= tol.alpha) continue;
      if (d.differing++ == 0) {
        d.firstX = x;
        d.firstY = y;
        d.firstActual = p;
        d.firstExpected = q;
      }
    }
  return d;
}

inline PictureDifference ComparePictures(const QImage& actual, const QImage& expected,
                                         PictureTolerance tol = {}) {
  return ComparePictures(Bitmap32::FromImage(actual), Bitmap32::FromImage(expected), tol);
}
inline PictureDifference ComparePictures(const Bitmap32& actual, const QImage& expected,
                                         PictureTolerance tol = {}) {
  return ComparePictures(actual, Bitmap32::FromImage(expected), tol);
}

// Both pictures as PNG files in the temporary folder, named for the running test; the path
// without its ending ("-actual.png", "-expected.png").
inline QString SaveForInspection(const Bitmap32& actual, const Bitmap32& expected) {
  static int saved = 0;
  const QString dir = QDir::temp().filePath("tessello-test-failures");
  QDir().mkpath(dir);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString test =
      info ? QString("%1.%2").arg(info->test_suite_name(), info->name()) : QString("picture");
  const QString base = QDir(dir).filePath(QString("%1-%2").arg(test).arg(++saved));
  actual.ToImage().save(base + "-actual.png");
  expected.ToImage().save(base + "-expected.png");
  return base;
}

inline ::testing::AssertionResult PicturesNear(const Bitmap32& actual, const Bitmap32& expected,
                                               PictureTolerance tol = {}) {
  const PictureDifference d = ComparePictures(actual, expected, tol);
  if (!d.sameSize)
    return ::testing::AssertionFailure()
           << "size " << actual.Width() << "x" << actual.Height() << ", expected "
           << expected.Width() << "x" << expected.Height();
  if (d.differing == 0) return ::testing::AssertionSuccess();
  char first[96];
  std::snprintf(first, sizeof first, "(%d, %d): %08X, expected %08X", d.firstX, d.firstY,
                d.firstActual, d.firstExpected);
  return ::testing::AssertionFailure()
         << d.differing << " of " << actual.Width() * actual.Height()
         << " pixels differ beyond the tolerance (colour " << tol.color << ", alpha " << tol.alpha
         << "), first at " << first << "; largest difference " << d.largest << "; saved as "
         << SaveForInspection(actual, expected).toStdString() << "-{actual,expected}.png";
}

inline ::testing::AssertionResult PicturesNear(const QImage& actual, const QImage& expected,
                                               PictureTolerance tol = {}) {
  return PicturesNear(Bitmap32::FromImage(actual), Bitmap32::FromImage(expected), tol);
}
inline ::testing::AssertionResult PicturesNear(const Bitmap32& actual, const QImage& expected,
                                               PictureTolerance tol = {}) {
  return PicturesNear(actual, Bitmap32::FromImage(expected), tol);
}

}  // namespace tessello::testing
