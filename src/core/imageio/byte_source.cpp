/*
 * Gives decoders pointers to byte ranges, checked against a size fixed when the source is made,
 * from either a memory buffer or a file. For a file, At serves a range from one of four windows
 * when one holds it whole, and otherwise refills the least recently used window through Fill,
 * which reads with pread. A failed or short read stores a message in broken_, and every later file
 * read then fails. CopyTo keeps bytes beyond the next At, and ByteCursor walks a range in 64 KiB
 * pieces through At.
 */
#include "core/imageio/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"
#include "core/support/status.h"

namespace tessello::imageio {

namespace {
// Large enough that reading a file costs few calls, small enough to be no burden beside a row.
constexpr size_t kWindow = size_t(1) << 20;
}  // namespace

ByteSource::ByteSource(Bytes memory) : memory_(memory.data), size_(memory.data ? memory.size : 0) {}

ByteSource::ByteSource(int fd, uint64_t size) : fd_(fd), size_(size) {}

const uint8_t* ByteSource::At(uint64_t offset, size_t n) {
  // Subtracting rather than adding keeps a huge offset + n from wrapping around.
  if (offset > size_ || size_ - offset < n) return nullptr;
  if (memory_) return memory_ + offset;
  if (!broken_.isEmpty()) return nullptr;
  static const uint8_t kNothing = 0;
  if (n == 0) return &kNothing;  // a pointer all the same: nothing is missing
  Window* oldest = &windows_[0];
  for (Window& w : windows_) {
    // A hit needs all n bytes inside the window, not just the first one.
    if (offset >= w.at && offset - w.at <= w.length && w.length - (offset - w.at) >= n) {
      w.used = ++clock_;
      return w.bytes.data() + (offset - w.at);
    }
    if (w.used < oldest->used) oldest = &w;
  }
  if (!Fill(*oldest, offset, n)) return nullptr;
  oldest->used = ++clock_;
  return oldest->bytes.data();
}

bool ByteSource::CopyTo(uint64_t offset, size_t n, std::vector<uint8_t>& out) {
  const uint8_t* p = At(offset, n);
  if (!p) return false;
  out.assign(p, p + n);
  return true;
}

bool ByteSource::Fill(Window& w, uint64_t offset, size_t n) {
  // A window reads max(n, 1 MiB) bytes, fewer near the end: asking for 100 bytes at 300 KiB before
  // the end of the file reads 300 KiB.
  const size_t want = size_t(std::min<uint64_t>(std::max(n, kWindow), size_ - offset));
  w.length = 0;
  if (w.bytes.size() < want) w.bytes.resize(want);
  size_t got = 0;
  while (got < want) {
    const ssize_t r = ::pread(fd_, w.bytes.data() + got, want - got, off_t(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      broken_ = ErrnoText(errno);
      return false;
    }
    if (r == 0) break;
    got += size_t(r);
  }
  // A short read is an error only when it leaves fewer than the n bytes asked for.
  if (got < n) {
    broken_ = MessageText("ERR_FILE_SHRANK");
    return false;
  }
  w.at = offset;
  w.length = got;
  return true;
}

bool ByteCursor::NextPiece() {
  constexpr size_t kPiece = size_t(1) << 16;
  if (pos_ >= end_) return false;
  const size_t n = size_t(std::min<uint64_t>(kPiece, end_ - pos_));
  piece_ = source_.At(pos_, n);
  if (!piece_) {
    pieceEnd_ = nullptr;
    return false;
  }
  pieceEnd_ = piece_ + n;
  return true;
}

}  // namespace tessello::imageio
