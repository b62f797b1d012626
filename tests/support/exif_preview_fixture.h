#pragma once
// A camera's JPEG made here: the photo with an EXIF block (APP1) whose IFD0 holds the orientation
// and whose IFD1 holds a JPEG preview, as cameras and phones write them. Used by the thumbnail
// tests and the picker's benchmark.

#include <QByteArray>
#include <cstdint>

namespace tessello::testing {

inline void AppendLe16(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}

inline void AppendLe32(QByteArray& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xFF));
}

// photo and preview are whole JPEG files; orientation 0 writes no orientation tag.
inline QByteArray WithExifPreview(const QByteArray& photo, const QByteArray& preview,
                                  int orientation) {
  QByteArray tiff("II*\0", 4);
  AppendLe32(tiff, 8);  // IFD0 right after the header
  auto entry = [&tiff](uint16_t tag, uint16_t type, uint32_t value) {
    AppendLe16(tiff, tag);
    AppendLe16(tiff, type);
    AppendLe32(tiff, 1);
    if (type == 3) {
      AppendLe16(tiff, uint16_t(value));
      AppendLe16(tiff, 0);
    } else {
      AppendLe32(tiff, value);
    }
  };
  const uint16_t ifd0Count = orientation > 0 ? 1 : 0;
  AppendLe16(tiff, ifd0Count);
  if (orientation > 0) entry(0x0112, 3, uint32_t(orientation));
  const uint32_t ifd1 = 8 + 2 + 12 * ifd0Count + 4;
  AppendLe32(tiff, ifd1);
  const uint32_t previewAt = ifd1 + 2 + 3 * 12 + 4;
  AppendLe16(tiff, 3);
  entry(0x0103, 3, 6);  // compression: JPEG
  entry(0x0201, 4, previewAt);
  entry(0x0202, 4, uint32_t(preview.size()));
  AppendLe32(tiff, 0);  // no further IFD
  tiff += preview;
  QByteArray app1("\xFF\xE1", 2);
  const uint16_t length = uint16_t(2 + 6 + tiff.size());
  app1.append(char(length >> 8));
  app1.append(char(length & 0xFF));
  app1 += QByteArray("Exif\0\0", 6) + tiff;
  return photo.left(2) + app1 + photo.mid(2);
}

}  // namespace tessello::testing
