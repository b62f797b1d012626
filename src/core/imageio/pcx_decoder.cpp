// PCX (and the first page of DCX): 1-bit, 16-colour planar, 256-colour and 24/32-bit planes,
// run-length encoded or raw.
#include <algorithm>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"

namespace tessello::imageio {

Result<Picture> DecodePcx(Bytes in, const DecodeOptions& o) {
  const uint8_t* d = in.data;
  const size_t n = in.size;
  if (n < 128) return Fail(ErrorKind::Truncated, QStringLiteral("The PCX file is truncated"));
  if (d[0] != 0x0A || d[2] > 1)
    return Fail(ErrorKind::Corrupt, QStringLiteral("Not a valid PCX file"));
  const int bpp = d[3], planes = d[65];
  const int64_t w = int64_t(Le16(d + 8)) - Le16(d + 4) + 1,
                h = int64_t(Le16(d + 10)) - Le16(d + 6) + 1;
  const size_t bytesPerLine = Le16(d + 66);
  Picture r;
  r.width = int(std::max<int64_t>(w, 0));
  r.height = int(std::max<int64_t>(h, 0));
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  const bool mono = bpp == 1 && planes == 1,
             ega = (bpp == 1 && planes == 4) || (bpp == 4 && planes == 1),
             indexed = bpp == 8 && planes == 1, rgb = bpp == 8 && (planes == 3 || planes == 4);
  if (!mono && !ega && !indexed && !rgb)
    return Fail(ErrorKind::Unsupported,
                QStringLiteral("Unsupported PCX layout: %1 bits × %2 planes").arg(bpp).arg(planes));
  if (bytesPerLine == 0 || uint64_t(bytesPerLine) * 8 < uint64_t(w) * uint64_t(bpp))
    return Fail(ErrorKind::Corrupt, QStringLiteral("The PCX file has a bad line length"));
  r.hasAlpha = rgb && planes == 4;
  if (o.headerOnly) return r;

  Color32 palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = Argb(255, uint8_t(i), uint8_t(i), uint8_t(i));
  if (mono || ega) {
    for (int i = 0; i < 16; ++i)
      palette[i] = Argb(255, d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]);
    if (mono && palette[0] == palette[1]) palette[0] = 0xFF000000u, palette[1] = 0xFFFFFFFFu;
  } else if (indexed && n >= 128 + 769 && d[n - 769] == 0x0C) {
    const uint8_t* p = d + n - 768;
    for (int i = 0; i < 256; ++i) palette[i] = Argb(255, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  }

  const DecodeSize size = DecodeSizeFor(o, int(w), int(h));
  RowSink sink;
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size); !s.ok()) return s;
  const size_t lineBytes = bytesPerLine * size_t(planes);
  std::vector<uint8_t> line(lineBytes);
  size_t p = 128;
  // Without the trailing palette the pixel data may run to the end of the file.
  const size_t end = (indexed && n >= 128 + 769 && d[n - 769] == 0x0C) ? n - 769 : n;
  uint8_t runValue = 0;
  size_t runLeft = 0;  // a run may continue into the next line
  const bool rle = d[2] == 1;
  for (int y = 0; y < int(h); ++y) {
    for (size_t i = 0; i < lineBytes;) {
      if (runLeft) {
        const size_t k = std::min(runLeft, lineBytes - i);
        std::fill_n(line.begin() + ptrdiff_t(i), k, runValue);
        i += k;
        runLeft -= k;
        continue;
      }
      if (p >= end) return Fail(ErrorKind::Truncated, QStringLiteral("The PCX file is truncated"));
      const uint8_t c = d[p++];
      if (rle && (c & 0xC0) == 0xC0) {
        if (p >= end)
          return Fail(ErrorKind::Truncated, QStringLiteral("The PCX file is truncated"));
        runValue = d[p++];
        runLeft = c & 0x3F;
      } else {
        line[i++] = c;
      }
    }
    Color32* out = sink.Row();
    for (int x = 0; x < int(w); ++x) {
      if (rgb) {
        const uint8_t a = planes == 4 ? line[3 * bytesPerLine + size_t(x)] : 255;
        out[x] = Argb(a, line[size_t(x)], line[bytesPerLine + size_t(x)],
                      line[2 * bytesPerLine + size_t(x)]);
      } else if (indexed) {
        out[x] = palette[line[size_t(x)]];
      } else if (bpp == 4) {
        out[x] = palette[(line[size_t(x) / 2] >> ((x & 1) ? 0 : 4)) & 15];
      } else {
        int index = 0;
        for (int plane = 0; plane < planes; ++plane)
          index |= ((line[size_t(plane) * bytesPerLine + size_t(x) / 8] >> (7 - x % 8)) & 1)
                   << plane;
        out[x] = palette[index];
      }
    }
    sink.Commit();
  }
  NoteDecodeSize(r, size);
  return r;
}

Result<Picture> DecodeDcx(Bytes in, const DecodeOptions& o) {
  if (in.size < 8) return Fail(ErrorKind::Truncated, QStringLiteral("The DCX file is truncated"));
  const uint32_t first = Le32(in.data + 4);
  if (first == 0) return Fail(ErrorKind::ZeroSize, QStringLiteral("The DCX file holds no page"));
  if (first >= in.size)
    return Fail(ErrorKind::Truncated, QStringLiteral("The DCX file is truncated"));
  return DecodePcx(Bytes{in.data + first, in.size - first}, o);
}

}  // namespace tessello::imageio
