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
  // The smallest picture that will do: both sides at least this many pixels; 0 = full size. The
  // result may be larger (and is never smaller unless the picture itself is). JPEG decodes at the
  // smallest DCT scale (n/8) that satisfies it; camera RAW files give their embedded preview or a
  // half-size picture, HEIF files their stored thumbnail, when that is large enough. The formats
  // read row by row (PNG, GIF, BMP, TIFF, PSD, PCX, TGA) decode at full size unless the picture
  // is very large, when they reduce it as they decode, never below the hint.
  int sizeHint = 0;
  // When both are above 0 (instead of sizeHint): the upright picture must still cover
  // coverWidth x coverHeight, so a photo meant for a cell decodes no larger than the cell needs.
  // The formats read row by row reduce a larger picture to exactly this size as they decode (the
  // Draft resampler's area average), which sets Picture::fittedToCover.
  int coverWidth = 0, coverHeight = 0;
  // Stop after the header: only width, height, format and hasAlpha are filled.
  bool headerOnly = false;
  // Turn photos upright by their EXIF orientation (JPEG and TIFF). HEIF, AVIF, JPEG XL and RAW
  // pictures are always turned by their own container's rules.
  bool applyOrientation = true;
  // Convert pixels from the colour space the file describes (an embedded ICC profile, or HEIF's
  // colour code points) to sRGB.
  bool convertToSrgb = true;
};

// The colour space a file describes for its pixels.
struct EmbeddedColor {
  QByteArray icc;  // the embedded ICC profile as stored; empty when there is none
  // H.273 colour primaries and transfer characteristics, as HEIF and AVIF give them when they
  // carry no ICC profile; 0 when not given.
  int cicpPrimaries = 0;
  int cicpTransfer = 0;

  bool Empty() const { return icc.isEmpty() && cicpPrimaries == 0 && cicpTransfer == 0; }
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
  // What the file says of its colours; the bitmap is already converted to sRGB when
  // DecodeOptions::convertToSrgb is set.
  EmbeddedColor color;
  // The bitmap was reduced while decoding to exactly the options' cover size, so its sides give
  // the cover's proportions; width and height still give the picture's own.
  bool fittedToCover = false;
  // The decoder converted the pixels to sRGB itself, row by row as it wrote them.
  bool convertedToSrgb = false;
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
