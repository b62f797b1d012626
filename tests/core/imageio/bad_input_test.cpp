// Bad files of every kind end in a clear error, never in a crash, an abort or a huge allocation;
// and the loader's own texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::WriteBytes;
using testing::WriteWithQt;

// Writes v big-endian, most significant byte first, as PNG stores its lengths and fields; 13
// becomes 00 00 00 0D.
QByteArray Be32(uint32_t v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

// A PNG of only the signature and an IHDR declaring 8-bit RGB without interlace. The CRC is
// computed over the chunk type and data so the chunk is well formed, leaving the declared size as
// its only fault.
QByteArray PngWithHeader(uint32_t w, uint32_t h) {
  QByteArray ihdr = QByteArray("IHDR") + Be32(w) + Be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
  const uint32_t crc =
      uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size())));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Be32(crc);
}

// A bare 54-byte BMP header with no pixels: data at offset 54, a 40-byte info header, the given
// width and height little-endian, one plane and 24 bits a pixel.
QByteArray BmpWithHeader(int32_t w, int32_t h) {
  QByteArray f(54, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  f[0] = 'B', f[1] = 'M';
  put32(10, 54), put32(14, 40), put32(18, uint32_t(w)), put32(22, uint32_t(h));
  f[26] = 1, f[28] = 24;
  return f;
}

// The SOF0 dimensions of a baseline JPEG replaced.
QByteArray JpegWithSize(QByteArray jpeg, int w, int h) {
  // The SOF0 marker is followed by a 2-byte length and 1-byte precision, so the height sits at +5
  // and the width at +7, both big-endian.
  const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  jpeg[sof + 5] = char(h >> 8), jpeg[sof + 6] = char(h & 0xFF);
  jpeg[sof + 7] = char(w >> 8), jpeg[sof + 8] = char(w & 0xFF);
  return jpeg;
}

TEST(PictureBadInput, EachFaultGivesItsErrorKind) {
  const QByteArray jpeg = WriteWithQt(testing::MakePattern(64, 48).ToImage(), "jpg", 90);
  const QByteArray png = WriteWithQt(testing::MakePattern(64, 48).ToImage(), "png");
  const QByteArray bmp = WriteWithQt(testing::MakePattern(64, 48).ToImage(), "bmp");
  QByteArray corruptPng = png;
  corruptPng[40] = char(corruptPng[40] ^ 0x55);  // inside IDAT: the CRC no longer matches
  QByteArray corruptJpeg =
      jpeg.left(jpeg.size() / 3) + QByteArray(200, '\x07');  // no markers where needed

  struct Case {
    const char* name;
    const char* fileName;
    QByteArray bytes;
    ErrorKind expected;
  };
  // 70000 x 70000 is 4.9e9 pixels, beyond 32 bits. INT32_MIN is the one height whose magnitude
  // does not fit an int32. A zero-height JPEG is expected as Corrupt, while a zero-width BMP is
  // ZeroSize.
  const Case cases[] = {
      {"empty", "e.jpg", QByteArray(), ErrorKind::Empty},
      {"text-as-jpeg", "t.jpg", QByteArray("hello, not a picture"), ErrorKind::UnknownFormat},
      {"text-unknown-ext", "t.xyz", QByteArray("hello"), ErrorKind::UnknownFormat},
      {"truncated-jpeg", "a.jpg", jpeg.left(jpeg.size() / 2), ErrorKind::Truncated},
      {"truncated-png", "a.png", png.left(png.size() / 2), ErrorKind::Truncated},
      {"truncated-bmp", "a.bmp", bmp.left(bmp.size() / 2), ErrorKind::Truncated},
      {"bmp-header-only", "h.bmp", bmp.left(20), ErrorKind::Truncated},
      {"corrupt-png", "c.png", corruptPng, ErrorKind::Corrupt},
      {"corrupt-jpeg", "c.jpg", corruptJpeg, ErrorKind::Corrupt},
      {"huge-png", "h.png", PngWithHeader(100000, 100000), ErrorKind::TooLarge},
      {"huge-bmp", "h.bmp", BmpWithHeader(70000, -70000), ErrorKind::TooLarge},
      {"huge-bmp-int-min", "h.bmp", BmpWithHeader(30000, INT32_MIN), ErrorKind::TooLarge},
      {"huge-jpeg", "h.jpg", JpegWithSize(jpeg, 65000, 65000), ErrorKind::TooLarge},
      {"zero-width-bmp", "z.bmp", BmpWithHeader(0, 10), ErrorKind::ZeroSize},
      {"zero-height-jpeg", "z.jpg", JpegWithSize(jpeg, 64, 0), ErrorKind::Corrupt},
      {"wmf-unsupported", "a.wmf", QByteArray("\xD7\xCD\xC6\x9A\0\0", 6), ErrorKind::Unsupported},
  };
  // Every case must fail with its expected kind and a non-empty text. Kinds are compared as ints
  // so a mismatch prints plain numbers.
  for (const Case& c : cases) {
    const Result<Picture> r = DecodePicture(c.bytes, FormatFromExtension(c.fileName));
    EXPECT_EQ(int(r.kind()), int(c.expected)) << c.name << ": " << r.text().toStdString();
    EXPECT_FALSE(r.text().isEmpty()) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
  }
}

// The format passed in is what the file's extension claims; the decoded format field shows which
// decoder actually ran.
TEST(PictureBadInput, SignatureDecidesOverExtension) {
  const QImage src = testing::MakePattern(10, 6).ToImage();
  // A PNG named .jpg and a JPEG named .tga are read by what they are.
  const Result<Picture> png = DecodePicture(WriteWithQt(src, "png"), PictureFormat::Jpeg);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png->format, PictureFormat::Png);
  EXPECT_TRUE(testing::PicturesNear(png->bitmap, src));
  const Result<Picture> jpg = DecodePicture(WriteWithQt(src, "jpg"), PictureFormat::Tga);
  ASSERT_TRUE(jpg.ok());
  EXPECT_EQ(jpg->format, PictureFormat::Jpeg);
}

