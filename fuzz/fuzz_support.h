#pragma once
// What every fuzz target shares: a Qt application on the offscreen platform (fonts and Qt's
// image readers need one), a throwaway HOME so nothing touches the user's settings, and a host
// that answers every question with OK and never waits.

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/engine/ui_host.h"
#include "core/raster/bitmap32.h"

namespace tessello::fuzz {

// Made once in LLVMFuzzerInitialize and kept for the whole run (libFuzzer never returns to a
// place where it could be destroyed in order).
inline QTemporaryDir& ScratchFolder() {
  static QTemporaryDir* dir = new QTemporaryDir(QDir::tempPath() + "/tessello-fuzz-XXXXXX");
  return *dir;
}

inline void StartQt() {
  static int argc = 1;
  static char name[] = "tessello-fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QByteArray home = ScratchFolder().path().toUtf8();
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  qputenv("XDG_STATE_HOME", home + "/.local/state");
  // Qt's own warnings about damaged input would drown libFuzzer's report.
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// A property the target checks failed: libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

// Reads the fuzzer's bytes in order; past the end every read is 0, so any input makes a value.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }

  // A small picture: a byte each for width and height (1 to maxSide), then its pixels as four
  // bytes each, repeated from the start of the pixel bytes when they run out (0 when none).
  Bitmap32 Picture(int maxSide) {
    const int w = 1 + Byte() % maxSide, h = 1 + Byte() % maxSide;
    Bitmap32 b(w, h);
    const size_t start = pos_, n = std::min(Left() / 4, size_t(w) * size_t(h));
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      if (n == 0) break;
      if (i % n == 0) pos_ = start;
      b.Bits()[i] = Word();
    }
    pos_ = start + n * 4;
    return b;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline Bitmap32 Opaque(Bitmap32 b) {
  for (int y = 0; y < b.Height(); ++y)
    for (Color32* p = b.ScanLine(y); p != b.ScanLine(y) + b.Width(); ++p) *p |= 0xFF000000u;
  return b;
}

}  // namespace tessello::fuzz
