#pragma once
// Internal: the per-format decoders behind DecodePicture, and the helpers they share.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/imageio/byte_source.h"
#include "core/imageio/picture_reader.h"

namespace tessello::imageio {

struct Bytes {
  const uint8_t* data;
  size_t size;
};

// Success when width × height is a picture we accept; ZeroSize or TooLarge otherwise.
Status CheckDimensions(int64_t width, int64_t height);

// Sizes the bitmap after CheckDimensions; TooLarge when memory runs out.
Status AllocateBitmap(Bitmap32& bitmap, int width, int height, Color32 fill = 0xFF000000u);
// The same for a decoder that writes every pixel itself: nothing is filled first.
Status AllocateBitmapForOverwrite(Bitmap32& bitmap, int width, int height);

// Little- and big-endian reads without alignment assumptions; the caller checks bounds.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

Result<Picture> DecodeJpeg(Bytes in, const DecodeOptions& o);
// Whether DecodeJpeg folds libjpeg's colour step into the conversion to sRGB where the conversion
// takes YCbCr rows (RowConversion::TakesJpegYcc): only when built against a libjpeg-turbo release
// the fold was checked against. Either way the pixels are the same.
bool JpegColourStepFolds();
Result<Picture> DecodePng(Bytes in, const DecodeOptions& o);
Result<Picture> DecodeGif(Bytes in, const DecodeOptions& o);
Result<Picture> DecodeJpeg2000(Bytes in, bool codestream, const DecodeOptions& o);
// The formats whose pixels may be stored as they are read from their source as they decode, so a
// giant uncompressed file costs its rows, not its size.
Result<Picture> DecodeTiff(ByteSource& in, const DecodeOptions& o);
Result<Picture> DecodeBmp(ByteSource& in, const DecodeOptions& o);
Result<Picture> DecodePcx(ByteSource& in, const DecodeOptions& o, uint64_t start = 0);
Result<Picture> DecodeDcx(ByteSource& in, const DecodeOptions& o);
Result<Picture> DecodeTga(ByteSource& in, const DecodeOptions& o);
Result<Picture> DecodePsd(ByteSource& in, const DecodeOptions& o);

// LoadPicture's decoding of an open file: a failure's text names `path`, and a file that came out
// shorter than its size (cut while it was read) or failed to read is named as that.
Result<Picture> DecodeFileSource(ByteSource& source, const QString& path, const DecodeOptions& o);
// ICO, CUR, WBMP, PNM, XPM, XBM, WebP through Qt's readers with the format named explicitly.
Result<Picture> DecodeWithQt(Bytes in, PictureFormat f, const DecodeOptions& o);
// HEIF and AVIF: the primary picture, turned by the container's rotation and mirroring.
Result<Picture> DecodeHeif(Bytes in, const DecodeOptions& o);
Result<Picture> DecodeJxl(Bytes in, const DecodeOptions& o);
// Camera RAW: the embedded preview, a half-size or a full picture, as the size hint allows.
Result<Picture> DecodeRaw(Bytes in, const DecodeOptions& o);

// True when an upright picture of width × height satisfies the options' size hint (or cover
// size); false when no hint is given, since then the full picture is wanted.
bool SatisfiesSizeHint(const DecodeOptions& o, int width, int height);

// The ICC profile in the chunks of a RIFF (WebP) file; empty when there is none.
QByteArray RiffIccProfile(Bytes in);

// Colours that are 16 bits per channel (or 10 or 12 in 16-bit words, maxValue 1023 or 4095) to
// 8 bits, rounded to the nearest level.
inline uint8_t To8Bits(uint32_t v, uint32_t maxValue) {
  return uint8_t((std::min(v, maxValue) * 255u + maxValue / 2) / maxValue);
}

// A TIFF-structured block ("II*" or "MM*" first), as EXIF stores one: its bytes and their order.
// The reads leave the bounds to the caller.
struct TiffBlock {
  const uint8_t* data;
  size_t size;
  bool littleEndian;
  uint16_t U16(size_t at) const { return littleEndian ? Le16(data + at) : Be16(data + at); }
  uint32_t U32(size_t at) const { return littleEndian ? Le32(data + at) : Be32(data + at); }
};
// The block, when it starts with one of the two byte-order headers and holds its first IFD's
// offset.
std::optional<TiffBlock> OpenTiffBlock(const uint8_t* data, size_t size);

// EXIF: the orientation (1..8) in a TIFF-structured block ("II*" or "MM*" first), 1 when absent.
int ExifOrientation(const uint8_t* tiff, size_t size);
// Turns a bitmap upright for an orientation 1..8.
void ApplyOrientation(Bitmap32& b, int orientation);

}  // namespace tessello::imageio