// Checks the wrapper's fixed messages and what each outcome does to the target's width, draw mode
// and master alpha.
TEST(LoadPictureToBitmap32, ReportsWithItsOwnTexts) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.png"), zero = dir.filePath("zero.bmp"),
                bad = dir.filePath("bad.jpg");
  WriteBytes(good, WriteWithQt(testing::MakePattern(5, 4, true).ToImage(), "png"));
  WriteBytes(zero, BmpWithHeader(0, 4));
  WriteBytes(bad, QByteArray("garbage"));

  EXPECT_EQ(LoadPictureToBitmap32(nullptr, good).text(),
            "Bitmap32 for LoadPictureToBitmap32 is nil");
  Bitmap32 b(2, 2, 0xFF123456);
  // Set before any load so the last checks can show a successful load keeps it.
  b.masterAlpha = 77;
  EXPECT_EQ(LoadPictureToBitmap32(&b, dir.filePath("missing.png")).text(),
            "File not found for LoadPictureToBitmap32");
  EXPECT_EQ(LoadPictureToBitmap32(&b, dir.path()).text(),
            "File not found for LoadPictureToBitmap32");
  // drawMode still reads Opaque after the not-found calls, while after the zero-size call it reads
  // Blend, so the two kinds of failure differ in what they touch.
  EXPECT_EQ(b.drawMode, DrawMode::Opaque);
  EXPECT_TRUE(LoadPictureToBitmap32(&b, bad).text().startsWith("LoadPictureToBitmap32: "));
  EXPECT_EQ(b.Width(), 2);  // a failed load leaves the bitmap alone
  EXPECT_EQ(LoadPictureToBitmap32(&b, zero).text(),
            "Invalid image format for LoadPictureToBitmap32");
  EXPECT_EQ(b.drawMode, DrawMode::Blend);

  // Reset so the Blend read afterwards can only come from the successful load.
  b.drawMode = DrawMode::Opaque;
  EXPECT_TRUE(LoadPictureToBitmap32(&b, good).ok());
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.drawMode, DrawMode::Blend);
  EXPECT_EQ(b.masterAlpha, 77);
  // MakePattern(5, 4, true) carries alpha, so comparing the whole corner pixel shows the loaded
  // alpha was not flattened.
  EXPECT_EQ(b.Pixel(4, 3), testing::MakePattern(5, 4, true).Pixel(4, 3));  // alpha kept
}

}  // namespace
}  // namespace tessello

namespace tessello {
namespace {

// Devices, FIFOs and folders are refused before they are read: /dev/zero would never end and a
// FIFO with no writer would block forever (this test would hang).
TEST(PictureBadInput, SpecialFilesAreRefusedBeforeReading) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.png");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString link = dir.filePath("zero.png");
  // A symlink to /dev/zero with a picture extension: the refusal must go by the target, not the
  // name.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
  // dir.path() is a folder, the fourth kind refused.
  for (const QString& path : {QStringLiteral("/dev/zero"), fifo, link, dir.path()}) {
    SCOPED_TRACE(path.toStdString());
    const Result<Picture> r = LoadPicture(path);
    ASSERT_FALSE(r.ok());
    // The message must name the path as it was given.
    EXPECT_TRUE(r.text().contains(path)) << r.text().toStdString();
  }
}

}  // namespace
}  // namespace tessello
