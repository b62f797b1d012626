#include "core/imageio/decode_cost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace tessello {

namespace {

// SOF0 .. SOF15, without DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
bool IsProgressiveFrame(uint8_t m) { return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE; }
// Markers without a length: TEM, RST0..7.
bool IsStandalone(uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); }

constexpr int kMaxSegments = 256;

// The frame from the bytes after a frame marker's length: precision, height, width.
std::optional<JpegFrame> FrameFrom(uint8_t marker, const uint8_t* p) {
  JpegFrame f;
  f.height = (p[1] << 8) | p[2];
  f.width = (p[3] << 8) | p[4];
  f.progressive = IsProgressiveFrame(marker);
  if (f.width <= 0 || f.height <= 0) return std::nullopt;
  return f;
}

// Shared walk over a source that can read n bytes at the current place and skip ahead.
template <class Read, class Skip>
std::optional<JpegFrame> WalkMarkers(Read read, Skip skip) {
  uint8_t soi[2];
  if (!read(soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8) return std::nullopt;
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    uint8_t b = 0;
    if (!read(&b, 1)) return std::nullopt;
    if (b != 0xFF) continue;  // stray bytes between segments are tolerated, as decoders do
    uint8_t m = 0xFF;
    while (m == 0xFF)
      if (!read(&m, 1)) return std::nullopt;
    if (m == 0x00 || IsStandalone(m)) continue;
    if (m == 0xD9 || m == 0xDA) return std::nullopt;  // image data before any frame
    uint8_t len[2];
    if (!read(len, 2)) return std::nullopt;
    const int length = (len[0] << 8) | len[1];
    if (length < 2) return std::nullopt;
    if (IsFrameMarker(m)) {
      std::array<uint8_t, 5> head{};
      if (length < 2 + 6 || !read(head.data(), head.size())) return std::nullopt;
      return FrameFrom(m, head.data());
    }
    if (!skip(length - 2)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<JpegFrame> ParseJpegFrame(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto read = [&](uint8_t* out, size_t n) {
    if (n > size - at) return false;
    std::copy(data + at, data + at + n, out);
    at += n;
    return true;
  };
  auto skip = [&](size_t n) {
    if (n > size - at) return false;
    at += n;
    return true;
  };
  return WalkMarkers(read, skip);
}

std::optional<JpegFrame> ReadJpegFrame(const QString& file) {
  // Opened without waiting and checked on the descriptor: a FIFO named as a photo would block
  // the open, and a device would never end.
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  QFile f;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  auto read = [&](uint8_t* out, size_t n) {
    return f.read(reinterpret_cast<char*>(out), qint64(n)) == qint64(n);
  };
  auto skip = [&](size_t n) {
    const qint64 to = f.pos() + qint64(n);
    return to <= f.size() && f.seek(to);
  };
  return WalkMarkers(read, skip);
}

double DecodeCostEstimate(const QString& file, int cellWidth, int cellHeight) {
  // Rough rates of this machine's JPEG decoder: entropy decoding per compressed byte (a
  // progressive file is decoded in several passes over a full-size coefficient buffer), the
  // inverse DCT and colour conversion per output pixel, and resampling and decorating per cell
  // pixel.
  constexpr double kPerByte = 10, kPerProgressiveByte = 30, kPerCoefficient = 2;
  constexpr double kPerOutputPixel = 3, kPerCellPixel = 5, kPerOtherByte = 40;
  const double bytes = double(QFileInfo(file).size());
  const double cell = double(std::max(cellWidth, 0)) * double(std::max(cellHeight, 0));
  const std::optional<JpegFrame> frame = ReadJpegFrame(file);
  if (!frame) return bytes * kPerOtherByte + cell * kPerCellPixel;
  const double pixels = double(frame->width) * double(frame->height);
  // The DCT scale a decode for this cell takes: the smallest picture that still covers it.
  int scale = 8;
  while (scale > 1 &&
         (frame->width / scale < cellWidth || frame->height / scale < cellHeight || cell == 0))
    scale /= 2;
  double work = pixels / double(scale * scale) * kPerOutputPixel + cell * kPerCellPixel;
  if (frame->progressive)
    work += bytes * kPerProgressiveByte + pixels * kPerCoefficient;
  else
    work += bytes * kPerByte;
  return work;
}

}  // namespace tessello
