// GIF (one frame, a quantized palette) and TIFF (LZW, RGB or RGBA) writers into memory.
#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/imageio/color_quantizer.h"
#include "core/imageio/encoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// giflib's write callback appends to the QByteArray passed to EGifOpen. A failed allocation
// returns 0, so giflib sees a short write and no exception crosses its C code.
int WriteGifBytes(GifFileType* g, const GifByteType* data, int length) {
  auto* out = static_cast<QByteArray*>(g->UserData);
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return 0;
  }
  return length;
}

// Every GIF write failure is reported as an I/O error carrying giflib's text.
Status GifError(int code) {
  const char* text = GifErrorString(code);
  return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_WRITE_FORMAT")
                                      .arg(QLatin1String("GIF"))
                                      .arg(QLatin1String(text ? text : "unknown error")));
}

// An in-memory file for libtiff. out holds the file's bytes, pos is the current offset, and
// message keeps the first error libtiff reports.
struct TiffSink {
  QByteArray* out;
  uint64_t pos;
  char message[512];
};

// Reads only bytes already written. At or past the end it returns 0.
tmsize_t SinkRead(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<TiffSink*>(h);
  const uint64_t size = uint64_t(s->out->size());
  const uint64_t k = s->pos < size ? std::min<uint64_t>(uint64_t(n), size - s->pos) : 0;
  if (k) std::memcpy(buf, s->out->constData() + s->pos, size_t(k));
  s->pos += k;
  return tmsize_t(k);
}

// A write past the end grows out, zero-filled. With size 100, pos 120 and n 8, out becomes 128
// bytes, and bytes 100 to 119 are zero.
tmsize_t SinkWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<TiffSink*>(h);
  try {
    const uint64_t end = s->pos + uint64_t(n);
    if (end > uint64_t(s->out->size())) s->out->resize(qsizetype(end), '\0');
    std::memcpy(s->out->data() + s->pos, buf, size_t(n));
    s->pos = end;
  } catch (...) {
    return 0;
  }
  return n;
}

// Seeking only moves pos, even beyond the end. Any whence other than SEEK_CUR or SEEK_END counts
// from 0.
toff_t SinkSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<TiffSink*>(h);
  const uint64_t base = whence == SEEK_CUR   ? s->pos
                        : whence == SEEK_END ? uint64_t(s->out->size())
                                             : 0;
  s->pos = base + offset;
  return s->pos;
}

int SinkClose(thandle_t) { return 0; }
toff_t SinkSize(thandle_t h) { return toff_t(static_cast<TiffSink*>(h)->out->size()); }
// Mapping reports failure, so libtiff falls back to the read callback.
int SinkMap(thandle_t, void**, toff_t*) { return 0; }
void SinkUnmap(thandle_t, void*, toff_t) {}

int SinkOnError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
  auto* s = static_cast<TiffSink*>(user);
  // Only the first message is kept, since later errors tend to follow from it.
  if (s->message[0] == 0) std::vsnprintf(s->message, sizeof s->message, fmt, ap);
  return 1;
}
int SinkOnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

