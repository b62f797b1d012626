// The layered PSD writer's round trip: a canvas, up to four layers anywhere on and off it (some
// empty, hidden or named in any script) and a merged picture, all made from the input; the file
// must be written and its merged picture read back as given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imageio/picture_reader.h"
#include "core/imageio/psd_writer.h"
#include "fuzz_support.h"

using namespace tessello;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  const uint8_t control = in.Byte();
  const Bitmap32 base = fuzz::Opaque(in.Picture(64));
  std::vector<PsdLayer> layers(control & 3);
  for (PsdLayer& l : layers) {
    const uint8_t flags = in.Byte();
    l.left = int(int8_t(in.Byte())) * 2;
    l.top = int(int8_t(in.Byte())) * 2;
    l.visible = !(flags & 1);
    l.opacity = in.Byte();
    const char16_t name[] = {char16_t(in.Byte() | (in.Byte() << 8)), u'.', char16_t(flags)};
    l.name = QString::fromUtf16(name, flags & 2 ? 3 : 1);
    if (!(flags & 4)) l.bitmap = in.Picture(48);
  }
  // Without a merged picture the canvas stands in for it.
  Bitmap32 composite;
  if (control & 4) {
    composite = Bitmap32(base.Width(), base.Height());
    for (int y = 0; y < base.Height(); ++y)
      for (int x = 0; x < base.Width(); ++x)
        composite.SetPixel(x, y, 0xFF000000u | (base.Pixel(x, y) ^ (uint32_t(control) << 8)));
  }
  QByteArray bytes;
  const Status written = EncodeLayeredPsd(base, layers, composite, &bytes);
  if (!written.ok()) fuzz::Fail("the PSD writer refused a small document");
  const Result<Picture> back = DecodePicture(bytes, PictureFormat::Psd);
  if (!back.ok()) fuzz::Fail("a written PSD does not read back");
  if (back->bitmap != (composite.Empty() ? base : composite))
    fuzz::Fail("the merged picture reads back changed");
  return 0;
}
