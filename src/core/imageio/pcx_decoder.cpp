// PCX (and the first page of DCX): 1-bit, 16-colour planar, 256-colour and 24/32-bit planes,
// run-length encoded or raw.
#include <algorithm>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {

// start is where the PCX data begins: 0 for a plain file, or the first page's offset for DCX. n
// counts the bytes from there to the end, and is zero when start lies past the end.
Result<Picture> DecodePcx(ByteSource& in, const DecodeOptions& o, uint64_t start) {
  const uint64_t n = in.Size() - std::min(in.Size(), start);
  std::vector<uint8_t> header;
  // The header is a fixed 128 bytes, read before anything else is checked.
  if (!in.CopyTo(start, 128, header))
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PCX")));
  const uint8_t* d = header.data();
  // Byte 2 is the encoding: 0 is raw and 1 is run-length, as rle reads it below.
  if (d[0] != 0x0A || d[2] > 1)
    return Fail(ErrorKind::Corrupt, MessageText("ERR_FILE_NOT_VALID").arg(QLatin1String("PCX")));
  const int bpp = d[3], planes = d[65];
  // The window corners are inclusive, so xmin 0 and xmax 639 give 640 columns; a max below its min
  // gives zero or less, which is clamped to 0 in the reported size.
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
    return Fail(ErrorKind::Unsupported, MessageText("ERR_PCX_LAYOUT").arg(bpp).arg(planes));
  // Each plane's line must hold at least w * bpp bits: 640 one-bit pixels need 80 bytes.
  if (bytesPerLine == 0 || uint64_t(bytesPerLine) * 8 < uint64_t(w) * uint64_t(bpp))
    return Fail(ErrorKind::Corrupt, MessageText("ERR_BAD_LINE_LENGTH").arg(QLatin1String("PCX")));
  r.hasAlpha = rgb && planes == 4;
  if (o.headerOnly) return r;

  Color32 palette[256];
  // A grey ramp is the fallback when a 256-colour file has no trailing palette.
  for (int i = 0; i < 256; ++i) palette[i] = Argb(255, uint8_t(i), uint8_t(i), uint8_t(i));
  if (mono || ega) {
    // The 16-colour header palette sits at bytes 16 to 63, three bytes per entry.
    for (int i = 0; i < 16; ++i)
      palette[i] = Argb(255, d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]);
    // A one-bit file whose first two entries are equal, such as a zeroed palette, is shown black
    // and white instead.
    if (mono && palette[0] == palette[1]) palette[0] = 0xFF000000u, palette[1] = 0xFFFFFFFFu;
  }
  // A 256-colour palette follows the pixels, after a byte 12.
  const uint8_t* tail = indexed && n >= 128 + 769 ? in.At(start + n - 769, 769) : nullptr;
  // These are the file's last 769 bytes: the marker byte and 256 three-byte entries. They are only
  // read for 8-bit single-plane files at least 128 + 769 bytes long.
  const bool trailingPalette = tail && tail[0] == 0x0C;
  if (trailingPalette) {
    const uint8_t* p = tail + 1;
    for (int i = 0; i < 256; ++i) palette[i] = Argb(255, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  }

  const DecodeSize size = DecodeSizeFor(o, int(w), int(h));
  RowSink sink;
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size); !s.ok()) return s;
  // Within each line the planes are stored one after another, each bytesPerLine bytes long.
  const size_t lineBytes = bytesPerLine * size_t(planes);
  std::vector<uint8_t> line(lineBytes);
  // Without the trailing palette the pixel data may run to the end of the file.
  ByteCursor stored(in, start + 128, start + (trailingPalette ? n - 769 : n));
  uint8_t runValue = 0;
  size_t runLeft = 0;  // a run may continue into the next line
  const bool rle = d[2] == 1;
  for (int y = 0; y < int(h); ++y) {
    for (size_t i = 0; i < lineBytes;) {
      if (runLeft) {
        // A run is cut at the line end, and the rest carries over into the next line.
        const size_t k = std::min(runLeft, lineBytes - i);
        std::fill_n(line.begin() + ptrdiff_t(i), k, runValue);
        i += k;
        runLeft -= k;
        continue;
      }
      const int c = stored.Next();
      if (c < 0)
        return Fail(ErrorKind::Truncated,
                    MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PCX")));
      // With the top two bits set, the low six bits give a count and the next byte gives the
      // value: C5 20 writes five 0x20 bytes.
      if (rle && (c & 0xC0) == 0xC0) {
        const int value = stored.Next();
        if (value < 0)
          return Fail(ErrorKind::Truncated,
                      MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PCX")));
        runValue = uint8_t(value);
        runLeft = size_t(c & 0x3F);
      } else {
        line[i++] = uint8_t(c);
      }
    }
    Color32* out = sink.Row();
    for (int x = 0; x < int(w); ++x) {
      if (rgb) {
        // A pixel's R, G, B and A bytes sit at the same x in consecutive planes.
        const uint8_t a = planes == 4 ? line[3 * bytesPerLine + size_t(x)] : 255;
        out[x] = Argb(a, line[size_t(x)], line[bytesPerLine + size_t(x)],
                      line[2 * bytesPerLine + size_t(x)]);
      } else if (indexed) {
        out[x] = palette[line[size_t(x)]];
      } else if (bpp == 4) {
        // Two pixels share a byte, high nibble first, so x = 3 reads the low nibble of byte 1.
        out[x] = palette[(line[size_t(x) / 2] >> ((x & 1) ? 0 : 4)) & 15];
      } else {
        // Bit x of each plane, most significant bit first, supplies one bit of the index: x = 10
        // reads bit 5 of byte 1 in every plane. With one plane the index is 0 or 1.
        int index = 0;
        for (int plane = 0; plane < planes; ++plane)
          index |= ((line[size_t(plane) * bytesPerLine + size_t(x) / 8] >> (7 - x % 8)) & 1)
                   << plane;
        out[x] = palette[index];
      }
    }
    // The filled row is handed to the sink before the next line is decoded into the same buffer.
    sink.Commit();
  }
  NoteDecodeSize(r, size);
  return r;
}

Result<Picture> DecodeDcx(ByteSource& in, const DecodeOptions& o) {
  // The DCX header's first 8 bytes hold the signature, then at offset 4 the little-endian offset
  // of the first page.
  const uint8_t* header = in.At(0, 8);
  if (!header)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("DCX")));
  const uint32_t first = Le32(header + 4);
  if (first == 0)
    return Fail(ErrorKind::ZeroSize, MessageText("ERR_FILE_NO_PICTURE").arg(QLatin1String("DCX")));
  if (first >= in.Size())
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("DCX")));
  // Only the first page is decoded; the PCX reader treats that offset as its start and bounds.
  return DecodePcx(in, o, first);
}

}  // namespace tessello::imageio
