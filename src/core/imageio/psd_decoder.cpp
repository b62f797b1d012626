// Photoshop PSD and PSB: the merged picture stored at the end of the file (layers are not
// composited here). Bitmap, grey, indexed, RGB, CMYK, duotone and multichannel modes; 1, 8, 16
// and 32 bits per channel; raw or PackBits.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

enum Mode {
  kBitmap = 0,
  kGrey = 1,
  kIndexed = 2,
  kRgb = 3,
  kCmyk = 4,
  kMultichannel = 7,
  kDuotone = 8
};

// Reads the sections before the pixels in order.
struct Reader {
  ByteSource& in;
  uint64_t pos = 0;
  bool Has(uint64_t n) const { return pos <= in.Size() && in.Size() - pos >= n; }
  bool Skip(uint64_t n) {
    if (!Has(n)) return false;
    pos += n;
    return true;
  }
  // A big-endian number of `bytes` (2, 4 or 8) at the position, which moves past it; false when
  // the source ends first.
  bool Number(size_t bytes, uint64_t& v) {
    const uint8_t* p = in.At(pos, bytes);
    if (!p) return false;
    v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    pos += bytes;
    return true;
  }
};

// One PackBits row into exactly out.size() bytes; false when the row is short or overruns.
bool UnpackBits(const uint8_t* s, size_t n, std::vector<uint8_t>& out) {
  size_t i = 0, o = 0;
  while (o < out.size()) {
    if (i >= n) return false;
    const int c = int8_t(s[i++]);
    if (c >= 0) {
      const size_t k = size_t(c) + 1;
      if (n - i < k || out.size() - o < k) return false;
      std::memcpy(out.data() + o, s + i, k);
      i += k;
      o += k;
    } else if (c != -128) {
      const size_t k = size_t(1 - c);
      if (i >= n || out.size() - o < k) return false;
      std::fill_n(out.begin() + ptrdiff_t(o), k, s[i++]);
      o += k;
    }
  }
  return true;
}

}  // namespace

