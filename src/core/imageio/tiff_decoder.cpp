// TIFF through libtiff's RGBA interface, reading the first page from memory or a file. Errors reach
// us through a per-file handler, so nothing is printed and nothing global is changed.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct TiffSource {
  ByteSource& in;
  uint64_t pos;
  bool ranOut;
  char message[512];
};

tmsize_t TiffRead(thandle_t h, void* out, tmsize_t size) {
  auto* s = static_cast<TiffSource*>(h);
  if (size <= 0) return 0;
  const uint64_t left = s->pos < s->in.Size() ? s->in.Size() - s->pos : 0;
  const uint64_t n = std::min<uint64_t>(uint64_t(size), left);
  // libtiff asks for a strip or a tile at a time, so a large read is copied in pieces and the
  // source's window stays small.
  constexpr uint64_t kPiece = uint64_t(1) << 20;
  for (uint64_t done = 0; done < n;) {
    const size_t piece = size_t(std::min(kPiece, n - done));
    const uint8_t* p = s->in.At(s->pos + done, piece);
    if (!p) {
      s->ranOut = true;
      s->pos += done;
      return tmsize_t(done);
    }
    std::memcpy(static_cast<uint8_t*>(out) + done, p, piece);
    done += piece;
  }
  s->pos += n;
  if (n < uint64_t(size)) s->ranOut = true;
  return tmsize_t(n);
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->in.Size() : 0;
  const uint64_t target = base + offset;
  if (target < base) return toff_t(-1);  // wrapped: a negative move past the start
  s->pos = target;
  return s->pos;
}

int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->in.Size(); }
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

int TiffOnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* s = static_cast<TiffSource*>(user);
  if (s->message[0] == 0) std::vsnprintf(s->message, sizeof s->message, fmt, ap);
  return 1;
}

int TiffOnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

Status TiffFailure(const TiffSource& s, const char* fallback) {
  if (s.ranOut)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("TIFF")));
  return Fail(ErrorKind::Corrupt,
              MessageText("ERR_CANNOT_READ_FORMAT")
                  .arg(QLatin1String("TIFF"))
                  .arg(QString::fromLocal8Bit(s.message[0] ? s.message : fallback)));
}

}  // namespace

