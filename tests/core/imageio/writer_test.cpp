// Every writer's file read back by Qt's reader; the mask bitmap byte by byte.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/imageio/picture_format.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "core/imageio/picture_test_util.h"

namespace tessello {
namespace {

using testing::ReadBytes;
using testing::ReadWithQt;

Bitmap32 Smooth(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Argb(255, uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(128 + (x - y) / 4)));
  return b;
}

TEST(PictureWriter, FilesReadBackByQtWithTheSamePixels) {
  QTemporaryDir dir;
  const Bitmap32 pattern = testing::MakePattern(37, 22);
  struct Case { const char* file; const char* qtFormat; bool smooth; int tolerance; };
  for (const Case& c : {Case{"a.jpg", "jpg", true, 6}, Case{"a.JPEG", "jpg", true, 6}, Case{"a.png", "png", false, 0},
                        Case{"a.bmp", "bmp", false, 0}}) {
    const Bitmap32 src = c.smooth ? Smooth(64, 48) : pattern;
    const QString path = dir.filePath(c.file);
    ASSERT_EQ(SavePicture(src, path), "") << c.file;
    testing::ExpectClose(src, ReadWithQt(ReadBytes(path), c.qtFormat), c.tolerance, c.file);
  }
}

TEST(PictureWriter, JpegQualityAndAlphaOptions) {
  const Bitmap32 src = Smooth(64, 48);
  QByteArray low, high;
  SaveOptions o;
  o.jpegQuality = 20;
  ASSERT_EQ(EncodePicture(src, PictureFormat::Jpeg, &low, o), "");
  ASSERT_EQ(EncodePicture(src, PictureFormat::Jpeg, &high), "");  // 95 by default
  EXPECT_LT(low.size(), high.size());

  // Alpha is dropped unless asked for; then PNG keeps it exactly.
  const Bitmap32 translucent = testing::MakePattern(9, 7, true);
  QByteArray flat, withAlpha;
  ASSERT_EQ(EncodePicture(translucent, PictureFormat::Png, &flat), "");
  o.keepAlpha = true;
  ASSERT_EQ(EncodePicture(translucent, PictureFormat::Png, &withAlpha, o), "");
  EXPECT_FALSE(DecodePicture(flat, PictureFormat::Png).hasAlpha);
  testing::ExpectClose(translucent, ReadWithQt(flat, "png"), 0, "png-flat", false);
  testing::ExpectClose(translucent, ReadWithQt(withAlpha, "png"), 0, "png-alpha", true);
}

TEST(PictureWriter, FailuresComeBackAsText) {
  QTemporaryDir dir;
  const Bitmap32 src(4, 4, 0xFF000000);
  EXPECT_NE(SavePicture(src, dir.filePath("no/such/folder/a.png")), "");
  EXPECT_NE(SavePicture(src, dir.filePath("a.xyz")), "");
  EXPECT_NE(SavePicture(Bitmap32(), dir.filePath("empty.png")), "");
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.png")));
}

TEST(MaskBitmap, ExactTopDownLayoutReadBackByQtAndUs) {
  Bitmap32 src(3, 2);
  src.SetPixel(0, 0, 0x11223344), src.SetPixel(1, 0, 0xFF0000FF), src.SetPixel(2, 0, 0x00FFFFFF);
  src.SetPixel(0, 1, 0x80808080), src.SetPixel(1, 1, 0xFF000000), src.SetPixel(2, 1, 0x7F010203);
  QTemporaryDir dir;
  const QString path = dir.filePath("UserMask0.bmp");
  ASSERT_EQ(SaveMaskBitmap(src, path), "");
  const QByteArray f = ReadBytes(path);
  ASSERT_EQ(f.size(), 54 + 3 * 2 * 4);
  auto le32 = [&](int at) {
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
           uint32_t(uint8_t(f[at + 3])) << 24;
  };
  EXPECT_EQ(f.left(2), "BM");
  EXPECT_EQ(le32(2), 54u + 24u);
  EXPECT_EQ(le32(6), 0u);
  EXPECT_EQ(le32(10), 54u);
  EXPECT_EQ(le32(14), 40u);
  EXPECT_EQ(le32(18), 3u);
  EXPECT_EQ(int32_t(le32(22)), -2);
  EXPECT_EQ(le32(26), 1u | (32u << 16));  // planes 1, 32 bits
  EXPECT_EQ(le32(30), 0u);
  EXPECT_EQ(le32(34), 24u);
  for (int at = 38; at < 54; at += 4) EXPECT_EQ(le32(at), 0u);
  EXPECT_EQ(le32(54), 0x11223344u);       // first pixel of the top row: B,G,R,A bytes
  EXPECT_EQ(le32(54 + 20), 0x7F010203u);  // last pixel of the bottom row

  testing::ExpectClose(src, ReadWithQt(f, "bmp"), 0, "mask-qt", false);
  const DecodeResult back = DecodePicture(f, PictureFormat::Bmp);
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.bitmap, src);  // alpha included
}

}  // namespace
}  // namespace tessello
