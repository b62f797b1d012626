// GIF and TIFF decoding against Qt's readers on files made here with giflib, libtiff and Qt.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::ReadWithQt;
using testing::WriteWithQt;

// Describes one single-frame GIF: the logical screen size, where the frame sits on it and its
// size, whether rows are stored interlaced, the palette index that is transparent (-1 for none),
// and whether the 16-colour map belongs to the frame instead of the screen.
struct GifCase {
  const char* name;
  int screenW, screenH, left, top, frameW, frameH;
  bool interlace;
  int transparent;
  bool localMap;
};

// Palette entry i as an opaque colour; for i in 0..15 red steps by 16 (0 to 240) and green falls
// by 13 (255 to 60), so no two entries are alike.
Color32 GifColour(int i) {
  return Argb(255, uint8_t(i * 16), uint8_t(255 - i * 13), uint8_t((i * 71) & 255));
}
// Palette index of frame pixel (x, y), always 0..15; e.g. (5, 2) gives (15 + 10 + 1) % 16 = 10.
int GifIndex(int x, int y) { return (x * 3 + y * 5 + x / 4) % 16; }

// A one-frame GIF and the pixels a correct reader shows for it.
QByteArray WriteGif(const GifCase& c, Bitmap32* expected) {
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {RedOf(GifColour(i)), GreenOf(GifColour(i)), BlueOf(GifColour(i))};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  QByteArray out;
  int err = 0;
  // The write callback appends each block giflib hands it to the QByteArray passed as user data,
  // so the file is built in memory; returning n reports every byte as written.
  GifFileType* g = EGifOpen(
      &out,
      [](GifFileType* f, const GifByteType* d, int n) {
        static_cast<QByteArray*>(f->UserData)->append(reinterpret_cast<const char*>(d), n);
        return n;
      },
      &err);
  // Selects GIF89a, which the graphics control extension written below belongs to.
  EGifSetGifVersion(g, true);
  // Colour resolution 8 and background index 0; the screen gets the map only when the frame does
  // not carry its own.
  EGifPutScreenDesc(g, c.screenW, c.screenH, 8, 0, c.localMap ? nullptr : map);
  if (c.transparent >= 0) {
    // Graphics control extension: a first byte of 1 sets the transparency flag, the two delay
    // bytes are 0, and the last byte is the transparent index. It is written before the image
    // descriptor so it applies to this frame.
    const GifByteType gce[4] = {1, 0, 0, GifByteType(c.transparent)};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
  }
  EGifPutImageDesc(g, c.left, c.top, c.frameW, c.frameH, c.interlace, c.localMap ? map : nullptr);
  std::vector<int> order;
  // Interlaced GIFs store rows in four passes: every 8th from 0, every 8th from 4, every 4th from
  // 2, every 2nd from 1. For frameH 11 the order is 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9; each row
  // still gets the indices of its own y.
  if (c.interlace) {
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < c.frameH; y += (start == 0 || start == 4) ? 8 : start == 2 ? 4 : 2)
        order.push_back(y);
  } else {
    for (int y = 0; y < c.frameH; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(c.frameW));
  for (int y : order) {
    for (int x = 0; x < c.frameW; ++x) line[size_t(x)] = GifPixelType(GifIndex(x, y));
    EGifPutLine(g, line.data(), c.frameW);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);

  // The expected canvas spans both the screen and the frame, so a frame reaching past the screen
  // is kept whole: for "frame-beyond-screen" a 10x10 screen with a 19x11 frame at (5, 4) gives
  // 24x15. Pixels the frame does not cover stay 0, transparent black.
  expected->SetSize(std::max(c.screenW, c.left + c.frameW), std::max(c.screenH, c.top + c.frameH),
                    0);
  for (int y = 0; y < c.frameH; ++y)
    for (int x = 0; x < c.frameW; ++x) {
      const int i = GifIndex(x, y);
      // Pixels holding the transparent index are expected as 0; every other index as its palette
      // colour.
      expected->SetPixel(c.left + x, c.top + y, i == c.transparent ? 0 : GifColour(i));
    }
  return out;
}