Result<Picture> DecodeTiff(ByteSource& in, const DecodeOptions& o) {
  TiffSource src{in, 0, false, {}};
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts)
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("TIFF")));
  TIFFOpenOptionsSetErrorHandlerExtR(opts, TiffOnError, &src);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, TiffOnWarning, &src);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxPicturePixels) * 4);
  // "m": no memory mapping, so every read comes through TiffRead and a short file is noticed.
  TIFF* t = TIFFClientOpenExt("memory", "rm", &src, TiffRead, TiffWrite, TiffSeek, TiffClose,
                              TiffSize, TiffMap, TiffUnmap, opts);
  TIFFOpenOptionsFree(opts);
  if (!t) return TiffFailure(src, "not a TIFF file");

  Picture r;
  uint32_t w = 0, h = 0;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);
  if (orientation < 1 || orientation > 8 || !o.applyOrientation) orientation = 1;
  const bool quarterTurn = orientation >= 5;
  r.width = int(std::min<uint32_t>(quarterTurn ? h : w, INT32_MAX));
  r.height = int(std::min<uint32_t>(quarterTurn ? w : h, INT32_MAX));
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  r.hasAlpha = extraCount > 0;
  char why[1024] = {};
  if (Status s = CheckDimensions(w, h); !s.ok() || o.headerOnly) {
    TIFFClose(t);
    if (!s.ok()) return s;
    return r;
  }
  if (!TIFFRGBAImageOK(t, why)) {
    TIFFClose(t);
    return Fail(ErrorKind::Unsupported, MessageText("ERR_UNSUPPORTED_VARIANT")
                                            .arg(QLatin1String("TIFF"))
                                            .arg(QString::fromLocal8Bit(why)));
  }
  const DecodeSize size = DecodeSizeFor(o, int(w), int(h), quarterTurn);
  RowSink sink;
  if (Status s = sink.Start(r.bitmap, int(w), int(h), size); !s.ok()) {
    TIFFClose(t);
    return s;
  }
  NoteDecodeSize(r, size);
  uint32_t iccLength = 0;
  void* icc = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &icc) && icc && iccLength > 0 &&
      iccLength <= uint32_t(INT32_MAX))
    r.color.icc = QByteArray(static_cast<const char*>(icc), int(iccLength));
  // Plain 8-bit RGB(A) and grey strips are read row by row: faster, and unassociated alpha stays
  // exact instead of going through premultiplied colour.
  uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0,
           sampleFormat = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  const bool unassociated = extraCount == 1 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA;
  const int colours = photometric == PHOTOMETRIC_RGB          ? 3
                      : photometric == PHOTOMETRIC_MINISBLACK ? 1
                                                              : 0;
  if (!TIFFIsTiled(t) && bits == 8 && planar == PLANARCONFIG_CONTIG &&
      sampleFormat == SAMPLEFORMAT_UINT && colours &&
      (samples == colours || (samples == colours + 1 && unassociated)) &&
      TIFFScanlineSize64(t) >= uint64_t(w) * samples) {
    std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize64(t)));
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) {
        TIFFClose(t);
        return TiffFailure(src, "the pixels cannot be read");
      }
      Color32* out = sink.Row();
      const uint8_t* p = line.data();
      for (uint32_t x = 0; x < w; ++x, p += samples) {
        const uint8_t a = samples > colours ? p[colours] : 255;
        out[x] = colours == 3 ? Argb(a, p[0], p[1], p[2]) : Argb(a, p[0], p[0], p[0]);
      }
      sink.Commit();
    }
    TIFFClose(t);
    r.hasAlpha = samples > colours;
    ApplyOrientation(r.bitmap, orientation);
    return r;
  }

  // The stored order is read as it is; the orientation is applied afterwards like EXIF's. The
  // rows come a strip or a tile high at a time, so a large picture never lies whole in memory.
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  uint32_t chunkRows = 0;
  if (TIFFIsTiled(t))
    TIFFGetField(t, TIFFTAG_TILELENGTH, &chunkRows);
  else
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &chunkRows);
  constexpr uint64_t kBandPixels = uint64_t(1) << 24;
  const uint32_t band = uint32_t(std::clamp<uint64_t>(
      std::min<uint64_t>(chunkRows ? chunkRows : h, std::max<uint64_t>(1, kBandPixels / w)), 1, h));
  std::vector<uint32_t> raster;
  TIFFRGBAImage img;
  try {
    raster.resize(size_t(w) * band);
  } catch (const std::bad_alloc&) {
    TIFFClose(t);
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_NO_MEMORY_FOR_ROWS").arg(QLatin1String("TIFF")));
  }
  if (!TIFFRGBAImageBegin(&img, t, 1, why)) {
    TIFFClose(t);
    return Fail(ErrorKind::Unsupported, MessageText("ERR_UNSUPPORTED_VARIANT")
                                            .arg(QLatin1String("TIFF"))
                                            .arg(QString::fromLocal8Bit(why)));
  }
  img.req_orientation = ORIENTATION_TOPLEFT;
  // Strips of other layouts are read row by row too, and turned into colour by libtiff's own
  // converter: asked for a band of rows, libtiff would decode its strip from the start each
  // time, and hold the whole strip, which may be the whole picture. Subsampled YCbCr comes in
  // blocks of rows, so it keeps libtiff's reading.
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  const bool byRows = !TIFFIsTiled(t) && planar == PLANARCONFIG_CONTIG && img.put.contig &&
                      photometric != PHOTOMETRIC_YCBCR && compression != COMPRESSION_OJPEG &&
                      compression != COMPRESSION_JPEG;
  std::vector<uint8_t> stored;
  const uint64_t scanline = TIFFScanlineSize64(t);
  if (byRows) {
    try {
      stored.resize(size_t(scanline) * band);
    } catch (const std::bad_alloc&) {
      TIFFRGBAImageEnd(&img);
      TIFFClose(t);
      return Fail(ErrorKind::TooLarge,
                  MessageText("ERR_NO_MEMORY_FOR_ROWS").arg(QLatin1String("TIFF")));
    }
  }
  bool anyAlpha = false;
  for (uint32_t y = 0; y < h; y += band) {
    const uint32_t rowsHere = std::min(band, h - y);
    bool read = true;
    if (byRows) {
      for (uint32_t k = 0; k < rowsHere && read; ++k)
        read = TIFFReadScanline(t, stored.data() + size_t(scanline) * k, y + k, 0) >= 0;
      if (read) img.put.contig(&img, raster.data(), 0, 0, w, rowsHere, 0, 0, stored.data());
    } else {
      img.row_offset = int(y);
      img.col_offset = 0;
      read = TIFFRGBAImageGet(&img, raster.data(), w, rowsHere);
    }
    if (!read) {
      TIFFRGBAImageEnd(&img);
      TIFFClose(t);
      return TiffFailure(src, "the pixels cannot be read");
    }
    // libtiff gives R in the low byte and premultiplied colour; we keep ARGB, not premultiplied.
    for (uint32_t k = 0; k < rowsHere; ++k) {
      const uint32_t* in = raster.data() + size_t(k) * w;
      Color32* out = sink.Row();
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t p = in[x];
        const uint32_t a = TIFFGetA(p);
        uint32_t red = TIFFGetR(p), green = TIFFGetG(p), blue = TIFFGetB(p);
        if (a < 255) {
          anyAlpha = true;
          if (a == 0) {
            red = green = blue = 0;
          } else {
            red = std::min<uint32_t>(255, (red * 255 + a / 2) / a);
            green = std::min<uint32_t>(255, (green * 255 + a / 2) / a);
            blue = std::min<uint32_t>(255, (blue * 255 + a / 2) / a);
          }
        }
        out[x] = Argb(uint8_t(a), uint8_t(red), uint8_t(green), uint8_t(blue));
      }
      sink.Commit();
    }
  }
  TIFFRGBAImageEnd(&img);
  TIFFClose(t);
  r.hasAlpha = r.hasAlpha && anyAlpha;
  ApplyOrientation(r.bitmap, orientation);
  return r;
}

}  // namespace tessello::imageio
