// Truevision TGA: colour-mapped, true-colour and grey, raw or run-length encoded, any origin.
// TGA has no signature, so the header is checked field by field before anything is believed.
#include <algorithm>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// Red in bits 10–14, green in 5–9, blue in 0–4, and bit 15 as alpha only when alphaBit is set.
// Each 5-bit channel is widened by repeating its top three bits: 0→0, 16→132, 31→255.
Color32 Pixel16(uint16_t v, bool alphaBit) {
  auto five = [](int c) { return uint8_t((c << 3) | (c >> 2)); };
  return Argb(alphaBit ? ((v & 0x8000) ? 255 : 0) : 255, five((v >> 10) & 31), five((v >> 5) & 31),
              five(v & 31));
}

}  // namespace

Result<Picture> DecodeTga(ByteSource& in, const DecodeOptions& o) {
  std::vector<uint8_t> header;
  if (!in.CopyTo(0, 18, header))
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("TGA")));
  const uint8_t* d = header.data();
  // Header bytes: 0 ID length, 1 map type, 2 image type, 3–4 first map index, 5–6 map length, 7
  // entry bits, 12–13 width, 14–15 height, 16 depth, 17 descriptor; multi-byte fields are
  // little-endian.
  const int idLength = d[0], mapType = d[1], type = d[2];
  const int mapFirst = Le16(d + 3), mapLength = Le16(d + 5), mapEntryBits = d[7];
  const int64_t w = Le16(d + 12), h = Le16(d + 14);
  const int depth = d[16], descriptor = d[17];
  const int kind = type & 7;  // 1 mapped, 2 true colour, 3 grey; +8 run-length encoded
  const bool rle = type & 8;
  // type & ~11 allows only bits 0, 1 and 3, so types 1–3 and 9–11 pass; type 0, with no image,
  // fails kind ≥ 1.
  const bool validType = (type & ~11) == 0 && kind >= 1 && kind <= 3;
  const bool validDepth =
      (kind == 1 && (depth == 8 || depth == 16)) ||
      (kind == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) ||
      (kind == 3 && (depth == 8 || depth == 16));
  const bool validMap =
      mapType == 0 || (mapType == 1 && (mapEntryBits == 15 || mapEntryBits == 16 ||
                                        mapEntryBits == 24 || mapEntryBits == 32));
  // Descriptor bits 6–7 must be zero, and mapped pictures must have a map.
  if (!validType || !validDepth || !validMap || (kind == 1 && mapType != 1) || (descriptor & 0xC0))
    return Fail(ErrorKind::Corrupt, MessageText("ERR_FILE_NOT_VALID").arg(QLatin1String("TGA")));

  Picture r;
  r.width = int(w);
  r.height = int(h);
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  // The low four descriptor bits give the alpha bits per pixel; only their being non-zero is used.
  const int attributeBits = descriptor & 15;
  r.hasAlpha = (kind == 2 && (depth == 32 || (depth == 16 && attributeBits > 0))) ||
               (kind == 3 && depth == 16) || (kind == 1 && mapEntryBits == 32);
  if (o.headerOnly) return r;

  // The map, then the pixels, follow the 18-byte header and the ID field.
  uint64_t p = 18 + uint64_t(idLength);
  Color32 map[65536 / 64];  // indices beyond 1023 are rejected below
  const int mapBytes = (mapEntryBits + 7) / 8;
  if (mapType == 1) {
    // For example, first index 1000 with 30 entries needs 1030 slots, more than the 1024 here, and
    // is refused.
    if (mapFirst + mapLength > int(std::size(map)))
      return Fail(ErrorKind::Unsupported,
                  MessageText("ERR_COLOUR_MAP_TOO_LARGE").arg(QLatin1String("TGA")));
    const uint8_t* entries = in.At(p, size_t(mapLength) * size_t(mapBytes));
    if (!entries)
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("TGA")));
    // Slots not given by the file, including those below mapFirst, read as opaque black.
    std::fill(std::begin(map), std::end(map), 0xFF000000u);
    // p moves past each entry, so afterwards it points at the pixel data.
    for (int i = 0; i < mapLength; ++i, p += size_t(mapBytes)) {
      const uint8_t* e = entries + size_t(i) * size_t(mapBytes);
      Color32& c = map[mapFirst + i];
      if (mapBytes == 2)
        c = Pixel16(Le16(e), false);
      else
        c = Argb(mapBytes == 4 ? e[3] : 255, e[2], e[1], e[0]);
    }
  }
  // A depth of 15 rounds up to 2 bytes.
  const int bytes = (depth + 7) / 8;
  auto toColour = [&](const uint8_t* s) -> Color32 {
    switch (kind) {
      case 1: {
        const int index = bytes == 1 ? s[0] : Le16(s);
        // An index past the table reads as opaque black.
        return index < int(std::size(map)) ? map[index] : 0xFF000000u;
      }
      case 3:
        // In 16-bit grey the second byte is alpha.
        return Argb(bytes == 2 ? s[1] : 255, s[0], s[0], s[0]);
      default:
        if (bytes == 2) return Pixel16(Le16(s), attributeBits > 0);
        return Argb(bytes == 4 ? s[3] : 255, s[2], s[1], s[0]);
    }
  };

  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  const uint64_t total = uint64_t(w) * uint64_t(h);
  // Runs every pixel through put(i, colour) in stored order; false when the file ends early.
  // Raw pixels are read a row at a time, packets one by one.
  auto decode = [&](auto put) {
    uint64_t q = p;
    if (!rle) {
      const size_t rowBytes = size_t(w) * size_t(bytes);
      // The whole raw image is checked against the bytes left before any row is read.
      if (in.Size() - std::min(in.Size(), q) < total * uint64_t(bytes)) return false;
      for (uint64_t i = 0; i < total; q += rowBytes) {
        const uint8_t* s = in.At(q, rowBytes);
        if (!s) return false;
        for (int64_t x = 0; x < w; ++x, ++i, s += bytes) put(i, toColour(s));
      }
      return true;
    }
    for (uint64_t i = 0; i < total;) {
      const uint8_t* head = in.At(q++, 1);
      if (!head) return false;
      const int packet = head[0];
      // The low 7 bits hold count − 1 (1 to 128 pixels), and the high bit marks one repeated
      // value. The count is clipped so that a packet running past the last pixel stops there.
      const uint64_t count = std::min<uint64_t>(uint64_t(packet & 0x7F) + 1, total - i);
      const size_t length = (packet & 0x80) ? size_t(bytes) : size_t(count) * size_t(bytes);
      const uint8_t* s = in.At(q, length);
      if (!s) return false;
      q += length;
      if (packet & 0x80) {
        const Color32 c = toColour(s);
        for (uint64_t k = 0; k < count; ++k) put(i++, c);
      } else {
        for (uint64_t k = 0; k < count; ++k, s += bytes) put(i++, toColour(s));
      }
    }
    return true;
  };
  // Writers that do not use the alpha byte often leave it 0: no alpha at all means opaque. That
  // is known before the pixels are placed, so a reduced picture averages the alpha that counts.
  if (r.hasAlpha) {
    bool any = false;
    // This pass only looks for a non-zero alpha, so alpha pictures are decoded twice.
    if (!decode([&](uint64_t, Color32 c) { any = any || AlphaOf(c) != 0; }))
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("TGA")));
    r.hasAlpha = any;
  }
  // ORed into every pixel, this forces opacity when the file's alpha bytes were all zero.
  const Color32 opaque = r.hasAlpha ? 0u : 0xFF000000u;
  const DecodeSize size = DecodeSizeFor(o, int(w), int(h));
  RowSink sink;
  // TGA's origin is bottom-left unless descriptor bit 5 is set, hence bottomUp is !topDown.
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size, 0xFF000000u, !topDown); !s.ok())
    return s;
  Color32* row = sink.Row();
  const bool placed = decode([&](uint64_t i, Color32 c) {
    const uint64_t col = i % uint64_t(w);
    // Right-to-left rows are mirrored as they are placed; after a row's last column the row is
    // committed and the next buffer is taken.
    row[rightToLeft ? uint64_t(w) - 1 - col : col] = c | opaque;
    if (col + 1 == uint64_t(w)) {
      sink.Commit();
      row = sink.Row();
    }
  });
  if (!placed)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("TGA")));
  NoteDecodeSize(r, size);
  return r;
}

}  // namespace tessello::imageio
