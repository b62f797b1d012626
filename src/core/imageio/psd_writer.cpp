#include "core/imageio/psd_writer.h"

#include <algorithm>
#include <new>

#include "core/imageio/color_profile.h"
#include "core/locale/messages.h"
#include "core/support/atomic_file.h"
#include "core/support/out_of_memory.h"

namespace tessello {
namespace {

// Where the bytes go: a buffer in memory or the atomic file, both appended to in order with a
// few bytes filled in afterwards.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(const char* data, qsizetype size) = 0;
  virtual void Patch(qint64 at, const char* data, qsizetype size) = 0;
  virtual qint64 Size() const = 0;
  virtual bool Failed() const = 0;
};

class MemorySink : public Sink {
 public:
  explicit MemorySink(QByteArray* b) : b_(b) {}
  void Write(const char* data, qsizetype size) override { b_->append(data, size); }
  void Patch(qint64 at, const char* data, qsizetype size) override {
    std::copy(data, data + size, b_->data() + at);
  }
  qint64 Size() const override { return b_->size(); }
  bool Failed() const override { return false; }

 private:
  QByteArray* b_;
};

class FileSink : public Sink {
 public:
  explicit FileSink(AtomicFile* f) : f_(f) {}
  void Write(const char* data, qsizetype size) override { f_->Write(data, size); }
  void Patch(qint64 at, const char* data, qsizetype size) override { f_->Patch(at, data, size); }
  qint64 Size() const override { return f_->Size(); }
  bool Failed() const override { return !f_->ok(); }

 private:
  AtomicFile* f_;
};

// Big-endian numbers, in 8 bytes instead of 4 for the section lengths of a PSB.
QByteArray BigEndian(uint64_t v, int bytes) {
  QByteArray out(bytes, Qt::Uninitialized);
  for (int i = 0; i < bytes; ++i) out[i] = char((v >> (8 * (bytes - 1 - i))) & 0xFF);
  return out;
}

class Out {
 public:
  explicit Out(Sink* s) : s_(s) {}
  void U8(uint8_t v) { Put(BigEndian(v, 1)); }
  void U16(uint32_t v) { Put(BigEndian(v, 2)); }
  void U32(uint32_t v) { Put(BigEndian(v, 4)); }
  // Section lengths: 4 bytes in PSD, 8 in PSB.
  void Length(uint64_t v, bool wide) { Put(BigEndian(v, wide ? 8 : 4)); }
  void Put(const QByteArray& a) { s_->Write(a.constData(), a.size()); }
  void Ascii(const char* s) { Put(QByteArray(s)); }
  qint64 Size() const { return s_->Size(); }
  bool Failed() const { return s_->Failed(); }
  // Writes a placeholder length now and fills it in when the section is done.
  qint64 Begin(bool wide) {
    const qint64 at = Size();
    Length(0, wide);
    return at;
  }
  // The padding is counted before it is written: after a failed write the size stops growing,
  // and a loop waiting for it to reach the boundary would never end.
  void End(qint64 at, bool wide, int padTo = 1) {
    const qint64 length = Size() - at - (wide ? 8 : 4);
    const qint64 pad = (padTo - length % padTo) % padTo;
    if (pad > 0) Put(QByteArray(qsizetype(pad), '\0'));
    SetLength(at, uint64_t(length + pad), wide);
  }
  void SetLength(qint64 at, uint64_t length, bool wide) {
    Fill(at, BigEndian(length, wide ? 8 : 4));
  }
  void Fill(qint64 at, const QByteArray& a) { s_->Patch(at, a.constData(), a.size()); }

