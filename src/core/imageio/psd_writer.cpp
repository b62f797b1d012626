#include "core/imageio/psd_writer.h"

#include <algorithm>
#include <new>

#include "core/support/atomic_file.h"

namespace tessello {
namespace {

class Out {
 public:
  explicit Out(QByteArray* b) : b_(b) {}
  void U8(uint8_t v) { b_->append(char(v)); }
  void U16(uint32_t v) { U8(uint8_t(v >> 8)), U8(uint8_t(v)); }
  void U32(uint32_t v) { U16(v >> 16), U16(v & 0xFFFF); }
  void U64(uint64_t v) { U32(uint32_t(v >> 32)), U32(uint32_t(v)); }
  // Section lengths: 4 bytes in PSD, 8 in PSB.
  void Length(uint64_t v, bool wide) { wide ? U64(v) : U32(uint32_t(v)); }
  void Bytes(const QByteArray& a) { b_->append(a); }
  void Ascii(const char* s) { b_->append(s); }
  qsizetype Size() const { return b_->size(); }
  // Writes a placeholder length now and fills it in when the section is done.
  qsizetype Begin(bool wide) {
    const qsizetype at = Size();
    Length(0, wide);
    return at;
  }
  void End(qsizetype at, bool wide, int padTo = 1) {
    while ((Size() - at - (wide ? 8 : 4)) % padTo) U8(0);
    const uint64_t length = uint64_t(Size() - at - (wide ? 8 : 4));
    for (int i = 0, n = wide ? 8 : 4; i < n; ++i)
      (*b_)[at + i] = char((length >> (8 * (n - 1 - i))) & 0xFF);
  }

 private:
  QByteArray* b_;
};

// PackBits: runs of three or more equal bytes as repeat packets, the rest as literal packets.
void PackRow(const uint8_t* s, size_t n, QByteArray& out) {
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && s[i + run] == s[i]) ++run;
    if (run >= 3) {
      out.append(char(int8_t(1 - int(run))));
      out.append(char(s[i]));
      i += run;
      continue;
    }
    size_t start = i, len = 0;
    while (i < n && len < 128) {
      if (i + 2 < n && s[i] == s[i + 1] && s[i] == s[i + 2]) break;
      ++i, ++len;
    }
    out.append(char(len - 1));
    out.append(reinterpret_cast<const char*>(s + start), qsizetype(len));
  }
}

// One channel of a bitmap (byte 0..3 of each pixel: B, G, R, A) compressed: the compression
// field, the row byte counts, then the rows.
QByteArray PackChannel(const Bitmap32& b, int byteIndex, bool wide) {
  const int w = b.Width(), h = b.Height();
  QByteArray counts, rows;
  std::vector<uint8_t> row(static_cast<size_t>(std::max(w, 0)));
  for (int y = 0; y < h; ++y) {
    const auto* px = reinterpret_cast<const uint8_t*>(b.ScanLine(y));
    for (int x = 0; x < w; ++x) row[size_t(x)] = px[size_t(x) * 4 + size_t(byteIndex)];
    const qsizetype before = rows.size();
    PackRow(row.data(), row.size(), rows);
    const uint32_t length = uint32_t(rows.size() - before);
    if (wide) counts.append(char(length >> 24)).append(char(length >> 16));
    counts.append(char(length >> 8)).append(char(length));
  }
  QByteArray out;
  out.append(char(0)).append(char(1));  // PackBits
  return out + counts + rows;
}

// Pascal string in the legacy 8-bit encoding, padded so length byte and text fill a multiple of 4.
QByteArray PascalName(const QString& name) {
  QByteArray text;
  for (QChar c : name) text.append(c.unicode() < 128 ? char(c.unicode()) : '?');
  text.truncate(255);
  QByteArray out;
  out.append(char(text.size()));
  out.append(text);
  while (out.size() % 4) out.append(char(0));
  return out;
}

struct Record {
  QString name;
  const Bitmap32* bitmap;
  int left, top;
  bool visible;
  bool transparency;                                 // the background has no transparency channel
  std::vector<std::pair<int, QByteArray>> channels;  // id, compressed data
  uint8_t opacity = 255;
};

}  // namespace

bool FitsPsb(const Bitmap32& layer) {
  return layer.Width() <= kPsbMaxSide && layer.Height() <= kPsbMaxSide;
}

Status LayerTooLargeForPsd() {
  return Fail(ErrorKind::TooLarge, QStringLiteral("A layer is too large for a Photoshop file"));
}

Status NoMemoryForPsd() {
  return Fail(ErrorKind::TooLarge, QStringLiteral("Not enough memory to write the Photoshop file"));
}

