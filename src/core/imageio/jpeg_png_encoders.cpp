// JPEG and PNG writers. Library errors come back by longjmp into frames with plain data only.
// jpeglib.h uses FILE and size_t without declaring them.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/imageio/encoders.h"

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

bool CompressJpeg(jpeg_compress_struct& c, JpegWriteError& err, const Bitmap32& b, int quality,
                  bool fullChroma, int dpi, unsigned char** buffer, unsigned long* size) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, buffer, size);
  c.image_width = JDIMENSION(b.Width());
  c.image_height = JDIMENSION(b.Height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;  // Bitmap32's bytes; the alpha byte is ignored
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  if (dpi > 0) {
    c.density_unit = 1;  // dots per inch
    c.X_density = c.Y_density = UINT16(std::min(dpi, kMaxJfifDensity));
  }
  if (fullChroma) {
    c.comp_info[0].h_samp_factor = 1;
    c.comp_info[0].v_samp_factor = 1;
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(b.ScanLine(int(c.next_scanline))));
    jpeg_write_scanlines(&c, &row, 1);
  }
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
  try {
    s->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
  } catch (...) {
    png_error(png, "out of memory");
  }
}
void FlushSink(png_structp) {}

bool CompressPng(png_structp png, png_infop info, const Bitmap32& b, bool alpha, int dpi,
                 png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0)
    png_set_pHYs(png, info, png_uint_32(std::lround(dpi / 0.0254)),
                 png_uint_32(std::lround(dpi / 0.0254)), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma, int dpi) {
  jpeg_compress_struct c{};
  JpegWriteError err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegWriteError;
  err.mgr.emit_message = OnJpegWriteMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok =
      CompressJpeg(c, err, b, std::clamp(quality, 1, 100), fullChroma, dpi, &buffer, &size);
  jpeg_destroy_compress(&c);
  if (ok) out->append(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  if (!ok)
    return Fail(
        ErrorKind::IoError,
        QStringLiteral("Cannot write the JPEG file: %1").arg(QString::fromLocal8Bit(err.message)));
  return {};
}

Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out, int dpi) {
  PngSink sink{out, {}};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngWriteError, OnPngWriteWarning);
  if (!png) return Fail(ErrorKind::TooLarge, QStringLiteral("Cannot start the PNG writer"));
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Fail(ErrorKind::TooLarge, QStringLiteral("Cannot start the PNG writer"));
  }
  png_set_write_fn(png, &sink, WriteToSink, FlushSink);
  std::vector<png_bytep> rows(size_t(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    rows[size_t(y)] = const_cast<png_bytep>(reinterpret_cast<const png_byte*>(b.ScanLine(y)));
  const bool ok = CompressPng(png, info, b, alpha, dpi, rows.data());
  png_destroy_write_struct(&png, &info);
  if (!ok)
    return Fail(
        ErrorKind::IoError,
        QStringLiteral("Cannot write the PNG file: %1").arg(QString::fromUtf8(sink.message)));
  return {};
}

}  // namespace tessello::imageio
