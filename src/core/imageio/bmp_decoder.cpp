// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits, RLE4 and RLE8, bit fields, top-down
// rows, and JPEG or PNG payloads. Every read is checked against the source; rows are read from it
// one at a time.
#include <algorithm>
#include <array>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// The compression codes from the info header; kJpeg and kPng mean the pixel data is a whole
// embedded stream, handed to that decoder.
enum : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitFields = 6
};

// One colour channel of a bit-field pixel: mask picks its bits, shift brings them down to bit 0,
// and max is the largest value they can then hold.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // mask >> shift
  uint8_t Get(uint32_t v) const {
    if (!mask) return 0;
    // Scales the channel to 0..255 with rounding; for the mask 0x7C00 (shift 10, max 31), a raw 16
    // gives (16 * 255 + 15) / 31 = 132 and 31 gives 255. A zero mask returns before max, which is
    // then 0, could divide.
    return uint8_t((uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
  }
};

Channel MakeChannel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  while (!((mask >> c.shift) & 1)) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

// Pixels of an RLE file that no run covers take the first palette colour (the sink's fill). Rows
// go into the sink bottom row first, as they are stored.
bool DecodeRle(ByteSource& in, uint64_t at, bool rle4, const std::array<Color32, 256>& pal, int w,
               int h, RowSink& sink) {
  // Rows are stored bottom first, so decoding starts at the last row and y counts down to 0.
  int x = 0, y = h - 1;
  Color32* row = sink.Row();
  auto nextRow = [&]() {
    sink.Commit();
    row = sink.Row();
    x = 0;
    --y;
  };
  // Clips: a run that spills past the width, or comes after row 0, still advances x but writes
  // nothing.
  auto put = [&](int index) {
    if (x < w && y >= 0) row[x] = pal[size_t(index)];
    ++x;
  };
  uint64_t p = at;
  while (y >= 0) {
    const uint8_t* pair = in.At(p, 2);
    if (!pair) return false;
    // A nonzero count is an encoded run; a zero count makes value an escape code.
    const int count = pair[0], value = pair[1];
    p += 2;
    if (count > 0) {
      // In RLE4 a run alternates the byte's high and low nibble: count 5 with value 0x12 puts 1,
      // 2, 1, 2, 1.
      for (int i = 0; i < count; ++i) put(rle4 ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      nextRow();
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and up
      const uint8_t* move = in.At(p, 2);
      if (!move) return false;
      const int dx = move[0], dy = move[1];
      p += 2;
      // nextRow resets x to 0, so the target column is taken before any rows are skipped.
      const int keepX = x + dx;
      for (int i = 0; i < dy && y >= 0; ++i) nextRow();
      x = keepX;
    } else {  // a literal run, padded to a 16-bit boundary
      // RLE4 packs two indexes per byte: value 5 needs 3 bytes, padded to 4, and p skips the pad
      // byte as well.
      const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : size_t(value);
      const size_t padded = (bytes + 1) & ~size_t(1);
      const uint8_t* run = in.At(p, padded);
      if (!run) return false;
      for (int i = 0; i < value; ++i) {
        const uint8_t byte = run[rle4 ? size_t(i) / 2 : size_t(i)];
        put(rle4 ? ((i & 1) ? byte & 15 : byte >> 4) : byte);
      }
      p += padded;
    }
  }
  // Reached on the end-of-bitmap code or once every row has been committed.
  sink.Finish();
  return true;
}

}  // namespace

Result<Picture> DecodeBmp(ByteSource& in, const DecodeOptions& o) {
  // Everything before the pixels that is read lies within the headers, the bit masks and a
  // palette of 256 entries: that much is kept while the rows are read.
  constexpr size_t kHeadBytes = 14 + 4096 + 16 + 256 * 4;
  const uint64_t fileSize = in.Size();
  // The head is capped at kHeadBytes and copied, because pointers from At may move with later
  // reads while d and h are still used throughout.
  const size_t n = size_t(std::min<uint64_t>(fileSize, kHeadBytes));
  std::vector<uint8_t> head;
  if (!in.CopyTo(0, n, head) || n < 18)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
  const uint8_t* d = head.data();
  const uint32_t pixelOffset = Le32(d + 10);
  const uint32_t headerSize = Le32(d + 14);
  // A 12-byte header is the OS/2 core form, with 16-bit width and height and 3-byte palette
  // entries.
  const bool core = headerSize == 12;
  if (!core && (headerSize < 16 || headerSize > 4096))
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_UNKNOWN_HEADER_SIZE").arg(QLatin1String("BMP")).arg(headerSize));
  // The whole declared header must lie within the copied head before any field beyond byte 18 is
  // read.
  if (n < 14 + size_t(headerSize))
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
  const uint8_t* h = d + 14;
  int64_t width, height;
  int bpp;
  uint32_t compression = kRgb, colorsUsed = 0;
  if (core) {
    width = Le16(h + 4);
    height = Le16(h + 6);
    bpp = Le16(h + 10);
  } else {
    width = int32_t(Le32(h + 4));
    height = int32_t(Le32(h + 8));
    bpp = Le16(h + 14);
    // Shorter headers leave compression at kRgb and colorsUsed at 0, which selects the full
    // palette.
    if (headerSize >= 20) compression = Le32(h + 16);
    if (headerSize >= 36) colorsUsed = Le32(h + 32);
  }
  // A negative height marks rows stored top row first; it is made positive for every later use.
  const bool topDown = height < 0;
  if (topDown) height = -height;

  Picture r;
  // Clamped so the Picture's int fields hold a value even before CheckDimensions judges the 64-bit
  // ones.
  r.width = int(std::clamp<int64_t>(width, 0, INT32_MAX));
  r.height = int(std::clamp<int64_t>(height, 0, INT32_MAX));
  if (Status s = CheckDimensions(width, height); !s.ok()) return s;

  if (compression == kJpeg || compression == kPng) {
    // Everything from pixelOffset to the end of the file is the embedded stream; an offset at or
    // past the end gives length 0 and a truncation error.
    const size_t length = size_t(fileSize - std::min<uint64_t>(pixelOffset, fileSize));
    const uint8_t* payload = length ? in.At(pixelOffset, length) : nullptr;
    if (!payload)
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
    return compression == kJpeg ? DecodeJpeg(Bytes{payload, length}, o)
                                : DecodePng(Bytes{payload, length}, o);
  }
  const bool rle = compression == kRle8 || compression == kRle4;
  const bool fields = compression == kBitFields || compression == kAlphaBitFields;
  // Only these pairings are decoded: RLE8 needs 8 bits, RLE4 needs 4 bits, and bit fields need 16
  // or 32.
  if (!(compression == kRgb || (compression == kRle8 && bpp == 8) ||
        (compression == kRle4 && bpp == 4) || (fields && (bpp == 16 || bpp == 32))))
    return Fail(ErrorKind::Unsupported, MessageText("ERR_BMP_VARIANT").arg(bpp).arg(compression));
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Fail(ErrorKind::Unsupported,
                MessageText("ERR_UNSUPPORTED_DEPTH").arg(QLatin1String("BMP")).arg(bpp));
  if (rle && topDown) return Fail(ErrorKind::Corrupt, MessageText("ERR_BMP_RLE_TOP_DOWN"));

  // Bit masks: in the header from version 3 on, else right after a 40-byte header.
  size_t tableAt = 14 + headerSize;
  // Defaults when the file gives no masks: 8 bits per channel for 32-bit pixels, and 5-5-5 with no
  // alpha for 16-bit pixels.
  Channel red = MakeChannel(0x00FF0000), green = MakeChannel(0x0000FF00),
          blue = MakeChannel(0x000000FF), alpha = MakeChannel(0xFF000000);
  if (bpp == 16) {
    red = MakeChannel(0x7C00);
    green = MakeChannel(0x03E0);
    blue = MakeChannel(0x001F);
    alpha = MakeChannel(0);
  }
  if (fields) {
    const uint8_t* m = nullptr;
    const size_t maskCount = compression == kAlphaBitFields ? 4 : 3;
    // Headers of 52 bytes or more hold the masks at offset 40; otherwise the masks follow the
    // header, and the palette then starts after them.
    if (headerSize >= 52) {
      m = h + 40;
    } else {
      if (n < tableAt + maskCount * 4)
        return Fail(ErrorKind::Truncated,
                    MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
      m = d + tableAt;
      tableAt += maskCount * 4;
    }
    red = MakeChannel(Le32(m));
    green = MakeChannel(Le32(m + 4));
    blue = MakeChannel(Le32(m + 8));
    // A fourth, alpha mask is read only when the header is long enough to hold one or the
    // compression is the alpha variant.
    alpha = MakeChannel((headerSize >= 56 || maskCount == 4) ? Le32(m + 12) : 0);
  }

  std::array<Color32, 256> palette;
  // Opaque black for every entry the file does not give, so an index past the table that was read
  // still maps to a colour.
  palette.fill(0xFF000000u);
  if (bpp <= 8) {
    const size_t entry = core ? 3 : 4;
    // colorsUsed is capped at 256, and 0 means 1 << bpp. The count is then cut to the entries
    // within the copied head: 256 requested with 400 bytes left at 4 bytes each gives 100.
    size_t count = colorsUsed ? std::min<size_t>(colorsUsed, 256) : size_t(1) << bpp;
    if (tableAt > n)
      count = 0;
    else
      count = std::min(count, (n - tableAt) / entry);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = d + tableAt + i * entry;
      // Palette entries are stored blue, green, red.
      palette[i] = Argb(255, e[2], e[1], e[0]);
    }
  }

  // A first answer for header-only loads; the decoding paths below replace it.
  r.hasAlpha = (bpp == 32 && (compression == kRgb || alpha.mask)) || (bpp == 16 && alpha.mask);
  if (o.headerOnly) return r;
  // This also keeps fileSize - pixelOffset below from wrapping around.
  if (pixelOffset >= fileSize)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_NO_PIXELS").arg(QLatin1String("BMP")));

  const int w = int(width), ht = int(height);
  const DecodeSize size = DecodeSizeFor(o, w, ht);
  RowSink sink;
  if (rle) {
    // The last argument asks for rows bottom first, as !topDown does for the plain path.
    if (Status s = sink.Start(r.bitmap, w, ht, size, palette[0], true); !s.ok()) return s;
    if (!DecodeRle(in, pixelOffset, compression == kRle4, palette, w, ht, sink))
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
    // RLE pixels come only from the palette, whose entries are all opaque.
    r.hasAlpha = false;
    NoteDecodeSize(r, size);
    return r;
  }

  // Rows are padded to 4 bytes: width 3 at 24 bits is 9 bytes of pixels, and (72 + 31) / 32 * 4 =
  // 12; width 10 at 1 bit gives 4.
  const uint64_t stride = ((uint64_t(width) * uint64_t(bpp) + 31) / 32) * 4;
  // Every row must be in the file before any is decoded, so a short file fails at once instead of
  // midway.
  if (fileSize - pixelOffset < stride * uint64_t(height))
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
  // The pointer is good only until the next read of the source, so each row is consumed before the
  // next rowAt.
  const auto rowAt = [&](int row) { return in.At(pixelOffset + stride * uint64_t(row), stride); };
  // Many writers leave the fourth byte 0; an all-zero alpha means "no transparency". It is
  // looked at first, so a reduced picture is averaged with the alpha that counts.
  bool useAlpha = false;
  // The scan stops at the first pixel with any alpha bit set.
  if ((bpp == 16 || bpp == 32) && alpha.mask) {
    for (int row = 0; row < ht && !useAlpha; ++row) {
      const uint8_t* s = rowAt(row);
      if (!s)
        return Fail(ErrorKind::Truncated,
                    MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
      for (int x = 0; x < w && !useAlpha; ++x)
        useAlpha = (bpp == 16 ? Le16(s + 2 * size_t(x)) : Le32(s + 4 * size_t(x))) & alpha.mask;
    }
  }
  if (Status s = sink.Start(r.bitmap, w, ht, size, 0xFF000000u, !topDown); !s.ok()) return s;
  for (int row = 0; row < ht; ++row) {
    const uint8_t* s = rowAt(row);
    if (!s)
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("BMP")));
    Color32* out = sink.Row();
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp, mask = (1 << bpp) - 1;
        for (int x = 0; x < w; ++x) {
          // Pixels are packed high bits first: at 4 bits, x = 0 uses shift 4 and x = 1 uses shift
          // 0; at 1 bit, x = 0 uses shift 7.
          const int shift = 8 - bpp * (x % perByte + 1);
          out[x] = palette[size_t((s[x / perByte] >> shift) & mask)];
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x, s += 3) out[x] = Argb(255, s[2], s[1], s[0]);
        break;
      case 16:
      case 32:
        for (int x = 0; x < w; ++x) {
          const uint32_t v = bpp == 16 ? Le16(s + 2 * size_t(x)) : Le32(s + 4 * size_t(x));
          // Without useAlpha every pixel is opaque, even where the alpha mask is set.
          out[x] = Argb(useAlpha ? alpha.Get(v) : 255, red.Get(v), green.Get(v), blue.Get(v));
        }
        break;
    }
    sink.Commit();
  }
  // Only the 16- and 32-bit depths report what the scan found; 24-bit and palette pictures keep
  // the false set above.
  if (bpp == 16 || bpp == 32) r.hasAlpha = useAlpha;
  NoteDecodeSize(r, size);
  return r;
}

}  // namespace tessello::imageio
