// JPEG through libjpeg-turbo. Errors leave libjpeg by longjmp back to ReadJpeg, whose frame holds
// only plain data; C++ objects live in the caller.
// jpeglib.h uses FILE and size_t without declaring them.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>
// The colour step's method, which colour photos with a matrix profile replace, is in the library's
// internal header: only for the release the configure step checked (cmake/jpeg_colour_fold.cmake).
#ifdef TESSELLO_JPEG_FOLD_VERSION
#include <jpegint.h>
#if LIBJPEG_TURBO_VERSION_NUMBER != TESSELLO_JPEG_FOLD_VERSION
#error "libjpeg-turbo is not the release the build was configured with: run cmake again"
#endif
#endif

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/imageio/color_profile.h"
#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// A progressive file can hold any number of scans, each a full pass over the coefficients; real
// encoders use about ten. Far more is a hostile file that would keep us busy for minutes.
constexpr int kMaxScans = 500;

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool sawEof;
};

struct JpegProgress {
  jpeg_progress_mgr mgr;
  JpegError* error;
};

void OnError(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  c->err->format_message(c, e->message);
  longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr c, int level) {
  if (level >= 0) return;  // trace messages
  auto* e = reinterpret_cast<JpegError*>(c->err);
  if (c->err->msg_code == JWRN_JPEG_EOF) e->sawEof = true;
  c->err->num_warnings++;
}

void OnProgress(j_common_ptr c) {
  auto* p = reinterpret_cast<JpegProgress*>(c->progress);
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kMaxScans) {
    std::snprintf(p->error->message, sizeof p->error->message,
                  "Too many scans in a progressive JPEG");
    longjmp(p->error->jump, 1);
  }
}

// Smallest n/8 at which both output sides are at least the hint.
// With a cover size (as stored, before any quarter turn), the smallest n/8 whose output covers it.
void ChooseScale(jpeg_decompress_struct& d, int hint, int coverW = 0, int coverH = 0) {
  d.scale_denom = 8;
  d.scale_num = 8;
  const bool cover = coverW > 0 && coverH > 0;
  if (!cover && hint <= 0) return;
  const unsigned needW = unsigned(cover ? coverW : hint), needH = unsigned(cover ? coverH : hint);
  for (unsigned n = 1; n <= 8; ++n) {
    d.scale_num = n;
    jpeg_calc_output_dimensions(&d);
    if (d.output_width >= needW && d.output_height >= needH) return;
  }
  d.scale_num = 8;
}

struct JpegJob {
  Bytes in;
  DecodeOptions options;
  // Filled in stages by ReadJpeg.
  Picture* result;
  Status* status;
  int orientation;
  bool cmyk;
  bool adobeInverted;
  unsigned char* rowBuffer;  // CMYK rows before conversion
  JOCTET* icc;               // the profile from the APP2 chunks, malloc'ed by libjpeg
  unsigned int iccLength;
  const RowConversion* colour;       // to sRGB as the rows arrive, when it can run by rows
  const CmykConversion* cmykColour;  // CMYK rows through their embedded profile, when usable
  int convertedRows = 0;             // rows already through `colour`
  bool folded = false;               // `colour` runs as libjpeg's colour step
  // Where it holds rows back (HoldsRowsForBursts): room for a burst of Y, Cb and Cr samples
  // (kRowsPerConversion of each, in that order), and how many rows it holds, the next to be
  // converted being convertedRows.
  unsigned char* yccRows = nullptr;
  int heldRows = 0;
};

// Decoded rows go to sRGB a burst at a time, while the last of them are still in the cache: the
// wide conversion kernel's first 512-bit multiplies after a stretch of DCT work stall the core for
// microseconds, which converting as the rows come pays once for every group of rows libjpeg
// decodes (see HoldsRowsForBursts).
constexpr int kRowsPerConversion = 32;

// Whether the folded conversion holds the samples back for bursts rather than converting each row
// as libjpeg hands it over. A reduced decode does a long stretch of DCT work for every few rows.
// At full size libjpeg decodes eight rows at a time where the chroma keeps its height (4:4:4,
// 4:2:2, as many cameras write) and sixteen where it is halved (4:2:0, as phones write): converting
// as the rows come cost 0.61 ns a pixel of a 4032 x 3024 photo at 4:2:2 against 0.50 in bursts,
// while at 4:2:0 copying the samples costs about what the bursts save (0.44 against 0.48).
bool HoldsRowsForBursts(const jpeg_decompress_struct& d) {
  return d.output_width < d.image_width || d.max_v_samp_factor == 1;
}

unsigned char* HeldSamples(const JpegJob& job, int component, int row) {
  const size_t width = size_t(job.result->bitmap.Width());
  return job.yccRows + (size_t(component) * kRowsPerConversion + size_t(row)) * width;
}