Status EncodeLayeredPsd(const Bitmap32& base, const std::vector<PsdLayer>& layers,
                        const Bitmap32& composite, QByteArray* out, const QString& baseName) {
  if (!out) return Fail(ErrorKind::Invalid, QStringLiteral("No output buffer"));
  out->clear();
  if (base.Empty()) return Fail(ErrorKind::Invalid, QStringLiteral("The picture is empty"));
  const Bitmap32& merged = composite.Empty() ? base : composite;
  if (merged.Width() != base.Width() || merged.Height() != base.Height())
    return Fail(ErrorKind::Invalid, QStringLiteral("The merged picture must have the canvas size"));
  const int w = base.Width(), h = base.Height();
  if (w > kPsbMaxSide || h > kPsbMaxSide)
    return Fail(ErrorKind::TooLarge,
                QStringLiteral("The picture is too large for a Photoshop file"));
  const bool psb = w > kPsdMaxSide || h > kPsdMaxSide;
  for (const PsdLayer& l : layers)
    if (!FitsPsb(l.bitmap)) return LayerTooLargeForPsd();

  try {
    std::vector<Record> records;
    records.push_back({baseName, &base, 0, 0, true, false, {}});
    for (const PsdLayer& l : layers)
      records.push_back({l.name, &l.bitmap, l.left, l.top, l.visible, true, {}, l.opacity});
    for (Record& r : records) {
      if (r.transparency) r.channels.emplace_back(-1, PackChannel(*r.bitmap, 3, psb));
      for (int c = 0; c < 3; ++c) r.channels.emplace_back(c, PackChannel(*r.bitmap, 2 - c, psb));
    }

    Out o(out);
    o.Ascii("8BPS");
    o.U16(psb ? 2 : 1);
    o.U32(0), o.U16(0);  // reserved
    o.U16(3);            // channels of the merged picture
    o.U32(uint32_t(h)), o.U32(uint32_t(w));
    o.U16(8), o.U16(3);  // 8 bits, RGB
    o.U32(0);            // colour mode data
    o.U32(0);            // image resources

    const qsizetype section = o.Begin(psb);
    const qsizetype info = o.Begin(psb);
    o.U16(uint32_t(records.size()));
    for (const Record& r : records) {
      o.U32(uint32_t(r.top)), o.U32(uint32_t(r.left));
      o.U32(uint32_t(r.top + r.bitmap->Height())), o.U32(uint32_t(r.left + r.bitmap->Width()));
      o.U16(uint32_t(r.channels.size()));
      for (const auto& [id, data] : r.channels) {
        o.U16(uint32_t(uint16_t(int16_t(id))));
        o.Length(uint64_t(data.size()), psb);
      }
      o.Ascii("8BIMnorm");
      o.U8(r.opacity);
      o.U8(0);                        // clipping: base
      o.U8(r.visible ? 0x08 : 0x0A);  // bit 1: hidden; bit 3: bit 4 is meaningful
      o.U8(0);
      const qsizetype extra = o.Begin(false);
      o.U32(0);  // no layer mask
      o.U32(0);  // no blending ranges
      o.Bytes(PascalName(r.name));
      // The name again in full Unicode, which current readers prefer.
      o.Ascii("8BIMluni");
      const qsizetype uni = o.Begin(false);
      o.U32(uint32_t(r.name.size()));
      for (QChar c : r.name) o.U16(c.unicode());
      o.End(uni, false, 4);
      o.End(extra, false);
    }
    for (const Record& r : records)
      for (const auto& channel : r.channels) o.Bytes(channel.second);
    o.End(info, psb, 2);
    o.U32(0);  // global layer mask information
    o.End(section, psb);

    // The merged picture: R, G, B planes, one table of row lengths for all of them.
    QByteArray counts, rows;
    for (int c = 0; c < 3; ++c) {
      const QByteArray packed = PackChannel(merged, 2 - c, psb);
      const qsizetype countBytes = qsizetype(h) * (psb ? 4 : 2);
      counts.append(packed.mid(2, countBytes));
      rows.append(packed.mid(2 + countBytes));
    }
    o.U16(1);
    o.Bytes(counts);
    o.Bytes(rows);
  } catch (const std::bad_alloc&) {
    out->clear();
    return NoMemoryForPsd();
  }
  return {};
}

Status SaveLayeredPsd(const QString& path, const Bitmap32& base,
                      const std::vector<PsdLayer>& layers, const Bitmap32& composite) {
  QByteArray bytes;
  if (Status encoded = EncodeLayeredPsd(base, layers, composite, &bytes); !encoded.ok())
    return encoded;
  return WriteFileAtomically(path, bytes);
}

}  // namespace tessello
