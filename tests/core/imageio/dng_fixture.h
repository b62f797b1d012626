#pragma once
// A small DNG written here: little-endian TIFF directories around a sensor mosaic of a scene, for
// the RAW decoder's tests and benchmark (no tool in the distribution makes DNG files).

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello::testing {

// ---- A small DNG -------------------------------------------------------------------------

// Little-endian TIFF directories with their out-of-line values.
class TiffWriter {
 public:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    QByteArray value;
  };
  static QByteArray Shorts(std::initializer_list<uint16_t> v) {
    QByteArray b;
    for (uint16_t x : v) b += char(x & 0xFF), b += char(x >> 8);
    return b;
  }
  static QByteArray Longs(std::initializer_list<uint32_t> v) {
    QByteArray b;
    for (uint32_t x : v)
      for (int i = 0; i < 4; ++i) b += char((x >> (8 * i)) & 0xFF);
    return b;
  }
  // Signed (type 10) or unsigned (type 5) rationals over 10000.
  static QByteArray Rationals(std::initializer_list<double> v) {
    QByteArray b;
    for (double x : v) b += Longs({uint32_t(int32_t(x * 10000 + (x < 0 ? -0.5 : 0.5))), 10000});
    return b;
  }
  static Entry Short(uint16_t tag, uint16_t v) { return {tag, 3, 1, Shorts({v})}; }
  static Entry Long(uint16_t tag, uint32_t v) { return {tag, 4, 1, Longs({v})}; }
  static Entry Ascii(uint16_t tag, const char* s) {
    return {tag, 2, uint32_t(qstrlen(s) + 1), QByteArray(s, int(qstrlen(s) + 1))};
  }

  // One directory at offset `at`, entries sorted, values beyond four bytes placed after it.
  static QByteArray Directory(std::vector<Entry> entries, uint32_t at, uint32_t next = 0) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const uint32_t base = at + 2 + 12 * uint32_t(entries.size()) + 4;
    QByteArray dir = Shorts({uint16_t(entries.size())}), extra;
    for (const Entry& e : entries) {
      dir += Shorts({e.tag, e.type}) + Longs({e.count});
      if (e.value.size() <= 4) {
        dir += e.value + QByteArray(4 - int(e.value.size()), '\0');
      } else {
        dir += Longs({base + uint32_t(extra.size())});
        extra += e.value;
        if (extra.size() % 2) extra += '\0';
      }
    }
    return dir + Longs({next}) + extra;
  }
};

// A DNG of the scene seen through an RGGB sensor (each photosite its colour's level, in 16 bits),
// with the EXIF-style orientation and, when given, a JPEG preview in the first directory (the raw
// data then in a sub-directory, as cameras and converters lay it out).
inline QByteArray MakeDng(const Bitmap32& scene, int orientation,
                          const QByteArray& previewJpeg = {}, int previewW = 0, int previewH = 0) {
  using T = TiffWriter;
  const int w = scene.Width(), h = scene.Height();
  QByteArray raw(qsizetype(w) * h * 2, '\0');
  char* out = raw.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, out += 2) {
      const Color32 c = scene.Pixel(x, y);
      const bool red = y % 2 == 0 && x % 2 == 0, blue = y % 2 == 1 && x % 2 == 1;
      const int v = 257 * (red ? RedOf(c) : blue ? BlueOf(c) : GreenOf(c));
      out[0] = char(v & 0xFF), out[1] = char(v >> 8);
    }
  const uint32_t rawAt = 8, previewAt = rawAt + uint32_t(raw.size());
  const uint32_t firstDir = previewAt + uint32_t(previewJpeg.size() + (previewJpeg.size() & 1));
  std::vector<T::Entry> rawTags = {T::Long(254, 0),
                                   T::Long(256, uint32_t(w)),
                                   T::Long(257, uint32_t(h)),
                                   T::Short(258, 16),
                                   T::Short(259, 1),
                                   T::Short(262, 32803),
                                   T::Long(273, rawAt),
                                   T::Short(277, 1),
                                   T::Long(278, uint32_t(h)),
                                   T::Long(279, uint32_t(raw.size())),
                                   T::Short(284, 1),
                                   {33421, 3, 2, T::Shorts({2, 2})},
                                   {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
                                   T::Long(50717, 65535)};
  const std::vector<T::Entry> common = {
      T::Ascii(271, "Tessello"),
      T::Ascii(272, "Test"),
      T::Short(274, uint16_t(orientation)),
      {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
      {50707, 1, 4, QByteArray("\1\1\0\0", 4)},
      T::Ascii(50708, "Tessello Test"),
      {50721, 10, 9,
       T::Rationals({3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570})},
      T::Short(50778, 21),
      {50728, 5, 3, T::Rationals({0.5, 1.0, 0.7})}};
  QByteArray file = QByteArray("II*\0", 4) + T::Longs({firstDir}) + raw + previewJpeg;
  if (previewJpeg.size() & 1) file += '\0';
  if (previewJpeg.isEmpty()) {
    rawTags.insert(rawTags.end(), common.begin(), common.end());
    return file + T::Directory(rawTags, firstDir);
  }
  std::vector<T::Entry> first = {T::Long(254, 1),
                                 T::Long(256, uint32_t(previewW)),
                                 T::Long(257, uint32_t(previewH)),
                                 {258, 3, 3, T::Shorts({8, 8, 8})},
                                 T::Short(259, 7),
                                 T::Short(262, 6),
                                 T::Long(273, previewAt),
                                 T::Short(277, 3),
                                 T::Long(278, uint32_t(previewH)),
                                 T::Long(279, uint32_t(previewJpeg.size())),
                                 T::Long(330, 0)};
  first.insert(first.end(), common.begin(), common.end());
  const uint32_t subAt = firstDir + uint32_t(T::Directory(first, firstDir).size());
  for (T::Entry& e : first)
    if (e.tag == 330) e.value = T::Longs({subAt});
  return file + T::Directory(first, firstDir) + T::Directory(rawTags, subAt);
}

}  // namespace tessello::testing
