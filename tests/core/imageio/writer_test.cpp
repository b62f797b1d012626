// Every writer's file read back by Qt's reader; the mask bitmap byte by byte.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "core/imageio/color_profile.h"
#include "core/imageio/picture_format.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::ReadAll;
using testing::ReadWithQt;

// Gentle gradients keep lossy JPEG within a small tolerance. Red is x × 255 / w, green is y × 255
// / h, and blue is 128 + (x − y) / 4 with C++ truncation. At 64 × 48, blue runs from 117 to 143,
// and alpha is always 255.
Bitmap32 Smooth(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Argb(255, uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(128 + (x - y) / 4)));
  return b;
}

TEST(PictureWriter, FilesReadBackByQtWithTheSamePixels) {
  QTemporaryDir dir;
  const Bitmap32 pattern = testing::MakePattern(37, 22);
  struct Case {
    const char* file;
    const char* qtFormat;
    bool smooth;
    int tolerance;
  };
  // Both JPEG cases use the smooth picture with tolerance 6, and the upper-case .JPEG must still
  // find its writer. Both TIFF extensions are tried.
  for (const Case& c : {Case{"a.jpg", "jpg", true, 6}, Case{"a.JPEG", "jpg", true, 6},
                        Case{"a.png", "png", false, 0}, Case{"a.bmp", "bmp", false, 0},
                        Case{"a.tif", "tiff", false, 0}, Case{"a.tiff", "tiff", true, 0}}) {
    const Bitmap32 src = c.smooth ? Smooth(64, 48) : pattern;
    const QString path = dir.filePath(c.file);
    ASSERT_TRUE(SavePicture(src, path).ok()) << c.file;
    EXPECT_TRUE(testing::PicturesNear(src, ReadWithQt(ReadAll(path), c.qtFormat),
                                      testing::Within(c.tolerance)))
        << c.file;
  }
}

TEST(PictureWriter, JpegQualityAndAlphaOptions) {
  const Bitmap32 src = Smooth(64, 48);
  QByteArray low, high;
  SaveOptions o;
  o.jpegQuality = 20;
  ASSERT_TRUE(EncodePicture(src, PictureFormat::Jpeg, &low, o).ok());
  ASSERT_TRUE(EncodePicture(src, PictureFormat::Jpeg, &high).ok());  // 95 by default
  EXPECT_LT(low.size(), high.size());

  // Alpha is dropped unless asked for; then PNG keeps it exactly.
  const Bitmap32 translucent = testing::MakePattern(9, 7, true);
  QByteArray flat, withAlpha;
  ASSERT_TRUE(EncodePicture(translucent, PictureFormat::Png, &flat).ok());
  // The options are reused with keepAlpha added.
  o.keepAlpha = true;
  ASSERT_TRUE(EncodePicture(translucent, PictureFormat::Png, &withAlpha, o).ok());
  EXPECT_FALSE(DecodePicture(flat, PictureFormat::Png)->hasAlpha);
  // Without keepAlpha the stored PNG is opaque, so only the colours are compared.
  EXPECT_TRUE(testing::PicturesNear(translucent, ReadWithQt(flat, "png"), testing::ColorsWithin(0)))
      << "png-flat";
  EXPECT_TRUE(testing::PicturesNear(translucent, ReadWithQt(withAlpha, "png"), testing::Within(0)))
      << "png-alpha";
}

