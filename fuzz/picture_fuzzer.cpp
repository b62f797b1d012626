// Any bytes through the picture reader's public entry. The first byte is not part of the file:
// it names the extension the file would carry (only formats without a trusted signature listen to
// it) and the decode options, so one target reaches every decoder and its reduced paths. With its
// high bit set the file is read as a collage shape instead, from a file of that extension.
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "core/imageio/picture_reader.h"
#include "core/masks/collage_mask.h"
#include "fuzz_support.h"

using namespace tessello;

namespace {

// The names that route bytes without a signature: TGA, WBMP and XBM by name alone, PCX, ICO and
// CUR on a weak signature, camera RAW for TIFF-like and unsigned files.
constexpr PictureFormat kByName[] = {
    PictureFormat::Unknown, PictureFormat::Tga, PictureFormat::Wbmp, PictureFormat::Xbm,
    PictureFormat::Pcx,     PictureFormat::Ico, PictureFormat::Cur,  PictureFormat::Raw};

constexpr int64_t kLargestDecodedHere = int64_t(1) << 24;

DecodeOptions OptionsOf(uint8_t control) {
  DecodeOptions o;
  switch ((control >> 3) & 3) {
    case 1:
      o.sizeHint = 16;
      break;
    case 2:
      o.coverWidth = 24;
      o.coverHeight = 10;
      break;
    case 3:
      o.headerOnly = true;
      break;
    default:
      break;
  }
  o.applyOrientation = !(control & 0x20);
  o.convertToSrgb = !(control & 0x40);
  return o;
}

void CheckPicture(const Picture& p, const DecodeOptions& o) {
  if (p.width <= 0 || p.height <= 0) fuzz::Fail("a decoded picture without a size");
  if (int64_t(p.width) * p.height > kMaxPicturePixels) fuzz::Fail("a picture above the limit");
  if (o.headerOnly) return;
  const Bitmap32& b = p.bitmap;
  if (b.Empty()) fuzz::Fail("a decoded picture without pixels");
  const bool fullSize = o.sizeHint == 0 && o.coverWidth == 0;
  if (fullSize && (b.Width() != p.width || b.Height() != p.height))
    fuzz::Fail("a full-size decode of another size than the picture's");
  // Every pixel is read, so a bitmap shorter than its size is caught by the address sanitizer.
  Color32 all = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) all |= b.Pixel(x, y);
  if (!p.hasAlpha && b.Width() > 0 && (all >> 24) == 0) fuzz::Fail("an opaque picture is clear");
}

// The extension a shape file carries for each name above.
constexpr const char* kExtension[] = {".bmp", ".tga", ".wbmp", ".xbm",
                                      ".pcx", ".ico", ".cur",  ".nef"};

// A shape is used only with room for a photo; refused, it names the file and the whole-page
// fallback is left.
void AsMask(const uint8_t* data, size_t size, int name) {
  const QString path =
      fuzz::ScratchFolder().filePath(QStringLiteral("shape") + QLatin1String(kExtension[name]));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
      fuzz::Fail("cannot write the shape file");
  }
  CollageMask mask;
  const Status read = LoadCollageMask(path, mask);
  if (read.ok() && !mask.HasFreeArea()) fuzz::Fail("a shape without room was taken");
  if (!read.ok() && !read.text().contains(path)) fuzz::Fail("a refused shape is not named");
  if (!read.ok() && (mask.Width() <= 0 || mask.Height() <= 0 || !mask.HasFreeArea()))
    fuzz::Fail("a refused shape leaves no whole-page fallback");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const PictureFormat byName = kByName[control & 7];
  const DecodeOptions o = OptionsOf(control);
  // A header may rightly claim hundreds of megapixels (up to kMaxPicturePixels), and such a
  // picture costs its size to decode: those are measured by the benchmarks, not here, where each
  // would take longer than the time allowed per input. Their headers are still read.
  if (!o.headerOnly || (control & 0x80)) {
    DecodeOptions header = o;
    header.headerOnly = true;
    const Result<Picture> h = DecodePicture(data + 1, size - 1, byName, header);
    if (h.ok() && int64_t(h->width) * h->height > kLargestDecodedHere) return 0;
  }
  if (control & 0x80) {
    AsMask(data + 1, size - 1, control & 7);
    return 0;
  }
  const Result<Picture> r = DecodePicture(data + 1, size - 1, byName, o);
  if (r.ok())
    CheckPicture(*r, o);
  else if (r.text().isEmpty())
    fuzz::Fail("a failure without a reason");
  return 0;
}