Result<Picture> DecodePsd(ByteSource& in, const DecodeOptions& o) {
  std::vector<uint8_t> header;
  if (!in.CopyTo(0, 26, header))
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PSD")));
  const uint8_t* d = header.data();
  const int version = Be16(d + 4);
  const int channels = Be16(d + 12);
  const int64_t h = Be32(d + 14), w = Be32(d + 18);
  const int depth = Be16(d + 22), mode = Be16(d + 24);
  if ((version != 1 && version != 2) || channels < 1 || channels > 56)
    return Fail(ErrorKind::Corrupt, MessageText("ERR_FILE_NOT_VALID").arg(QLatin1String("PSD")));
  const bool psb = version == 2;
  Picture r;
  r.width = int(std::min<int64_t>(w, INT32_MAX));
  r.height = int(std::min<int64_t>(h, INT32_MAX));
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  if (!(depth == 1 || depth == 8 || depth == 16 || depth == 32) ||
      (depth == 1) != (mode == kBitmap))
    return Fail(ErrorKind::Unsupported,
                MessageText("ERR_UNSUPPORTED_DEPTH").arg(QLatin1String("PSD")).arg(depth));
  if (mode != kBitmap && mode != kGrey && mode != kIndexed && mode != kRgb && mode != kCmyk &&
      mode != kMultichannel && mode != kDuotone)
    return Fail(ErrorKind::Unsupported, MessageText("ERR_PSD_COLOUR_MODE").arg(mode));
  const int colourChannels = mode == kRgb ? 3 : mode == kCmyk ? 4 : 1;
  if (channels < colourChannels)
    return Fail(ErrorKind::Corrupt, MessageText("ERR_PSD_NO_CHANNELS"));

  const auto truncated = [] {
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PSD")));
  };
  Reader rd{in, 26};
  std::vector<uint8_t> paletteData;
  uint64_t modeLength = 0, resourcesLength = 0;
  if (!rd.Number(4, modeLength)) return truncated();
  if (mode == kIndexed && modeLength >= 768) (void)in.CopyTo(rd.pos, 768, paletteData);
  if (!rd.Skip(modeLength) || !rd.Number(4, resourcesLength) || !rd.Skip(resourcesLength))
    return truncated();

  // Layer and mask information: only the sign of the layer count matters here; negative means
  // the first extra channel of the merged picture is its transparency.
  const size_t lengthBytes = psb ? 8 : 4;
  uint64_t layerSection = 0;
  if (!rd.Number(lengthBytes, layerSection)) return truncated();
  bool mergedAlpha = false;
  if (layerSection >= lengthBytes + 2 && rd.Has(lengthBytes + 2)) {
    Reader info{in, rd.pos};
    uint64_t layerInfo = 0, count = 0;
    if (info.Number(lengthBytes, layerInfo) && info.Number(2, count) && layerInfo >= 2)
      mergedAlpha = int16_t(uint16_t(count)) < 0;
  }
  if (!rd.Skip(layerSection)) return truncated();

  const bool alpha =
      mergedAlpha && channels > colourChannels && mode != kBitmap && mode != kIndexed;
  r.hasAlpha = alpha;
  if (o.headerOnly) return r;
  uint64_t compression = 0;
  if (!rd.Number(2, compression))
    return Fail(ErrorKind::Truncated, MessageText("ERR_PSD_NO_MERGED"));
  if (compression != 0 && compression != 1)
    return Fail(ErrorKind::Unsupported, MessageText("ERR_PSD_COMPRESSION").arg(compression));

  const uint64_t rowBytes = (uint64_t(w) * uint64_t(depth) + 7) / 8;
  const int used = colourChannels + (alpha ? 1 : 0);
  // Where each stored row begins, channel after channel: raw rows are all rowBytes long; packed
  // ones follow their byte counts.
  const uint64_t rows = uint64_t(h) * uint64_t(channels);
  const size_t countBytes = psb ? 4 : 2;
  const uint64_t dataStart = rd.pos;
  std::vector<uint64_t> rowAt, rowLength;
  try {
    rowAt.resize(size_t(uint64_t(h) * uint64_t(used)));
    rowLength.resize(rowAt.size());
  } catch (const std::bad_alloc&) {
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_NO_MEMORY_FOR_ROWS").arg(QLatin1String("PSD")));
  }
  if (compression == 1) {
    // The counts of the rows used lead the table, channel after channel.
    const uint8_t* counts =
        rd.Has(rows * countBytes) ? in.At(dataStart, size_t(rowAt.size() * countBytes)) : nullptr;
    if (!counts) return truncated();
    uint64_t at = rd.pos + rows * countBytes;
    for (uint64_t index = 0; index < rowAt.size(); ++index) {
      const uint64_t length = psb ? Be32(counts + index * 4) : Be16(counts + index * 2);
      if (at > in.Size() || in.Size() - at < length) return truncated();
      rowAt[index] = at;
      rowLength[index] = length;
      at += length;
    }
  } else {
    if (!rd.Has(rowBytes * uint64_t(h) * uint64_t(used)))
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PSD")));
    for (uint64_t index = 0; index < rowAt.size(); ++index) {
      rowAt[index] = dataStart + index * rowBytes;
      rowLength[index] = rowBytes;
    }
  }

  const DecodeSize size = DecodeSizeFor(o, int(w), int(h));
  RowSink sink;
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size); !s.ok()) return s;
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  std::vector<uint8_t> cmykAlpha;
  if (mode == kCmyk && alpha) cmykAlpha.resize(size_t(w));
  for (int y = 0; y < int(h); ++y) {
    Color32* px = sink.Row();
    uint8_t* target = reinterpret_cast<uint8_t*>(px);
    for (int c = 0; c < used; ++c) {
      // Byte of the pixel this channel fills: B,G,R,A in memory; CMYK keeps K in the alpha byte
      // until the conversion below.
      const int slot = (mode == kRgb || mode == kCmyk) ? (c < 3 ? 2 - c : 3) : (c == 0 ? 0 : 3);
      const uint64_t index = uint64_t(c) * uint64_t(h) + uint64_t(y);
      const uint8_t* stored = in.At(rowAt[index], size_t(rowLength[index]));
      if (!stored) return truncated();
      if (compression == 1) {
        if (!UnpackBits(stored, size_t(rowLength[index]), row))
          return Fail(ErrorKind::Corrupt, MessageText("ERR_PSD_BROKEN_ROW"));
      } else {
        std::memcpy(row.data(), stored, size_t(rowBytes));
      }
      for (int x = 0; x < int(w); ++x) {
        uint8_t v;
        switch (depth) {
          case 1:
            v = ((row[size_t(x) / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
            break;  // 1 is black ink
          case 16:
            v = row[size_t(x) * 2];
            break;
          case 32: {
            uint32_t bits = Be32(row.data() + size_t(x) * 4);
            float f;
            std::memcpy(&f, &bits, 4);
            v = uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
            break;
          }
          default:
            v = row[size_t(x)];
        }
        if (mode == kCmyk && c == 4)
          cmykAlpha[size_t(x)] = v;
        else
          target[size_t(x) * 4 + size_t(slot)] = v;
      }
    }
    for (size_t i = 0; i < size_t(w); ++i) {
      const Color32 p = px[i];
      if (mode == kCmyk) {
        // Photoshop stores CMYK as the paper left: 255 = no ink.
        const uint32_t k = AlphaOf(p);
        const uint8_t a = alpha ? cmykAlpha[i] : 255;
        px[i] = Argb(a, uint8_t((RedOf(p) * k + 127) / 255), uint8_t((GreenOf(p) * k + 127) / 255),
                     uint8_t((BlueOf(p) * k + 127) / 255));
      } else if (mode == kRgb) {
        if (!alpha) px[i] = p | 0xFF000000u;
      } else {
        const uint8_t v = BlueOf(p);
        const uint8_t a = alpha ? AlphaOf(p) : 255;
        if (mode == kIndexed && !paletteData.empty())
          px[i] = Argb(255, paletteData[v], paletteData[256 + v], paletteData[512 + v]);
        else
          px[i] = Argb(a, v, v, v);
      }
    }
    sink.Commit();
  }
  NoteDecodeSize(r, size);
  return r;
}

}  // namespace tessello::imageio