TEST(PictureWriter, GifKeepsFewColoursExactlyAndTransparency) {
  Bitmap32 src(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      src.SetPixel(x, y, x < 3 ? 0x00000000u : Argb(255, uint8_t(x * 12), uint8_t(y * 25), 77));
  QTemporaryDir dir;
  SaveOptions o;
  o.keepAlpha = true;
  ASSERT_TRUE(SavePicture(src, dir.filePath("a.gif"), o).ok());
  EXPECT_TRUE(testing::PicturesNear(src, ReadWithQt(ReadAll(dir.filePath("a.gif")), "gif"),
                                    testing::Within(0)))
      << "gif-exact";
}

// Mean absolute difference per channel over the picture, after averaging 4×4 blocks (what the
// eye sees of dithering).
double BlockError(const Bitmap32& a, const QImage& b) {
  double sum = 0;
  int n = 0;
  // Sums run per 4 × 4 block and per channel: blue at shift 0, green at 8, red at 16, with alpha
  // left out. Blocks cut by the right or bottom edge are skipped, so 128 × 96 gives 32 × 24 blocks
  // and 2304 terms.
  for (int by = 0; by + 4 <= a.Height(); by += 4)
    for (int bx = 0; bx + 4 <= a.Width(); bx += 4)
      for (int shift : {0, 8, 16}) {
        int sa = 0, sb = 0;
        for (int y = by; y < by + 4; ++y)
          for (int x = bx; x < bx + 4; ++x)
            sa += (a.Pixel(x, y) >> shift) & 0xFF, sb += (b.pixel(x, y) >> shift) & 0xFF;
        // The difference of two 16-pixel sums, divided by 16, is the difference of the block
        // averages.
        sum += std::abs(sa - sb) / 16.0;
        ++n;
      }
  return sum / n;
}

TEST(PictureWriter, GifPaletteOfAPhotoLikePictureStaysClose) {
  // Thousands of colours: the median-cut palette must still follow the picture closely.
  Bitmap32 src(128, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x)
      src.SetPixel(x, y,
                   Argb(255, uint8_t(x * 2), uint8_t(y * 255 / 95),
                        uint8_t(128 + 100 * std::sin((x + y) / 9.0))));
  double error[2];
  for (bool dither : {false, true}) {
    QByteArray bytes;
    SaveOptions o;
    o.gifDither = dither;
    ASSERT_TRUE(EncodePicture(src, PictureFormat::Gif, &bytes, o).ok());
    const QImage back = ReadWithQt(bytes, "gif");
    ASSERT_EQ(back.size(), QSize(128, 96));
    // The bool indexes the array: error[0] is without dither, error[1] with it.
    error[dither] = BlockError(src, back);
  }
  EXPECT_LT(error[0], 6.0);
  EXPECT_LT(error[1], error[0]);  // dithering brings the local average closer
}

TEST(PictureWriter, TiffKeepsAlphaWhenAsked) {
  const Bitmap32 src = testing::MakePattern(23, 11, true);
  QByteArray bytes;
  SaveOptions o;
  o.keepAlpha = true;
  ASSERT_TRUE(EncodePicture(src, PictureFormat::Tiff, &bytes, o).ok());
  const Result<Picture> back = DecodePicture(bytes, PictureFormat::Tiff);
  ASSERT_TRUE(back.ok());
  // Our reader returns the straight, not premultiplied, pixels exactly, alpha included.
  EXPECT_EQ(back->bitmap, src);
  // Qt goes through premultiplied colour, so only fairly opaque pixels are compared with it.
  const QImage qt = ReadWithQt(bytes, "tiff");
  ASSERT_EQ(qt.size(), QSize(23, 11));
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 23; ++x)
      if (AlphaOf(src.Pixel(x, y)) >= 128) {
        // Each fairly opaque pixel is compared alone as a 1 × 1 bitmap, with tolerance 1 for
        // premultiplied rounding.
        Bitmap32 one(1, 1, src.Pixel(x, y));
        EXPECT_TRUE(testing::PicturesNear(one, qt.copy(x, y, 1, 1), testing::Within(1)))
            << x << "," << y;
      }
}

TEST(PictureWriter, FailuresComeBackAsText) {
  QTemporaryDir dir;
  const Bitmap32 src(4, 4, 0xFF000000);
  // A missing folder, an extension with no writer and an empty bitmap each fail, and the empty one
  // leaves no file behind.
  EXPECT_FALSE(SavePicture(src, dir.filePath("no/such/folder/a.png")).ok());
  EXPECT_FALSE(SavePicture(src, dir.filePath("a.xyz")).ok());
  EXPECT_FALSE(SavePicture(Bitmap32(), dir.filePath("empty.png")).ok());
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.png")));
}

