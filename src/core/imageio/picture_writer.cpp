/*
 * Encodes a Bitmap32 as JPEG, PNG, GIF, TIFF or BMP and writes files through WriteFileAtomically.
 * EncodePicture passes each format to its encoder, turns std::bad_alloc into an out-of-memory
 * Status and clears the output on any failure; SavePicture chooses the format from the extension,
 * encodes fully and then writes. Both BMP layouts are built here, the 24-bit export and the 32-bit
 * mask file, sharing PutBmpHeaders. PictureRowWriter keeps a row encoder and the first failure:
 * construct it, pass rows in order with WriteRows, then Finish encodes the rest and writes the
 * file.
 */
#include "core/imageio/picture_writer.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>

#include "core/imageio/color_profile.h"
#include "core/imageio/encoders.h"
#include "core/locale/messages.h"
#include "core/support/atomic_file.h"
#include "core/support/out_of_memory.h"

namespace tessello {
namespace imageio {
namespace {

// Low byte first, as BMP stores every field.
void PutLe16(char* p, uint16_t v) {
  p[0] = char(v & 0xFF);
  p[1] = char(v >> 8);
}
void PutLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

// File header and 40-byte information header shared by the two BMP layouts we write.
void PutBmpHeaders(char* p, int width, int height, int bpp, uint32_t pixelBytes, int dpi = 0) {
  p[0] = 'B';
  p[1] = 'M';
  // File size: the 54 header bytes plus the pixel bytes.
  PutLe32(p + 2, 54 + pixelBytes);
  PutLe32(p + 6, 0);
  // Pixels start right after the headers, at byte 54; the information header is 40 bytes long.
  PutLe32(p + 10, 54);
  PutLe32(p + 14, 40);
  PutLe32(p + 18, uint32_t(width));
  // Height is a signed field: a negative value cast here keeps its two's-complement bits and marks
  // rows stored from the top.
  PutLe32(p + 22, uint32_t(height));
  PutLe16(p + 26, 1);
  PutLe16(p + 28, uint16_t(bpp));
  PutLe32(p + 30, 0);
  PutLe32(p + 34, pixelBytes);
  // Pixels per metre, the same across and down; 0 says nothing.
  const uint32_t perMetre = dpi > 0 ? uint32_t(std::lround(std::min(dpi, 1000000) / 0.0254)) : 0;
  PutLe32(p + 38, perMetre);
  PutLe32(p + 42, perMetre);
  // Colours used and important colours stay 0.
  for (int i = 46; i < 54; ++i) p[i] = 0;
}

// A BMP size field is 32 bits; larger pictures cannot be written as BMP.
bool FitsBmp(uint64_t pixelBytes) { return pixelBytes <= 0xFFFFFFFFull - 54; }

Status TooLargeForBmp() {
  return Fail(ErrorKind::TooLarge,
              MessageText("ERR_TOO_LARGE_FOR_FORMAT").arg(QLatin1String("BMP")));
}

// name: the file, or the format when the bytes are kept in memory.
Status NoMemoryToEncode(int width, int height, const QString& name) {
  return OutOfMemoryFor(MemoryUse::File, width, height, name);
}

Status EmptyPicture() { return Fail(ErrorKind::Invalid, MessageText("ERR_PICTURE_EMPTY")); }

}  // namespace

Status EncodeBmp24(const Bitmap32& b, QByteArray* out, int dpi) {
  const int w = b.Width(), h = b.Height();
  // Each row is padded up to a multiple of 4 bytes: a width of 5 needs 15 bytes, stored as 16.
  const uint64_t stride = (uint64_t(w) * 3 + 3) & ~uint64_t(3);
  const uint64_t pixelBytes = stride * uint64_t(h);
  if (!FitsBmp(pixelBytes)) return TooLargeForBmp();
  out->resize(qsizetype(54 + pixelBytes));
  char* p = out->data();
  PutBmpHeaders(p, w, h, 24, uint32_t(pixelBytes), dpi);
  for (int y = 0; y < h; ++y) {
    // Rows bottom-up; the padding bytes stay zero.
    char* row = p + 54 + stride * uint64_t(h - 1 - y);
    const Color32* s = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = char(BlueOf(s[x]));
      row[3 * x + 1] = char(GreenOf(s[x]));
      row[3 * x + 2] = char(RedOf(s[x]));
    }
    // QByteArray::resize leaves new bytes unset, so the padding is written explicitly.
    for (uint64_t i = uint64_t(w) * 3; i < stride; ++i) row[i] = 0;
  }
  return {};
}

}  // namespace imageio

using namespace imageio;

bool CanWriteFormat(PictureFormat f) {
  return f == PictureFormat::Jpeg || f == PictureFormat::Png || f == PictureFormat::Gif ||
         f == PictureFormat::Tiff || f == PictureFormat::Bmp;
}

