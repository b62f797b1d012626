// JPEG and PNG writers. Library errors come back by longjmp into frames with plain data only.
// jpeglib.h uses FILE and size_t without declaring them.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/imageio/encoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct JpegWriteError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegWriteError(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegWriteError*>(c->err);
  c->err->format_message(c, e->message);
  longjmp(e->jump, 1);
}

void OnJpegWriteMessage(j_common_ptr, int) {}

// JFIF keeps the density in 16 bits.
constexpr int kMaxJfifDensity = 65535;

// The compressed bytes gather in a buffer the encoder owns, never in one libjpeg allocates: the
// library's memory destination frees and replaces its buffer as it grows, so a caller holding
// the first pointer after a failure mid-stream would free it a second time.
struct JpegBytes {
  jpeg_destination_mgr mgr;
  QByteArray* out;
  JOCTET chunk[16384];
};

void StartJpegBytes(j_compress_ptr c) {
  auto* d = reinterpret_cast<JpegBytes*>(c->dest);
  d->mgr.next_output_byte = d->chunk;
  d->mgr.free_in_buffer = sizeof d->chunk;
}

// Appends a filled chunk; running out of memory leaves through libjpeg's error exit, once the
// exception is behind us.
bool AppendJpegChunk(JpegBytes* d, size_t n) {
  try {
    d->out->append(reinterpret_cast<const char*>(d->chunk), qsizetype(n));
    return true;
  } catch (...) {
    return false;
  }
}

boolean EmptyJpegBytes(j_compress_ptr c) {
  auto* d = reinterpret_cast<JpegBytes*>(c->dest);
  if (!AppendJpegChunk(d, sizeof d->chunk)) ERREXIT(c, JERR_OUT_OF_MEMORY);
  StartJpegBytes(c);
  return TRUE;
}

void EndJpegBytes(j_compress_ptr c) {
  auto* d = reinterpret_cast<JpegBytes*>(c->dest);
  if (!AppendJpegChunk(d, sizeof d->chunk - d->mgr.free_in_buffer)) ERREXIT(c, JERR_OUT_OF_MEMORY);
}

// Each step runs in a frame of its own with plain data only, as libjpeg leaves by longjmp.
bool StartJpeg(jpeg_compress_struct& c, JpegWriteError& err, int width, int height, int quality,
               bool fullChroma, int dpi, const JOCTET* icc, unsigned int iccSize, JpegBytes* dest) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&c);
  dest->mgr.init_destination = StartJpegBytes;
  dest->mgr.empty_output_buffer = EmptyJpegBytes;
  dest->mgr.term_destination = EndJpegBytes;
  c.dest = &dest->mgr;
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;  // Bitmap32's bytes; the alpha byte is ignored
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // Standard Huffman tables, one pass: optimised tables make a collage's file about 3 % smaller
  // but cost three times the encoding time, and they keep every coefficient of the picture
  // until its last row is in, so the entropy coding could not overlap a build at all.
  c.optimize_coding = FALSE;
  if (dpi > 0) {
    c.density_unit = 1;  // dots per inch
    c.X_density = c.Y_density = UINT16(std::min(dpi, kMaxJfifDensity));
  }
  if (fullChroma) {
    c.comp_info[0].h_samp_factor = 1;
    c.comp_info[0].v_samp_factor = 1;
  }
  jpeg_start_compress(&c, TRUE);
  if (iccSize > 0) jpeg_write_icc_profile(&c, icc, iccSize);
  return true;
}

bool WriteJpegRows(jpeg_compress_struct& c, JpegWriteError& err, const Bitmap32& b, int from,
                   int to) {
  if (setjmp(err.jump)) return false;
  for (int y = from; y < to && c.next_scanline < c.image_height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(b.ScanLine(y)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  return true;
}

bool FinishJpeg(jpeg_compress_struct& c, JpegWriteError& err) {
  if (setjmp(err.jump)) return false;
  jpeg_finish_compress(&c);
  return true;
}

struct PngSink {
  QByteArray* out;
  char message[256];
};

void OnPngWriteError(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}
void OnPngWriteWarning(png_structp, png_const_charp) {}

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<PngSink*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    s->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
  } catch (...) {
    appended = false;
  }
  // libpng leaves by longjmp, which must not cross the handler of an exception.
  if (!appended) png_error(png, "out of memory");
}
void FlushSink(png_structp) {}

bool StartPng(png_structp png, png_infop info, int width, int height, bool alpha, int dpi,
              png_const_bytep icc, png_uint_32 iccSize) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0)
    png_set_pHYs(png, info, png_uint_32(std::lround(dpi / 0.0254)),
                 png_uint_32(std::lround(dpi / 0.0254)), PNG_RESOLUTION_METER);
  if (iccSize > 0) png_set_iCCP(png, info, "sRGB", PNG_COMPRESSION_TYPE_BASE, icc, iccSize);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte
  return true;
}

