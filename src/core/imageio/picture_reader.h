#pragma once
// Reading picture files into a Bitmap32. Every decoder works on a memory buffer, checks the size
// its header claims against kMaxPicturePixels before it allocates, and reports every failure as a
// failed Status with a text; nothing throws, aborts or prints.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/imageio/picture_format.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// The largest picture we decode, in pixels (2 GiB of 32-bit pixels).
constexpr int64_t kMaxPicturePixels = int64_t(1) << 29;

struct DecodeOptions {
  // For JPEG: decode at the smallest DCT scale (n/8) at which both sides are still at least this
  // many pixels; full size when the photo is smaller. 0 = full size. Other formats ignore it.
  int sizeHint = 0;
  // For JPEG, when both are above 0 (instead of sizeHint): the smallest scale whose upright
  // picture still covers coverWidth x coverHeight, so a photo meant for a cell decodes no larger
  // than the cell needs.
  int coverWidth = 0, coverHeight = 0;
  // Stop after the header: only width, height, format and hasAlpha are filled.
  bool headerOnly = false;
  // Turn photos upright by their EXIF orientation (JPEG and TIFF).
  bool applyOrientation = true;
};

// A decoded picture. The failures come as a Status of kind NotFound, IoError, NoPermission,
// Empty (zero bytes), UnknownFormat, Unsupported, ZeroSize (a header claiming a width or height
// of 0), TooLarge (more than kMaxPicturePixels, or no memory for it), Truncated or Corrupt.
struct Picture {
  Bitmap32 bitmap;  // opaque pixels have alpha 255; drawMode Blend
  PictureFormat format = PictureFormat::Unknown;
  bool hasAlpha = false;  // the file carries transparency
  // Size of the picture as stored, upright; the bitmap is smaller when a size hint scaled it.
  int width = 0;
  int height = 0;
};

// Decodes bytes; byExtension is what the file name says (see ChooseDecoder for the rule).
Result<Picture> DecodePicture(const uint8_t* data, size_t size, PictureFormat byExtension,
                              const DecodeOptions& options = {});
Result<Picture> DecodePicture(const QByteArray& data, PictureFormat byExtension,
                              const DecodeOptions& options = {});

// Reads and decodes a file; the size hint is for thumbnails and photo cells. Every failure's text
// names the file.
Result<Picture> LoadPicture(const QString& path, const DecodeOptions& options = {});
inline Result<Picture> LoadPicture(const QString& path, int sizeHint) {
  DecodeOptions o;
  o.sizeHint = sizeHint;
  return LoadPicture(path, o);
}

// Only the header: width and height (upright) without decoding the pixels where the format
// allows it. Fails like LoadPicture.
Result<Picture> ReadPictureSize(const QString& path);

// The program's loader: the picture into *bitmap. A failure's text is one of
// "Bitmap32 for LoadPictureToBitmap32 is nil", "File not found for LoadPictureToBitmap32",
// "Invalid image format for LoadPictureToBitmap32" (zero-sized picture) or
// "LoadPictureToBitmap32: " + the reason. On success and on a zero-sized picture the bitmap's
// draw mode becomes Blend; its master alpha and resampler are kept. On other errors the bitmap is
// left as it was.
Status LoadPictureToBitmap32(Bitmap32* bitmap, const QString& file);

}  // namespace tessello