Status EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out) {
  // GIF stores the screen size in 16-bit fields.
  if (b.Width() > 65535 || b.Height() > 65535)
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_TOO_LARGE_FOR_FORMAT").arg(QLatin1String("GIF")));
  const IndexedPicture q = QuantizeColours(b, alpha, dither);
  // A GIF colour table has a power-of-two size.
  int tableSize = 2;
  while (tableSize < int(q.palette.size())) tableSize *= 2;
  std::vector<GifColorType> colours(size_t(tableSize), GifColorType{0, 0, 0});
  for (size_t i = 0; i < q.palette.size(); ++i)
    colours[i] = GifColorType{RedOf(q.palette[i]), GreenOf(q.palette[i]), BlueOf(q.palette[i])};
  ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
  if (!map) return Fail(ErrorKind::TooLarge, MessageText("ERR_NO_MEMORY_TO_ENCODE"));
  int error = 0;
  GifFileType* g = EGifOpen(out, WriteGifBytes, &error);
  if (!g) {
    GifFreeMapObject(map);
    return GifError(error);
  }
  // Passing true selects GIF89a, which the graphics control extension needs.
  EGifSetGifVersion(g, q.transparentIndex >= 0);
  bool ok = EGifPutScreenDesc(g, b.Width(), b.Height(), 8, 0, map) != GIF_ERROR;
  if (ok && q.transparentIndex >= 0) {
    // The flags byte has bit 0 set, the two delay bytes are zero, and the last byte is the
    // transparent index.
    const GifByteType control[4] = {
        1, 0, 0, GifByteType(q.transparentIndex)};  // flag: transparent colour given
    ok = EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(g, 0, 0, b.Width(), b.Height(), false, nullptr) != GIF_ERROR;
  // q.indices holds Width bytes per row, row after row. The const_cast is needed because
  // EGifPutLine takes a non-const buffer.
  for (int y = 0; ok && y < b.Height(); ++y)
    ok = EGifPutLine(g, const_cast<GifPixelType*>(q.indices.data() + size_t(y) * size_t(b.Width())),
                     b.Width()) != GIF_ERROR;
  // Read before closing, since EGifCloseFile frees g. A write failure is reported in preference to
  // a close failure.
  const int lastError = g->Error;
  int closeError = 0;
  const bool closed = EGifCloseFile(g, &closeError) != GIF_ERROR;
  // The colour map is freed only after the file is closed, so it outlives every write that uses
  // it.
  GifFreeMapObject(map);
  if (!ok) return GifError(lastError);
  if (!closed) return GifError(closeError);
  return {};
}

Status EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out, int dpi, const QByteArray& icc) {
  TiffSink sink{out, 0, {}};
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts)
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_CANNOT_START_WRITER").arg(QLatin1String("TIFF")));
  // Handlers set through the open options send libtiff's messages to this sink rather than to
  // process-wide handlers.
  TIFFOpenOptionsSetErrorHandlerExtR(opts, SinkOnError, &sink);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, SinkOnWarning, &sink);
  TIFF* t = TIFFClientOpenExt("memory", "w", &sink, SinkRead, SinkWrite, SinkSeek, SinkClose,
                              SinkSize, SinkMap, SinkUnmap, opts);
  TIFFOpenOptionsFree(opts);
  auto failure = [&]() {
    return Fail(ErrorKind::IoError,
                MessageText("ERR_CANNOT_WRITE_FORMAT")
                    .arg(QLatin1String("TIFF"))
                    .arg(QString::fromLocal8Bit(sink.message[0] ? sink.message : "unknown error")));
  };
  if (!t) return failure();
  const int channels = alpha ? 4 : 3;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(b.Width()));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(b.Height()));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The horizontal predictor stores differences between neighbouring samples, which usually makes
  // LZW output smaller.
  TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (dpi > 0) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (!icc.isEmpty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
  if (alpha) {
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  // Passing 0 lets libtiff choose a strip height suited to this row size.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  std::vector<uint8_t> row(size_t(b.Width()) * size_t(channels));
  bool ok = true;
  for (int y = 0; ok && y < b.Height(); ++y) {
    const Color32* s = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      uint8_t* p = row.data() + size_t(x) * size_t(channels);
      p[0] = RedOf(s[x]), p[1] = GreenOf(s[x]), p[2] = BlueOf(s[x]);
      if (alpha) p[3] = AlphaOf(s[x]);
    }
    ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
  }
  ok = ok && TIFFWriteDirectory(t);
  TIFFClose(t);
  // A message recorded by the error handler fails the encode even when every call returned
  // success.
  if (!ok || sink.message[0]) return failure();
  return {};
}

}  // namespace tessello::imageio