bool WritePngRows(png_structp png, const Bitmap32& b, int from, int to) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = from; y < to; ++y)
    png_write_row(png, const_cast<png_bytep>(reinterpret_cast<const png_byte*>(b.ScanLine(y))));
  return true;
}

bool FinishPng(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

void RowsMissing(char* message, size_t size, int rows, int height) {
  std::snprintf(message, size, "the picture ended after %d of its %d rows", rows, height);
}

class JpegRowEncoder : public RowEncoder {
 public:
  JpegRowEncoder(int width, int height, int quality, bool fullChroma, int dpi,
                 const QByteArray& icc)
      : height_(height) {
    c_.err = jpeg_std_error(&err_.mgr);
    err_.mgr.error_exit = OnJpegWriteError;
    err_.mgr.emit_message = OnJpegWriteMessage;
    dest_.out = &bytes_;
    ok_ = StartJpeg(c_, err_, width, height, std::clamp(quality, 1, 100), fullChroma, dpi,
                    reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()), &dest_);
  }
  // The one release of libjpeg's state, whichever way the encode ended; the bytes are ours.
  ~JpegRowEncoder() override { jpeg_destroy_compress(&c_); }
  Status Rows(const Bitmap32& b, int from, int to) override {
    if (ok_) ok_ = WriteJpegRows(c_, err_, b, from, to);
    return Failure();
  }
  Status Finish(QByteArray* out) override {
    if (ok_ && int(c_.next_scanline) < height_) {
      RowsMissing(err_.message, sizeof err_.message, int(c_.next_scanline), height_);
      ok_ = false;
    }
    if (ok_) ok_ = FinishJpeg(c_, err_);
    if (ok_) out->append(bytes_);
    return Failure();
  }

 private:
  Status Failure() const {
    if (ok_) return {};
    return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_WRITE_FORMAT")
                                        .arg(QLatin1String("JPEG"))
                                        .arg(QString::fromLocal8Bit(err_.message)));
  }
  jpeg_compress_struct c_{};
  JpegWriteError err_{};
  QByteArray bytes_;
  JpegBytes dest_{};
  int height_;
  bool ok_ = false;
};

class PngRowEncoder : public RowEncoder {
 public:
  PngRowEncoder(int width, int height, bool alpha, int dpi, const QByteArray& icc)
      : height_(height) {
    png_ =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink_, OnPngWriteError, OnPngWriteWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
      std::snprintf(sink_.message, sizeof sink_.message, "cannot start the writer");
      return;
    }
    png_set_write_fn(png_, &sink_, WriteToSink, FlushSink);
    ok_ = StartPng(png_, info_, width, height, alpha, dpi,
                   reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
  }
  ~PngRowEncoder() override { png_destroy_write_struct(&png_, &info_); }
  Status Rows(const Bitmap32& b, int from, int to) override {
    to = std::min(to, height_ - written_ + from);
    if (ok_ && to > from) ok_ = WritePngRows(png_, b, from, to);
    if (ok_) written_ += std::max(0, to - from);
    return Failure();
  }
  Status Finish(QByteArray* out) override {
    if (ok_ && written_ < height_) {
      RowsMissing(sink_.message, sizeof sink_.message, written_, height_);
      ok_ = false;
    }
    if (ok_) ok_ = FinishPng(png_, info_);
    if (ok_) out->append(bytes_);
    return Failure();
  }

 private:
  Status Failure() const {
    if (ok_) return {};
    return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_WRITE_FORMAT")
                                        .arg(QLatin1String("PNG"))
                                        .arg(QString::fromUtf8(sink_.message)));
  }
  QByteArray bytes_;
  PngSink sink_{&bytes_, {}};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int height_, written_ = 0;
  bool ok_ = false;
};

// A whole picture through a row encoder.
Status EncodeWhole(RowEncoder& encoder, const Bitmap32& b, QByteArray* out) {
  if (Status s = encoder.Rows(b, 0, b.Height()); !s.ok()) return s;
  return encoder.Finish(out);
}

}  // namespace

std::unique_ptr<RowEncoder> StartJpegRows(int width, int height, int quality, bool fullChroma,
                                          int dpi, const QByteArray& icc) {
  return std::make_unique<JpegRowEncoder>(width, height, quality, fullChroma, dpi, icc);
}

std::unique_ptr<RowEncoder> StartPngRows(int width, int height, bool alpha, int dpi,
                                         const QByteArray& icc) {
  return std::make_unique<PngRowEncoder>(width, height, alpha, dpi, icc);
}

Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma, int dpi,
                  const QByteArray& icc) {
  JpegRowEncoder encoder(b.Width(), b.Height(), quality, fullChroma, dpi, icc);
  return EncodeWhole(encoder, b, out);
}

Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out, int dpi, const QByteArray& icc) {
  PngRowEncoder encoder(b.Width(), b.Height(), alpha, dpi, icc);
  return EncodeWhole(encoder, b, out);
}

}  // namespace tessello::imageio
