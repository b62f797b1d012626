#pragma once
// Helpers for the picture tests: synthetic bitmaps, files in a temporary folder and Qt's own
// reader as the independent reference.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/imageio/picture_reader.h"
#include "core/raster/bitmap32.h"
#include "core/raster/resample.h"
#include "support/files.h"
#include "support/picture_compare.h"

namespace tessello::testing {

// Smooth gradients plus a few hard edges: JPEG keeps it close, palette formats show their limits.
inline Bitmap32 MakePattern(int w, int h, bool withAlpha = false) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t r = uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
      const uint8_t g = uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
      const uint8_t bl = uint8_t(((x / 8 + y / 8) & 1) ? 200 : 40);
      const uint8_t a = withAlpha ? uint8_t((x + 2 * y) * 255 / (w + 2 * h)) : 255;
      b.SetPixel(x, y, Argb(a, r, g, bl));
    }
  return b;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Qt's reader with the format named and no autodetection; autoTransform follows EXIF.
inline QImage ReadWithQt(const QByteArray& bytes, const char* format, bool autoTransform = false) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf, format);
  r.setAutoDetectImageFormat(false);
  r.setAutoTransform(autoTransform);
  return r.read().convertToFormat(QImage::Format_ARGB32);
}

inline QByteArray WriteWithQt(const QImage& img, const char* format, int quality = -1) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format, quality);
  return out;
}

// An APP1 Exif segment holding only the orientation tag, put right after SOI.
inline QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation, bool littleEndian) {
  QByteArray tiff;
  auto u16 = [&](int v) {
    if (littleEndian)
      tiff += char(v & 0xFF), tiff += char(v >> 8);
    else
      tiff += char(v >> 8), tiff += char(v & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      tiff += char(littleEndian ? (v >> (8 * i)) & 0xFF : (v >> (24 - 8 * i)) & 0xFF);
  };
  tiff += littleEndian ? "II" : "MM";
  u16(42);
  u32(8);
  u16(1);
  u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
  u32(0);
  QByteArray seg = QByteArray("Exif\0\0", 6) + tiff;
  const int len = seg.size() + 2;
  QByteArray app1;
  app1 += char(0xFF), app1 += char(0xE1), app1 += char(len >> 8), app1 += char(len & 0xFF);
  return jpeg.left(2) + app1 + seg + jpeg.mid(2);
}

// Decoding for a cover smaller than the picture gives exactly the cover size, within a level of
// decoding whole and scaling with the Draft resampler (what a collage cell did before the
// decoders reduced as they read). `whole` is the full decode.
inline void ExpectReducedLikeWhole(const QByteArray& bytes, PictureFormat format,
                                   const Bitmap32& whole, int coverW, int coverH,
                                   const std::string& what) {
  DecodeOptions o;
  o.coverWidth = coverW;
  o.coverHeight = coverH;
  const Result<Picture> r = DecodePicture(bytes, format, o);
  ASSERT_TRUE(r.ok()) << what << ": " << r.text().toStdString();
  EXPECT_TRUE(r->fittedToCover) << what;
  EXPECT_EQ(r->width, whole.Width()) << what;
  const Bitmap32 scaled = Scaled(whole, coverW, coverH, Resampler::Draft);
  EXPECT_TRUE(PicturesNear(r->bitmap, scaled, Within(1)))
      << what << " reduced to " << coverW << "x" << coverH;
}

}  // namespace tessello::testing