TEST(GifReader, FirstFrameWithTransparencyAndInterlace) {
  const GifCase cases[] = {
      {"plain", 19, 11, 0, 0, 19, 11, false, -1, false},
      {"interlaced-local-map", 19, 23, 0, 0, 19, 23, true, -1, true},
      {"transparent", 19, 11, 0, 0, 19, 11, false, 3, false},
      {"offset-frame", 30, 20, 5, 4, 19, 11, false, -1, false},
      {"frame-beyond-screen", 10, 10, 5, 4, 19, 11, false, 2, true},
      {"interlaced-offset-transparent", 30, 33, 6, 3, 19, 23, true, 3, false},
  };
  for (const GifCase& c : cases) {
    Bitmap32 expected;
    const QByteArray bytes = WriteGif(c, &expected);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Gif);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    // Alpha is expected when an index is transparent or when the frame starts right of the
    // screen's left edge and leaves uncovered pixels.
    EXPECT_EQ(r->hasAlpha, c.transparent >= 0 || c.left > 0) << c.name;
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Gif, expected, 7, 4, c.name);
    // Frames starting at the left edge are also compared exactly with Qt's reader; the other cases
    // are checked only against the expected bitmap built above.
    if (c.left == 0) {
      EXPECT_TRUE(testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "gif"), testing::Within(0)))
          << c.name;
    }
  }
}

// Two full 8x8 frames, the first all index 0 (red) and the second all index 1 (blue), both using
// the screen's map; an all-red result shows the second frame was not drawn over the first.
TEST(GifReader, ReadsOnlyTheFirstFrameOfAnAnimation) {
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  QByteArray bytes;
  int err = 0;
  GifFileType* g = EGifOpen(
      &bytes,
      [](GifFileType* f, const GifByteType* d, int n) {
        static_cast<QByteArray*>(f->UserData)->append(reinterpret_cast<const char*>(d), n);
        return n;
      },
      &err);
  EGifPutScreenDesc(g, 8, 8, 8, 0, map);
  for (GifPixelType index : {GifPixelType(0), GifPixelType(1)}) {
    EGifPutImageDesc(g, 0, 0, 8, 8, false, nullptr);
    std::vector<GifPixelType> line(8, index);
    for (int y = 0; y < 8; ++y) EGifPutLine(g, line.data(), 8);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Gif);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_EQ(r->bitmap, Bitmap32(8, 8, 0xFFFF0000));
}

// A TIFF with an orientation tag, written with libtiff.
QByteArray WriteOrientedTiff(const Bitmap32& b, int orientation) {
  // libtiff writes to a path, so the file goes into a temporary directory and is read back into
  // bytes before the directory is removed on return.
  QTemporaryDir dir;
  const QString path = dir.filePath("o.tif");
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(b.Width()));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(b.Height()));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The orientation value 1..8 is stored as given; the pixels are written in the bitmap's own row
  // order.
  TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
  std::vector<uint8_t> row(static_cast<size_t>(b.Width()) * 3);
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 p = b.Pixel(x, y);
      // Interleaved 8-bit RGB, three bytes per pixel to match PLANARCONFIG_CONTIG; the bitmap's
      // alpha is dropped.
      row[size_t(x) * 3] = RedOf(p), row[size_t(x) * 3 + 1] = GreenOf(p),
                      row[size_t(x) * 3 + 2] = BlueOf(p);
    }
    TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
  }
  // Closing flushes the directory and pixel data; the file is complete only after this, so it must
  // precede the read.
  TIFFClose(t);
  return testing::ReadAll(path);
}