void ConvertHeldRows(JpegJob& job) {
  Bitmap32& b = job.result->bitmap;
  for (int i = 0; i < job.heldRows; ++i)
    job.colour->ApplyJpegYcc(HeldSamples(job, 0, i), HeldSamples(job, 1, i), HeldSamples(job, 2, i),
                             b.ScanLine(job.convertedRows + i), b.Width());
  job.convertedRows += job.heldRows;
  job.heldRows = 0;
}

#ifdef TESSELLO_JPEG_FOLD_VERSION

// libjpeg's colour step for a YCbCr photo whose profile the wide kernel converts: its RGB
// arithmetic and the conversion to sRGB in one pass over the upsampled rows, which go straight to
// the bitmap or, where HoldsRowsForBursts, are held and converted a burst at a time.
void ConvertYccRows(j_decompress_ptr d, JSAMPIMAGE in, JDIMENSION inRow, JSAMPARRAY out, int rows) {
  auto* job = static_cast<JpegJob*>(d->client_data);
  if (!job->yccRows) {
    for (int i = 0; i < rows; ++i, ++inRow)
      job->colour->ApplyJpegYcc(in[0][inRow], in[1][inRow], in[2][inRow],
                                reinterpret_cast<Color32*>(out[i]), int(d->output_width));
    return;
  }
  for (int i = 0; i < rows; ++i, ++inRow) {
    for (int c = 0; c < 3; ++c)
      std::memcpy(HeldSamples(*job, c, job->heldRows), in[c][inRow], d->output_width);
    if (++job->heldRows == kRowsPerConversion) ConvertHeldRows(*job);
  }
}

// Takes over libjpeg's colour step where that pays; false leaves it, and the rows are converted
// after it. Plain upsampling of halved chroma has no separate colour step to take over (libjpeg
// merges the two), and other colour spaces keep libjpeg's own.
bool FoldColourStep(JpegJob& job, jpeg_decompress_struct& d) {
  if (!job.colour->TakesJpegYcc() || d.jpeg_color_space != JCS_YCbCr || d.num_components != 3 ||
      d.out_color_space != JCS_EXT_BGRA || !d.cconvert)
    return false;
  d.client_data = &job;
  d.cconvert->color_convert = ConvertYccRows;
  return true;
}

#else

bool FoldColourStep(JpegJob&, jpeg_decompress_struct&) { return false; }

#endif

void ConvertDecodedRows(JpegJob& job, int decoded, int height) {
  if (decoded - job.convertedRows < kRowsPerConversion && decoded < height) return;
  Bitmap32& b = job.result->bitmap;
  for (; job.convertedRows < decoded; ++job.convertedRows)
    job.colour->Apply(b.ScanLine(job.convertedRows), b.Width());
}

// Converts CMYK scanlines to BGRA. Adobe applications store the inks inverted (0 = full ink).
void CmykRowToArgb(const unsigned char* src, Color32* dst, int width, bool inverted) {
  for (int x = 0; x < width; ++x, src += 4) {
    int c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Now each value is the amount of paper left: 255 = no ink.
    const int r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    dst[x] = Argb(255, uint8_t(r), uint8_t(g), uint8_t(b));
  }
}

// Records the size check in the job; true when the picture may be decoded.
bool AcceptSize(JpegJob& job, int64_t width, int64_t height) {
  *job.status = CheckDimensions(width, height);
  return job.status->ok();
}

// Returns false on a libjpeg error, with the text in err.message. No C++ objects in this frame.
bool ReadJpeg(JpegJob& job, jpeg_decompress_struct& d, JpegError& err, JpegProgress& progress) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&d);
  progress.mgr.progress_monitor = OnProgress;
  progress.error = &err;
  d.progress = &progress.mgr;
  jpeg_mem_src(&d, job.in.data, static_cast<unsigned long>(job.in.size));
  jpeg_save_markers(&d, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&d, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&d, TRUE);
  // Chunks missing or out of order leave no profile, and the picture is taken as sRGB.
  if (!jpeg_read_icc_profile(&d, &job.icc, &job.iccLength)) job.icc = nullptr;

  job.orientation = 1;
  for (jpeg_saved_marker_ptr m = d.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
        std::memcmp(m->data, "Exif\0\0", 6) == 0) {
      job.orientation = ExifOrientation(m->data + 6, m->data_length - 6);
      break;
    }
  }
  Picture& r = *job.result;
  const bool quarterTurn = job.options.applyOrientation && job.orientation >= 5;
  r.width = int(quarterTurn ? d.image_height : d.image_width);
  r.height = int(quarterTurn ? d.image_width : d.image_height);
  if (!AcceptSize(job, d.image_width, d.image_height)) return true;
  if (job.options.headerOnly) return true;

  job.cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
  job.adobeInverted = d.saw_Adobe_marker;
  d.out_color_space = job.cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  if (quarterTurn)
    ChooseScale(d, job.options.sizeHint, job.options.coverHeight, job.options.coverWidth);
  else
    ChooseScale(d, job.options.sizeHint, job.options.coverWidth, job.options.coverHeight);
  // A photo decoded for a cell is reduced again when drawn, which hides the difference between
  // smooth and plain chroma upsampling; the plain one is markedly faster.
  if (job.options.coverWidth > 0 && job.options.coverHeight > 0) d.do_fancy_upsampling = FALSE;
  jpeg_calc_output_dimensions(&d);
  if (!AcceptSize(job, d.output_width, d.output_height)) return true;
  // Pixel buffer allocation is the caller's; here only its size is announced.
  return true;
}