// Fed in uneven bands, the row writer's file is byte for byte the whole picture's; rows that
// never come, or a folder that is not there, fail and leave no file.
TEST(PictureRowWriter, BandsGiveTheWholePicturesBytes) {
  QTemporaryDir dir;
  Bitmap32 src = Smooth(67, 41);
  src.SetPixel(3, 5, 0x40FF0000);  // alpha is dropped either way
  SaveOptions options;
  // dpi 150 goes into both files, so their headers must match byte for byte as well.
  options.dpi = 150;
  for (const char* name : {"a.jpg", "a.png"}) {
    SCOPED_TRACE(name);
    const QString whole = dir.filePath(QStringLiteral("whole-") + name);
    ASSERT_TRUE(SavePicture(src, whole, options).ok());
    ASSERT_TRUE(PictureRowWriter::Supports(whole));
    const QString banded = dir.filePath(QStringLiteral("banded-") + name);
    PictureRowWriter writer(banded, src.Width(), src.Height(), options);
    // The bands 0–1, an empty 1–1, then 1–17, 17–40 and 40–41 cover all 41 rows once, in order.
    for (const auto& [from, to] : {std::pair{0, 1}, {1, 1}, {1, 17}, {17, 40}, {40, 41}})
      ASSERT_TRUE(writer.WriteRows(src, from, to).ok());
    ASSERT_TRUE(writer.Finish().ok());
    EXPECT_EQ(ReadAll(banded), ReadAll(whole));

    const QString partial = dir.filePath(QStringLiteral("partial-") + name);
    PictureRowWriter cut(partial, src.Width(), src.Height(), options);
    // With only 30 of 41 rows written, Finish fails and removes the partial file.
    ASSERT_TRUE(cut.WriteRows(src, 0, 30).ok());
    EXPECT_FALSE(cut.Finish().ok());
    EXPECT_FALSE(QFile::exists(partial));

    PictureRowWriter nowhere(dir.filePath(QStringLiteral("no/such/") + name), 4, 4, options);
    // Rows are accepted even though the folder is missing. The failure comes from Finish, and its
    // text names the path.
    ASSERT_TRUE(nowhere.WriteRows(src, 0, 4).ok());
    const Status failed = nowhere.Finish();
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.text().contains(QStringLiteral("no/such"))) << failed.text().toStdString();
  }
  // BMP has no row writer, while the .jpg and .png paths above do.
  EXPECT_FALSE(PictureRowWriter::Supports(dir.filePath("a.bmp")));
  EXPECT_FALSE(PictureRowWriter(dir.filePath("e.png"), 0, 0, options).Finish().ok());
}