 private:
  Sink* s_;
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

// One channel of a bitmap (byte 0..3 of each pixel: B, G, R, A) compressed: the row byte
// counts and the rows, appended to what the two buffers hold.
void PackPlane(const Bitmap32& b, int byteIndex, bool wide, QByteArray& counts, QByteArray& rows) {
  const int w = b.Width(), h = b.Height();
  std::vector<uint8_t> row(static_cast<size_t>(std::max(w, 0)));
  for (int y = 0; y < h; ++y) {
    const auto* px = reinterpret_cast<const uint8_t*>(b.ScanLine(y));
    for (int x = 0; x < w; ++x) row[size_t(x)] = px[size_t(x) * 4 + size_t(byteIndex)];
    const qsizetype before = rows.size();
    PackRow(row.data(), row.size(), rows);
    counts.append(BigEndian(uint64_t(rows.size() - before), wide ? 4 : 2));
  }
}

// A layer's channel as the file holds it: the compression field, the row counts, the rows.
QByteArray PackChannel(const Bitmap32& b, int byteIndex, bool wide) {
  QByteArray counts, rows;
  PackPlane(b, byteIndex, wide, counts, rows);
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

}  // namespace

bool FitsPsb(const Bitmap32& layer) {
  return layer.Width() <= kPsbMaxSide && layer.Height() <= kPsbMaxSide;
}

Status LayerTooLargeForPsd() {
  return Fail(ErrorKind::TooLarge, MessageText("ERR_LAYER_TOO_LARGE_PSD"));
}

Status NoMemoryForPsd(const Bitmap32& canvas) {
  return OutOfMemoryFor(MemoryUse::File, canvas.Width(), canvas.Height(),
                        QStringLiteral("Photoshop"));
}

namespace {

// The given layers, already in memory.
class VectorSource : public PsdLayerSource {
 public:
  explicit VectorSource(const std::vector<PsdLayer>& layers) : layers_(layers) {}
  int Count() const override { return int(layers_.size()); }
  PsdLayerInfo Info(int i) const override {
    const PsdLayer& l = layers_[size_t(i)];
    return {l.name, l.left, l.top, l.bitmap.Width(), l.bitmap.Height(), l.visible, l.opacity};
  }
  const Bitmap32* Pixels(int i, Status*) override { return &layers_[size_t(i)].bitmap; }

