#pragma once
// Internal: the bytes a decoder reads, either a buffer in memory or an open file read as the
// decoder goes, so an uncompressed picture larger than its reduced copy never lies whole in
// memory. The size is fixed when the source is made; a file that then comes out shorter (cut
// while it was read) or fails to read marks the source broken, and every later read fails, so a
// decoder sees it as a truncated file and the reader names the cause.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessello::imageio {

struct Bytes;

class ByteSource {
 public:
  explicit ByteSource(Bytes memory);
  // `fd` stays the caller's; `size` is the file's size when it was opened.
  ByteSource(int fd, uint64_t size);
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  uint64_t Size() const { return size_; }
  bool InMemory() const { return memory_ != nullptr; }

  // The `n` bytes at `offset`, or nullptr when they are not all within Size() or cannot be
  // read. From a file the pointer is into a window that the next call may move. A few windows
  // are kept, so a decoder that reads several streams by turns (a PSD's channels) reads each
  // part of the file once.
  const uint8_t* At(uint64_t offset, size_t n);
  // The same bytes copied, for data kept while other parts are read; false as At fails.
  bool CopyTo(uint64_t offset, size_t n, std::vector<uint8_t>& out);

  // Why a read within Size() failed ("" while none has).
  const QString& Broken() const { return broken_; }

 private:
  struct Window {
    std::vector<uint8_t> bytes;
    uint64_t at = 0;
    size_t length = 0;
    uint64_t used = 0;  // when it last served, for choosing the one to replace
  };
  bool Fill(Window& w, uint64_t offset, size_t n);

  const uint8_t* memory_ = nullptr;
  int fd_ = -1;
  uint64_t size_ = 0;
  Window windows_[4];
  uint64_t clock_ = 0;
  QString broken_;
};

// Reads bytes one at a time from `begin` up to `end`, a piece of the source at a time, for the
// run-length decoders; nothing else may read the source while it is used.
class ByteCursor {
 public:
  ByteCursor(ByteSource& source, uint64_t begin, uint64_t end)
      : source_(source), pos_(begin), end_(end) {}
  // The next byte, or -1 at the end or when the source cannot give it.
  int Next() {
    if (piece_ == pieceEnd_ && !NextPiece()) return -1;
    ++pos_;
    return *piece_++;
  }

 private:
  bool NextPiece();

  ByteSource& source_;
  uint64_t pos_, end_;
  const uint8_t* piece_ = nullptr;
  const uint8_t* pieceEnd_ = nullptr;
};

}  // namespace tessello::imageio