Status EncodePicture(const Bitmap32& bitmap, PictureFormat format, QByteArray* out,
                     const SaveOptions& options) {
  if (!out) return Fail(ErrorKind::Invalid, QStringLiteral("No output buffer"));
  // Cleared first, so an empty bitmap or any failure leaves no output behind.
  out->clear();
  if (bitmap.Empty()) return EmptyPicture();
  Status error;
  try {
    // Built inside the try so its allocation failure is caught too; GIF and BMP take no profile.
    const QByteArray icc = options.srgbProfile ? SrgbIccProfile() : QByteArray();
    switch (format) {
      case PictureFormat::Jpeg:
        error = EncodeJpeg(bitmap, options.jpegQuality, out, false, options.dpi, icc);
        break;
      case PictureFormat::Png:
        error = EncodePng(bitmap, options.keepAlpha, out, options.dpi, icc);
        break;
      case PictureFormat::Gif:
        error = EncodeGif(bitmap, options.keepAlpha, options.gifDither, out);
        break;
      case PictureFormat::Tiff:
        error = EncodeTiff(bitmap, options.keepAlpha, out, options.dpi, icc);
        break;
      case PictureFormat::Bmp:
        error = EncodeBmp24(bitmap, out, options.dpi);
        break;
      default:
        error = Fail(
            ErrorKind::Unsupported,
            MessageText("ERR_CANNOT_WRITE_FILES").arg(QLatin1String(PictureFormatName(format))));
    }
  } catch (const std::bad_alloc&) {
    error =
        NoMemoryToEncode(bitmap.Width(), bitmap.Height(), QLatin1String(PictureFormatName(format)));
  }
  if (!error.ok()) out->clear();
  return error;
}

Status SavePicture(const Bitmap32& bitmap, const QString& path, const SaveOptions& options) {
  const PictureFormat f = FormatFromExtension(path);
  if (!CanWriteFormat(f))
    return Fail(ErrorKind::Unsupported,
                MessageText("ERR_UNKNOWN_SAVE_TYPE").arg(QFileInfo(path).suffix()));
  QByteArray bytes;
  if (Status encoded = EncodePicture(bitmap, f, &bytes, options); !encoded.ok()) return encoded;
  // Written only after encoding has fully succeeded.
  return WriteFileAtomically(path, bytes);
}

bool PictureRowWriter::Supports(const QString& path) {
  const PictureFormat f = FormatFromExtension(path);
  return f == PictureFormat::Jpeg || f == PictureFormat::Png;
}

// A failure here is stored rather than returned; WriteRows and Finish return it and check it
// before using encoder_.
PictureRowWriter::PictureRowWriter(const QString& path, int width, int height,
                                   const SaveOptions& options)
    : path_(path), width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    failure_ = EmptyPicture();
    return;
  }
  try {
    const QByteArray icc = options.srgbProfile ? SrgbIccProfile() : QByteArray();
    if (FormatFromExtension(path) == PictureFormat::Jpeg)
      encoder_ = StartJpegRows(width, height, options.jpegQuality, false, options.dpi, icc);
    else if (FormatFromExtension(path) == PictureFormat::Png)
      encoder_ = StartPngRows(width, height, options.keepAlpha, options.dpi, icc);
    else
      failure_ = Fail(ErrorKind::Unsupported,
                      MessageText("ERR_CANNOT_WRITE_ROWS").arg(QFileInfo(path).suffix()));
  } catch (const std::bad_alloc&) {
    failure_ = NoMemoryToEncode(width, height, path);
  }
}

PictureRowWriter::~PictureRowWriter() = default;

Status PictureRowWriter::WriteRows(const Bitmap32& picture, int from, int to) {
  // An empty range returns the current status without calling the encoder.
  if (!failure_.ok() || to <= from) return failure_;
  try {
    // A failed Rows result is kept, so every later call returns it.
    failure_ = encoder_->Rows(picture, from, to);
  } catch (const std::bad_alloc&) {
    failure_ = NoMemoryToEncode(width_, height_, path_);
  }
  return failure_;
}

Status PictureRowWriter::Finish() {
  if (!failure_.ok()) return failure_;
  QByteArray bytes;
  try {
    failure_ = encoder_->Finish(&bytes);
  } catch (const std::bad_alloc&) {
    failure_ = NoMemoryToEncode(width_, height_, path_);
  }
  if (!failure_.ok()) return failure_;
  // The file is written only after the encoder has finished without failure.
  return WriteFileAtomically(path_, bytes);
}

QByteArray EncodeMaskBitmap(const Bitmap32& b) {
  const int w = b.Width(), h = b.Height();
  // A picture too large for BMP size fields returns an empty array, which SaveMaskBitmap reports
  // as TooLarge.
  const uint64_t pixelBytes = uint64_t(w) * uint64_t(h) * 4;
  if (!FitsBmp(pixelBytes)) return QByteArray();
  QByteArray out(qsizetype(54 + pixelBytes), Qt::Uninitialized);
  char* p = out.data();
  // Negative height for rows from the top; no resolution is recorded.
  PutBmpHeaders(p, w, -h, 32, uint32_t(pixelBytes));
  // Bitmap32 already holds the bytes blue, green, red, alpha, rows from the top.
  for (int y = 0; y < h; ++y) {
    const Color32* s = b.ScanLine(y);
    // Four-byte pixels need no row padding, so rows lie back to back.
    char* row = p + 54 + uint64_t(y) * uint64_t(w) * 4;
    for (int x = 0; x < w; ++x) PutLe32(row + 4 * x, s[x]);
  }
  return out;
}

Status SaveMaskBitmap(const Bitmap32& bitmap, const QString& path) {
  // An empty bitmap is refused before encoding.
  if (bitmap.Empty()) return EmptyPicture();
  QByteArray bytes;
  try {
    bytes = EncodeMaskBitmap(bitmap);
  } catch (const std::bad_alloc&) {
    return NoMemoryToEncode(bitmap.Width(), bitmap.Height(), path);
  }
  if (bytes.isEmpty()) return TooLargeForBmp();
  return WriteFileAtomically(path, bytes);
}

}  // namespace tessello