 private:
  const std::vector<PsdLayer>& layers_;
};

void WriteRecord(Out& o, const PsdLayerInfo& r, int channels, bool psb,
                 std::vector<qint64>& lengthAt) {
  o.U32(uint32_t(r.top)), o.U32(uint32_t(r.left));
  o.U32(uint32_t(r.top + r.height)), o.U32(uint32_t(r.left + r.width));
  o.U16(uint32_t(channels));
  for (int c = 0; c < channels; ++c) {
    o.U16(uint32_t(uint16_t(int16_t(channels == 4 ? c - 1 : c))));
    lengthAt.push_back(o.Size());
    o.Length(0, psb);  // known once the channel is compressed
  }
  o.Ascii("8BIMnorm");
  o.U8(r.opacity);
  o.U8(0);                        // clipping: base
  o.U8(r.visible ? 0x08 : 0x0A);  // bit 1: hidden; bit 3: bit 4 is meaningful
  o.U8(0);
  const qint64 extra = o.Begin(false);
  o.U32(0);  // no layer mask
  o.U32(0);  // no blending ranges
  o.Put(PascalName(r.name));
  // The name again in full Unicode, which current readers prefer.
  o.Ascii("8BIMluni");
  const qint64 uni = o.Begin(false);
  o.U32(uint32_t(r.name.size()));
  for (QChar c : r.name) o.U16(c.unicode());
  o.End(uni, false, 4);
  o.End(extra, false);
}

// Channels in the order of the record: transparency (when the layer has it), then R, G, B.
void WriteChannels(Out& o, const Bitmap32& b, bool transparency, bool psb,
                   const qint64*& lengthAt) {
  const int bytes[] = {3, 2, 1, 0};
  for (int k = transparency ? 0 : 1; k < 4; ++k) {
    const QByteArray packed = PackChannel(b, bytes[k], psb);
    o.Put(packed);
    o.SetLength(*lengthAt++, uint64_t(packed.size()), psb);
  }
}

// The merged picture: R, G, B planes, one table of row lengths for all of them ahead of the rows.
void WriteMerged(Out& o, const Bitmap32& merged, bool psb) {
  o.U16(1);
  const qint64 countsAt = o.Size();
  o.Put(QByteArray(qsizetype(merged.Height()) * 3 * (psb ? 4 : 2), '\0'));
  QByteArray counts;
  for (int c = 0; c < 3; ++c) {
    QByteArray rows;
    PackPlane(merged, 2 - c, psb, counts, rows);
    o.Put(rows);
  }
  o.Fill(countsAt, counts);
}

// One image resource: its signature, id, an empty name, and its data padded to an even length.
void WriteResource(Out& o, uint16_t id, const QByteArray& data) {
  o.Ascii("8BIM");
  o.U16(id);
  o.U16(0);  // empty Pascal name, padded to two bytes
  o.U32(uint32_t(data.size()));
  o.Put(data);
  if (data.size() % 2) o.U8(0);
}

// The resolution in pixels per inch, as 16.16 fixed-point numbers, shown in inches.
QByteArray ResolutionInfo(int dpi) {
  const uint64_t fixed = uint64_t(std::min(dpi, 30000)) << 16;
  QByteArray r;
  for (int axis = 0; axis < 2; ++axis) r += BigEndian(fixed, 4) + BigEndian(1, 2) + BigEndian(1, 2);
  return r;
}

// Image resources: the colour profile (the pixels are sRGB) and, when known, the resolution.
void WriteResources(Out& o, int dpi) {
  const qint64 at = o.Begin(false);
  if (dpi > 0) WriteResource(o, 1005, ResolutionInfo(dpi));
  const QByteArray& icc = imageio::SrgbIccProfile();
  if (!icc.isEmpty()) WriteResource(o, 1039, icc);
  o.End(at, false);
}

Status WriteLayeredPsd(Sink* sink, const Bitmap32& base, PsdLayerSource& layers,
                       const Bitmap32& composite, const QString& baseName, int dpi) {
  if (base.Empty()) return Fail(ErrorKind::Invalid, MessageText("ERR_PICTURE_EMPTY"));
  const Bitmap32& merged = composite.Empty() ? base : composite;
  if (merged.Width() != base.Width() || merged.Height() != base.Height())
    return Fail(ErrorKind::Invalid, QStringLiteral("The merged picture must have the canvas size"));
  const int w = base.Width(), h = base.Height();
  if (w > kPsbMaxSide || h > kPsbMaxSide)
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_TOO_LARGE_FOR_FORMAT").arg(QLatin1String("Photoshop")));
  const bool psb = w > kPsdMaxSide || h > kPsdMaxSide;
  const int n = layers.Count();
  for (int i = 0; i < n; ++i) {
    const PsdLayerInfo info = layers.Info(i);
    if (info.width > kPsbMaxSide || info.height > kPsbMaxSide) return LayerTooLargeForPsd();
  }

  Out o(sink);
  o.Ascii("8BPS");
  o.U16(psb ? 2 : 1);
  o.U32(0), o.U16(0);  // reserved
  o.U16(3);            // channels of the merged picture
  o.U32(uint32_t(h)), o.U32(uint32_t(w));
  o.U16(8), o.U16(3);  // 8 bits, RGB
  o.U32(0);            // colour mode data
  WriteResources(o, dpi);

  const qint64 section = o.Begin(psb);
  const qint64 info = o.Begin(psb);
  o.U16(uint32_t(n + 1));
  std::vector<qint64> lengthAt;
  WriteRecord(o, {baseName, 0, 0, w, h, true, 255}, 3, psb, lengthAt);
  for (int i = 0; i < n; ++i) WriteRecord(o, layers.Info(i), 4, psb, lengthAt);

  // A failed write sticks in the sink and is reported when the file is committed; nothing
  // more is compressed for it.
  if (o.Failed()) return {};
  const qint64* nextLength = lengthAt.data();
  WriteChannels(o, base, false, psb, nextLength);
  for (int i = 0; i < n && !o.Failed(); ++i) {
    Status why;
    const Bitmap32* pixels = layers.Pixels(i, &why);
    if (!pixels) return why.ok() ? NoMemoryForPsd(base) : why;
    const PsdLayerInfo expected = layers.Info(i);
    if (pixels->Width() != expected.width || pixels->Height() != expected.height)
      return Fail(ErrorKind::Invalid, QStringLiteral("A layer changed size while it was written"));
    WriteChannels(o, *pixels, true, psb, nextLength);
  }
  o.End(info, psb, 2);
  o.U32(0);  // global layer mask information
  o.End(section, psb);
  if (!o.Failed()) WriteMerged(o, merged, psb);
  return {};
}

}  // namespace

Status EncodeLayeredPsd(const Bitmap32& base, const std::vector<PsdLayer>& layers,
                        const Bitmap32& composite, QByteArray* out, const QString& baseName,
                        int dpi) {
  if (!out) return Fail(ErrorKind::Invalid, QStringLiteral("No output buffer"));
  out->clear();
  VectorSource source(layers);
  MemorySink sink(out);
  Status written;
  try {
    written = WriteLayeredPsd(&sink, base, source, composite, baseName, dpi);
  } catch (const std::bad_alloc&) {
    written = NoMemoryForPsd(base);
  }
  if (!written.ok()) out->clear();
  return written;
}

Status SaveLayeredPsd(const QString& path, const Bitmap32& base,
                      const std::vector<PsdLayer>& layers, const Bitmap32& composite, int dpi) {
  VectorSource source(layers);
  return SaveLayeredPsd(path, base, source, composite, dpi);
}

Status SaveLayeredPsd(const QString& path, const Bitmap32& base, PsdLayerSource& layers,
                      const Bitmap32& composite, int dpi) {
  AtomicFile file;
  if (Status opened = file.Open(path); !opened.ok()) return opened;
  FileSink sink(&file);
  try {
    if (Status written =
            WriteLayeredPsd(&sink, base, layers, composite, QStringLiteral("Background"), dpi);
        !written.ok())
      return written;
  } catch (const std::bad_alloc&) {
    return NoMemoryForPsd(base);
  }
  return file.Commit();
}

}  // namespace tessello
