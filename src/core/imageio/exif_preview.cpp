#include "core/imageio/exif_preview.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/imageio/decoders.h"

namespace tessello {

namespace {

using imageio::Be16;

// The EXIF block lies in the first segments and cannot exceed one segment (64 KB); the frame
// header follows the tables right after. Reading this much is enough for nearly every camera.
constexpr qint64 kHeadBytes = 160 * 1024;
// How far the preview's proportions may stray from the photo's: 160 × 107 for a 3:2 photo is
// 0.3 % off, a preview with bars 12 % or more.
constexpr double kAspectTolerance = 0.02;

struct JpegHead {
  const uint8_t* exif = nullptr;  // the TIFF-structured block
  size_t exifSize = 0;
  int width = 0, height = 0;  // of the photo as stored
};

// Walks the segments from SOI to the first frame header.
std::optional<JpegHead> ReadHead(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const size_t n = size_t(bytes.size());
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
  JpegHead head;
  size_t at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) return std::nullopt;
    const uint8_t marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
    const size_t length = Be16(p + at + 2);
    if (length < 2 || length > n - at - 2) return std::nullopt;
    const uint8_t* body = p + at + 4;
    const size_t bodySize = length - 2;
    if (marker == 0xE1 && !head.exif && bodySize > 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
      head.exif = body + 6;
      head.exifSize = bodySize - 6;
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (bodySize < 5) return std::nullopt;
      head.height = Be16(body + 1);
      head.width = Be16(body + 3);
      if (head.width <= 0 || head.height <= 0 || !head.exif) return std::nullopt;
      return head;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

// The offset and length of the IFD1 JPEG inside the TIFF block, checked against its bounds.
std::optional<std::pair<size_t, size_t>> PreviewSpan(const uint8_t* t, size_t n) {
  const std::optional<imageio::TiffBlock> block = imageio::OpenTiffBlock(t, n);
  if (!block) return std::nullopt;
  auto u16 = [&](size_t at) { return block->U16(at); };
  auto u32 = [&](size_t at) { return block->U32(at); };
  const size_t ifd0 = u32(4);
  if (ifd0 > n || n - ifd0 < 2) return std::nullopt;
  const size_t count0 = u16(ifd0);
  if (count0 > (n - ifd0 - 2) / 12 || n - ifd0 - 2 - count0 * 12 < 4) return std::nullopt;
  const size_t ifd1 = u32(ifd0 + 2 + count0 * 12);
  if (ifd1 == 0 || ifd1 > n || n - ifd1 < 2) return std::nullopt;
  const size_t count1 = u16(ifd1);
  if (count1 > (n - ifd1 - 2) / 12) return std::nullopt;
  size_t offset = 0, length = 0;
  for (size_t i = 0; i < count1; ++i) {
    const size_t e = ifd1 + 2 + i * 12;
    const uint16_t tag = u16(e), type = u16(e + 2);
    // LONG (or SHORT, which some writers use) with its value in the entry.
    const size_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : size_t(-1);
    if (tag == 0x0103 && value != 6) return std::nullopt;  // not a JPEG preview
    if (tag == 0x0201) offset = value;
    if (tag == 0x0202) length = value;
  }
  if (offset == 0 || offset == size_t(-1) || length == 0 || length == size_t(-1) || offset > n ||
      length > n - offset)
    return std::nullopt;
  return std::make_pair(offset, length);
}

}  // namespace

Bitmap32 ExifPreview(const QString& path, int size) {
  if (size <= 0) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.read(kHeadBytes);
  const std::optional<JpegHead> head = ReadHead(bytes);
  if (!head) return {};
  const std::optional<std::pair<size_t, size_t>> span = PreviewSpan(head->exif, head->exifSize);
  if (!span) return {};
  DecodeOptions options;
  // The preview is turned by the photo's orientation, not by any of its own.
  options.applyOrientation = false;
  Result<Picture> preview = imageio::DecodeJpeg({head->exif + span->first, span->second}, options);
  if (!preview.ok() || preview->bitmap.Empty()) return {};
  Bitmap32& b = preview->bitmap;
  const double photoAspect = double(head->width) / head->height;
  const double previewAspect = double(b.Width()) / b.Height();
  if (std::abs(previewAspect / photoAspect - 1) > kAspectTolerance) return {};
  // Large enough for the thumbnail: the photo fitted to size × size, never enlarged.
  const int needed = std::min(size, std::max(head->width, head->height));
  if (std::max(b.Width(), b.Height()) < needed) return {};
  imageio::ApplyOrientation(b, imageio::ExifOrientation(head->exif, head->exifSize));
  return std::move(b);
}

}  // namespace tessello
