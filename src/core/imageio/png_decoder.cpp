// PNG through libpng: every colour type and depth is expanded to 8-bit BGRA. libpng errors come
// back by longjmp to the frames below, which hold only plain data.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/row_sink.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct PngSource {
  Bytes in;
  size_t pos;
  char message[256];
};

void OnPngError(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > s->in.size - s->pos) {
    s->pos = s->in.size;
    png_error(png, "the file ends too early");
  }
  std::memcpy(out, s->in.data + s->pos, length);
  s->pos += length;
}

struct PngJob {
  DecodeOptions options;
  Picture* result;
  Status* status;
  png_uint_32 width, height;
  bool interlaced;
  bool ready;  // header checked, pixels wanted
  DecodeSize size;
};

bool ReadHeader(png_structp png, png_infop info, PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Ancillary chunks (text, profiles) are not worth more than this much memory.
  png_set_chunk_malloc_max(png, 16u << 20);
  // Text says nothing the picture shows: its chunks are passed over unread, so a file packed with
  // compressed text costs no inflating.
  static constexpr png_byte kTextChunks[] = {'t', 'E',  'X', 't', '\0', 'z', 'T', 'X',
                                             't', '\0', 'i', 'T', 'X',  't', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
  png_set_user_limits(png, 0x7fffffffu, 0x7fffffffu);
  png_read_info(png, info);
  int depth, colorType, interlace;
  png_get_IHDR(png, info, &job.width, &job.height, &depth, &colorType, &interlace, nullptr,
               nullptr);
  Picture& r = *job.result;
  r.width = int(job.width);
  r.height = int(job.height);
  r.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  *job.status = CheckDimensions(job.width, job.height);
  if (!job.status->ok() || job.options.headerOnly) return true;
  png_charp iccName = nullptr;
  int compression = 0;
  png_bytep icc = nullptr;
  png_uint_32 iccLength = 0;
  if (png_get_iCCP(png, info, &iccName, &compression, &icc, &iccLength) && icc && iccLength)
    r.color.icc = QByteArray(reinterpret_cast<const char*>(icc), int(iccLength));

  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  if (depth == 16) png_set_scale_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!r.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  job.interlaced = interlace != PNG_INTERLACE_NONE;
  job.size = DecodeSizeFor(job.options, int(job.width), int(job.height));
  if (job.interlaced) job.size = ScatteredRowSink::SizeFor(job.size, r.width, r.height);
  // A reduced interlaced picture takes each pass's rows as they are stored; libpng puts them
  // together only into a whole bitmap.
  if (!job.interlaced || !job.size.reduced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(job.width) * 4) png_error(png, "unexpected row layout");
  job.ready = true;
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// A picture stored in one pass goes row by row into the sink, which may reduce it.
bool ReadRowsInto(png_structp png, png_uint_32 height, RowSink& sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, reinterpret_cast<png_bytep>(sink.Row()), nullptr);
    sink.Commit();
  }
  png_read_end(png, nullptr);
  return true;
}

// An interlaced picture's seven passes, each a small picture of its own, are folded into the
// reduced picture pixel by pixel where each pass puts them.
bool ReadPassesInto(png_structp png, const PngJob& job, ScatteredRowSink& sink) {
  std::vector<Color32> row(job.width);
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < 7; ++pass) {
    const png_uint_32 cols = PNG_PASS_COLS(job.width, pass);
    const png_uint_32 rows = PNG_PASS_ROWS(job.height, pass);
    if (cols == 0 || rows == 0) continue;
    for (png_uint_32 y = 0; y < rows; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
      sink.Add(int(PNG_ROW_FROM_PASS_ROW(y, pass)), row.data(), int(PNG_PASS_START_COL(pass)),
               1 << PNG_PASS_COL_SHIFT(pass), int(cols));
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

Result<Picture> DecodePng(Bytes in, const DecodeOptions& o) {
  // The size is checked from IHDR before libpng reads on, so a huge claim never gets further.
  if (in.size >= 24 && std::memcmp(in.data + 12, "IHDR", 4) == 0) {
    if (Status s = CheckDimensions(Be32(in.data + 16), Be32(in.data + 20)); !s.ok()) return s;
  }
  PngSource src{in, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnPngError, OnPngWarning);
  if (!png)
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("PNG")));
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("PNG")));
  }
  png_set_read_fn(png, &src, ReadFromMemory);

  Picture r;
  Status status;
  PngJob job{o, &r, &status, 0, 0, false, false, {}};
  auto failed = [&]() {
    png_destroy_read_struct(&png, &info, nullptr);
    const bool truncated = src.pos >= in.size;
    return Fail(truncated ? ErrorKind::Truncated : ErrorKind::Corrupt,
                truncated ? MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("PNG"))
                          : MessageText("ERR_CANNOT_READ_FORMAT")
                                .arg(QLatin1String("PNG"), QString::fromUtf8(src.message)));
  };
  if (!ReadHeader(png, info, job)) return failed();
  const DecodeSize& size = job.size;
  const bool scattered = job.interlaced && size.reduced;
  RowSink sink;
  ScatteredRowSink passes;
  if (job.ready && scattered)
    status = passes.Start(int(job.width), int(job.height), size);
  else if (job.ready && !job.interlaced)
    status = sink.Start(r.bitmap, int(job.width), int(job.height), size);
  else if (job.ready)
    status = AllocateBitmap(r.bitmap, int(job.width), int(job.height));
  if (!job.ready || !status.ok()) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (!status.ok()) return status;
    return r;
  }
  if (scattered) {
    if (!ReadPassesInto(png, job, passes)) return failed();
    png_destroy_read_struct(&png, &info, nullptr);
    if (Status s = passes.Finish(r.bitmap); !s.ok()) return s;
    NoteDecodeSize(r, size);
    return r;
  }
  if (!job.interlaced) {
    if (!ReadRowsInto(png, job.height, sink)) return failed();
    png_destroy_read_struct(&png, &info, nullptr);
    NoteDecodeSize(r, size);
    return r;
  }
  std::vector<png_bytep> rows(job.height);
  for (png_uint_32 y = 0; y < job.height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(r.bitmap.ScanLine(int(y)));
  if (!ReadRows(png, info, rows.data())) return failed();
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

}  // namespace tessello::imageio
