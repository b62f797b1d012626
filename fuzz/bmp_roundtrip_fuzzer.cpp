// The BMP writers' round trips: a picture made from the input, written as the flat 24-bit BMP
// and as the mask editor's 32-bit BMP, must read back with the same pixels (the 24-bit one
// opaque; a 32-bit one whose alpha is zero everywhere reads as opaque, as BMP readers take it).
#include <cstddef>
#include <cstdint>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "fuzz_support.h"

using namespace tessello;

namespace {

bool AllClear(const Bitmap32& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) >> 24) return false;
  return true;
}

Bitmap32 ReadBack(const QByteArray& bytes, const char* what) {
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Bmp);
  if (!r.ok()) fuzz::Fail(what);
  return r->bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  const Bitmap32 src = in.Picture(96);

  QByteArray flat;
  if (!EncodePicture(src, PictureFormat::Bmp, &flat).ok()) fuzz::Fail("the 24-bit BMP writer");
  if (ReadBack(flat, "a 24-bit BMP does not read back") != fuzz::Opaque(src))
    fuzz::Fail("a 24-bit BMP reads back changed");

  const Bitmap32 mask = ReadBack(EncodeMaskBitmap(src), "a 32-bit BMP does not read back");
  if (mask != (AllClear(src) ? fuzz::Opaque(src) : src))
    fuzz::Fail("a 32-bit BMP reads back changed");
  return 0;
}