bool ReadJpegPixels(JpegJob& job, jpeg_decompress_struct& d, JpegError& err) {
  if (setjmp(err.jump)) return false;
  Bitmap32& b = job.result->bitmap;
  jpeg_start_decompress(&d);
  job.folded = job.colour && FoldColourStep(job, d);
  while (d.output_scanline < d.output_height) {
    const int y = int(d.output_scanline);
    if (job.cmyk) {
      JSAMPROW row = job.rowBuffer;
      jpeg_read_scanlines(&d, &row, 1);
      if (job.cmykColour)
        job.cmykColour->Apply(job.rowBuffer, b.ScanLine(y), b.Width(), job.adobeInverted);
      else
        CmykRowToArgb(job.rowBuffer, b.ScanLine(y), b.Width(), job.adobeInverted);
    } else {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(b.ScanLine(y));
      jpeg_read_scanlines(&d, &row, 1);
      if (job.colour && !job.folded)
        ConvertDecodedRows(job, int(d.output_scanline), int(d.output_height));
    }
  }
  if (job.folded) ConvertHeldRows(job);
  jpeg_finish_decompress(&d);
  return true;
}

}  // namespace

bool JpegColourStepFolds() {
#ifdef TESSELLO_JPEG_FOLD_VERSION
  return true;
#else
  return false;
#endif
}

Result<Picture> DecodeJpeg(Bytes in, const DecodeOptions& o) {
  Picture r;
  Status status;
  jpeg_decompress_struct d;
  JpegError err;
  JpegProgress progress;
  std::memset(&d, 0, sizeof d);
  std::memset(&err, 0, sizeof err);
  std::memset(&progress, 0, sizeof progress);
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  JpegJob job{in, o, &r, &status, 1, false, false, nullptr, nullptr, 0, nullptr, nullptr};
  // libjpeg's copy of the profile, freed on every way out.
  std::unique_ptr<JOCTET, decltype(&std::free)> icc(nullptr, &std::free);

  auto failWithLibraryText = [&]() {
    jpeg_destroy_decompress(&d);
    return Fail(ErrorKind::Corrupt, MessageText("ERR_CANNOT_READ_FORMAT")
                                        .arg(QLatin1String("JPEG"))
                                        .arg(QString::fromLocal8Bit(err.message)));
  };
  const bool headerRead = ReadJpeg(job, d, err, progress);
  icc.reset(job.icc);
  if (!headerRead) return failWithLibraryText();
  if (icc) r.color.icc = QByteArray(reinterpret_cast<const char*>(icc.get()), int(job.iccLength));
  if (status.ok() && !o.headerOnly)
    status = AllocateBitmapForOverwrite(r.bitmap, int(d.output_width), int(d.output_height));
  if (!status.ok() || o.headerOnly) {
    jpeg_destroy_decompress(&d);
    if (!status.ok()) return status;
    return r;
  }
  std::vector<unsigned char> cmykRow;
  if (job.cmyk) {
    cmykRow.resize(size_t(d.output_width) * 4);
    job.rowBuffer = cmykRow.data();
  }
  const RowConversion colour(o.convertToSrgb && !job.cmyk ? r.color : EmbeddedColor{});
  if (colour.Active()) job.colour = &colour;
  // Room for the samples held back for a burst (see HoldsRowsForBursts).
  std::vector<unsigned char> yccRows;
  if (job.colour && JpegColourStepFolds() && colour.TakesJpegYcc() && HoldsRowsForBursts(d)) {
    yccRows.resize(size_t(d.output_width) * 3 * kRowsPerConversion);
    job.yccRows = yccRows.data();
  }
  // Without a usable CMYK profile the inks are turned into RGB by plain arithmetic, and the
  // result is taken as sRGB.
  const CmykConversion cmykColour(o.convertToSrgb && job.cmyk ? r.color : EmbeddedColor{});
  if (cmykColour.Active()) job.cmykColour = &cmykColour;
  if (!ReadJpegPixels(job, d, err)) return failWithLibraryText();
  jpeg_destroy_decompress(&d);
  if (err.sawEof)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("JPEG")));
  r.convertedToSrgb = colour.Active() || cmykColour.Active();
  if (o.applyOrientation) ApplyOrientation(r.bitmap, job.orientation);
  return r;
}

}  // namespace tessello::imageio
