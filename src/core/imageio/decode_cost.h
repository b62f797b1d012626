#pragma once
// A rough price of decoding a photo, read from its header alone, so that a build can start the
// dearest photos first and no core is left idle behind one large progressive JPEG at the end.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessello {

// What a JPEG's frame header says; nothing for bytes that are not a JPEG or end before its frame.
struct JpegFrame {
  int width = 0, height = 0;
  bool progressive = false;
};
// Walks the marker segments of the opened file up to the frame header, seeking past the others
// (an EXIF block of 64 KB costs one seek, not a read).
std::optional<JpegFrame> ReadJpegFrame(const QString& file);
// The same over bytes in memory, every length checked against `size`.
std::optional<JpegFrame> ParseJpegFrame(const uint8_t* data, size_t size);

// Estimated nanoseconds to decode `file` for a cell of cellWidth x cellHeight (0 x 0: the whole
// picture), with the DCT scaling a JPEG decode uses. Only the order of these numbers matters; a
// file that cannot be read costs its size.
double DecodeCostEstimate(const QString& file, int cellWidth, int cellHeight);

}  // namespace tessello