// 16-bit RGB in one deflated strip: a layout libtiff turns into colour, read row by row.
QByteArray WriteDeepOneStripTiff(const Bitmap32& b) {
  QTemporaryDir dir;
  const QString path = dir.filePath("deep.tif");
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(b.Width()));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(b.Height()));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  // Rows per strip equal to the height makes the whole deflated picture a single strip.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(b.Height()));
  std::vector<uint16_t> row(static_cast<size_t>(b.Width()) * 3);
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 p = b.Pixel(x, y);
      // Multiplying by 257 repeats the byte in both halves, e.g. 0xAB becomes 0xABAB and 255
      // becomes 65535, so taking the high byte back gives the exact 8-bit value the test expects.
      row[size_t(x) * 3] = uint16_t(RedOf(p) * 257);
      row[size_t(x) * 3 + 1] = uint16_t(GreenOf(p) * 257);
      row[size_t(x) * 3 + 2] = uint16_t(BlueOf(p) * 257);
    }
    TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
  }
  TIFFClose(t);
  return testing::ReadAll(path);
}

TEST(TiffReader, DeepSamplesInOneStripReadExactly) {
  const Bitmap32 picture = testing::MakePattern(37, 23, false);
  const QByteArray bytes = WriteDeepOneStripTiff(picture);
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Tiff);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_TRUE(testing::PicturesNear(r->bitmap, picture));
  testing::ExpectReducedLikeWhole(bytes, PictureFormat::Tiff, picture, 11, 6, "deep one strip");
}

TEST(TiffReader, QtWrittenVariantsMatchQt) {
  // Alpha from 128 up: Qt's reader and ours both pass through premultiplied colour here, and
  // fainter pixels would round apart.
  Bitmap32 translucent = testing::MakePattern(29, 17, true);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 29; ++x) {
      const Color32 p = translucent.Pixel(x, y);
      // Alpha is remapped to 128 + a/2, so 0 becomes 128 and 255 becomes 255, keeping every pixel
      // at least half opaque.
      translucent.SetPixel(x, y, (p & 0xFFFFFFu) | (Color32(128 + AlphaOf(p) / 2) << 24));
    }
  const QImage src = translucent.ToImage();
  struct Case {
    const char* name;
    QImage image;
  };
  const Case cases[] = {
      {"rgba", src},
      {"rgb", src.convertToFormat(QImage::Format_RGB32)},
      {"grey", src.convertToFormat(QImage::Format_Grayscale8)},
      {"indexed", src.convertToFormat(QImage::Format_Indexed8)},
      {"mono", src.convertToFormat(QImage::Format_Mono)},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = WriteWithQt(c.image, "tiff");
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Tiff);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    // Both go through premultiplied alpha, so faint pixels may round differently.
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "tiff"),
                                      testing::Within(c.image.hasAlphaChannel() ? 3 : 0)))
        << c.name;
    // The reduced decode is compared with this reader's own full decode, since that is what Qt was
    // matched against.
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Tiff, r->bitmap, 11, 6, c.name);
  }
}

TEST(TiffReader, OrientationTagTurnsThePictureLikeQt) {
  const Bitmap32 src = testing::MakePattern(12, 7);
  // All eight orientation values; the file is rewritten for each.
  for (int o = 1; o <= 8; ++o) {
    const QByteArray bytes = WriteOrientedTiff(src, o);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Tiff);
    ASSERT_TRUE(r.ok()) << o;
    EXPECT_TRUE(
        testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "tiff", true), testing::Within(0)))
        << "tiff-orientation-" + std::to_string(o);
    // The cover is upright; the stored picture is reduced to its turned sides.
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Tiff, r->bitmap, 5, 3,
                                    "tiff-orientation-" + std::to_string(o));
  }
}

TEST(TiffReader, TruncatedAndCorruptFilesFail) {
  const QByteArray bytes = WriteWithQt(testing::MakePattern(64, 64).ToImage(), "tiff");
  EXPECT_FALSE(DecodePicture(bytes.left(bytes.size() / 2), PictureFormat::Tiff).ok());
  QByteArray badOffset = bytes;
  // Bytes 4..7 of a TIFF header hold the first directory offset; in either byte order these four
  // bytes point far beyond the end of a 64x64 file.
  badOffset[4] = char(0xF0), badOffset[5] = char(0xFF), badOffset[6] = char(0xFF),
  badOffset[7] = char(0x7F);
  const Result<Picture> r = DecodePicture(badOffset, PictureFormat::Tiff);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.text().isEmpty());
}

}  // namespace
}  // namespace tessello