TEST(MaskBitmap, ExactTopDownLayoutReadBackByQtAndUs) {
  Bitmap32 src(3, 2);
  src.SetPixel(0, 0, 0x11223344), src.SetPixel(1, 0, 0xFF0000FF), src.SetPixel(2, 0, 0x00FFFFFF);
  src.SetPixel(0, 1, 0x80808080), src.SetPixel(1, 1, 0xFF000000), src.SetPixel(2, 1, 0x7F010203);
  QTemporaryDir dir;
  const QString path = dir.filePath("UserMask0.bmp");
  ASSERT_TRUE(SaveMaskBitmap(src, path).ok());
  const QByteArray f = ReadAll(path);
  // 54 header bytes (a 14-byte file header and a 40-byte info header) then 3 × 2 pixels of 4 bytes
  // make 78. At 32 bits a row needs no padding.
  ASSERT_EQ(f.size(), 54 + 3 * 2 * 4);
  auto le32 = [&](int at) {
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 |
           uint32_t(uint8_t(f[at + 2])) << 16 | uint32_t(uint8_t(f[at + 3])) << 24;
  };
  EXPECT_EQ(f.left(2), "BM");
  // BMP fields in order: total size 78, reserved 0, pixel data at 54, info header of 40, width 3.
  EXPECT_EQ(le32(2), 54u + 24u);
  EXPECT_EQ(le32(6), 0u);
  EXPECT_EQ(le32(10), 54u);
  EXPECT_EQ(le32(14), 40u);
  EXPECT_EQ(le32(18), 3u);
  // A negative height stores rows top down, so the first stored row is row 0.
  EXPECT_EQ(int32_t(le32(22)), -2);
  EXPECT_EQ(le32(26), 1u | (32u << 16));  // planes 1, 32 bits
  // Compression 0 means uncompressed, and the pixel data is 24 bytes. The resolution and palette
  // fields from 38 to 53 are all zero.
  EXPECT_EQ(le32(30), 0u);
  EXPECT_EQ(le32(34), 24u);
  for (int at = 38; at < 54; at += 4) EXPECT_EQ(le32(at), 0u);
  EXPECT_EQ(le32(54), 0x11223344u);       // first pixel of the top row: B,G,R,A bytes
  // Pixel (2, 1) lies (1 × 3 + 2) × 4 = 20 bytes past the data start.
  EXPECT_EQ(le32(54 + 20), 0x7F010203u);  // last pixel of the bottom row

  EXPECT_TRUE(testing::PicturesNear(src, ReadWithQt(f, "bmp"), testing::ColorsWithin(0)))
      << "mask-qt";
  // Our BMP reader takes the fourth byte as alpha, so the bitmap matches the source exactly.
  const Result<Picture> back = DecodePicture(f, PictureFormat::Bmp);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->bitmap, src);  // alpha included
}

// Each format says what its pixels are and how large they print: Qt's reader and ours both take
// the profile for sRGB, so the levels come back exactly as written, and 300 dpi for the size.
TEST(PictureWriter, FilesCarryTheSrgbProfileAndTheirResolution) {
  QTemporaryDir dir;
  const Bitmap32 src = testing::MakePattern(37, 22);
  struct Case {
    const char* file;
    // profile says whether the format can carry the sRGB profile. lossless says whether the pixels
    // must come back unchanged.
    bool profile, lossless;
  } cases[] = {
      {"a.jpg", true, false}, {"a.png", true, true}, {"a.tif", true, true}, {"a.bmp", false, true}};
  for (const Case& c : cases) {
    // Each format is saved with and without the profile requested, and the BMP case carries none
    // either way.
    for (const bool profile : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (profile ? " with a profile" : " without"));
      SaveOptions options;
      options.dpi = 300;
      options.srgbProfile = profile;
      const QString path = dir.filePath(QString::fromLatin1(c.file));
      ASSERT_TRUE(SavePicture(src, path, options).ok());
      const QImage qt(path);
      // 300 dpi is 300 / 0.0254 ≈ 11811.02 dots per metre, stored as 11811.
      EXPECT_EQ(qt.dotsPerMeterX(), 11811);
      EXPECT_EQ(qt.dotsPerMeterY(), 11811);
      EXPECT_EQ(qt.colorSpace().isValid(), profile && c.profile);
      if (profile && c.profile) {
        EXPECT_EQ(qt.colorSpace(), QColorSpace(QColorSpace::SRgb));
      }
      DecodeOptions srgb;
      srgb.convertToSrgb = true;
      const Result<Picture> ours = DecodePicture(ReadAll(path), FormatFromExtension(path), srgb);
      ASSERT_TRUE(ours.ok()) << ours.text().toStdString();
      // With convertToSrgb set, an embedded profile comes back as the sRGB profile bytes and an
      // absent one as an empty array.
      EXPECT_EQ(ours->color.icc, profile && c.profile ? imageio::SrgbIccProfile() : QByteArray());
      if (c.lossless) {
        EXPECT_TRUE(testing::PicturesNear(src, ours->bitmap, testing::Within(0)));
      }
    }
  }
}

}  // namespace
}  // namespace tessello
