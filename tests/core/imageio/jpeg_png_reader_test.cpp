// JPEG and PNG decoding checked against Qt's readers on files made here.
// jpeglib.h uses FILE and size_t without declaring them.
#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <random>
#include <vector>

#include "core/imageio/codec_fixtures.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::MakePattern;
using testing::ReadWithQt;
using testing::WriteWithQt;

// Smooth gradients (red 40..219, green 30..229, blue 71..220) keep JPEG loss and scaling
// differences small, so tight tolerances hold.
Bitmap32 MakeSmooth(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Argb(255, uint8_t(40 + x * 180 / w), uint8_t(30 + y * 200 / h),
                      uint8_t(220 - (x + y) * 150 / (w + h))));
  return b;
}

// A hint of 0 asks for the full-size decode, as the first size-hint case shows.
Result<Picture> Decode(const QByteArray& bytes, PictureFormat ext, int hint = 0) {
  DecodeOptions o;
  o.sizeHint = hint;
  return DecodePicture(bytes, ext, o);
}

// ---- JPEG -------------------------------------------------------------------------------

TEST(JpegReader, MatchesQtForColourAndGrey) {
  const QImage colour = MakePattern(157, 93).ToImage();
  for (const QImage& src : {colour, colour.convertToFormat(QImage::Format_Grayscale8)}) {
    const QByteArray bytes = WriteWithQt(src, "jpg", 90);
    const Result<Picture> r = Decode(bytes, PictureFormat::Jpeg);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_FALSE(r->hasAlpha);
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "jpg"), testing::Within(2)))
        << "jpeg-vs-qt";
  }
}

TEST(JpegReader, SizeHintPicksSmallestScaleNotBelowHint) {
  const QByteArray bytes = WriteWithQt(MakeSmooth(800, 600).ToImage(), "jpg", 90);
  struct Case {
    int hint, w, h;
  };
  // Sizes are eighths of 800x600, and each case's height is the smallest that still reaches the
  // hint: 75 gives 1/8 (100x75), 76 rules that out and gives 2/8 (200x150), 151 gives 3/8
  // (300x225), and a hint above 600 stays at full size.
  for (const Case& c : {Case{0, 800, 600}, Case{75, 100, 75}, Case{76, 200, 150},
                        Case{150, 200, 150}, Case{151, 300, 225}, Case{300, 400, 300},
                        Case{450, 600, 450}, Case{600, 800, 600}, Case{2000, 800, 600}}) {
    const Result<Picture> r = Decode(bytes, PictureFormat::Jpeg, c.hint);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->bitmap.Width(), c.w) << "hint " << c.hint;
    EXPECT_EQ(r->bitmap.Height(), c.h) << "hint " << c.hint;
    EXPECT_EQ(r->width, 800);  // the stored size is reported whatever the scale
  }
  // The reduced decode shows the same picture: compare with Qt's full decode shrunk by 4.
  const Result<Picture> quarter = Decode(bytes, PictureFormat::Jpeg, 150);
  // Qt's full decode smoothly scaled to 200x150 is the reference for the hint-150 decode;
  // tolerance 6 covers the different ways of shrinking.
  const QImage shrunk =
      ReadWithQt(bytes, "jpg").scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_TRUE(testing::PicturesNear(quarter->bitmap, shrunk, testing::Within(6)))
      << "jpeg-quarter-scale";
}

TEST(JpegReader, ExifOrientationTurnsPhotoUprightLikeQt) {
  const QByteArray plain = WriteWithQt(MakePattern(64, 40).ToImage(), "jpg", 95);
  // Each orientation is tagged in both byte orders; orientations 5 to 8 swap the sides, so the
  // reported width becomes 40.
  for (int o = 1; o <= 8; ++o)
    for (bool le : {false, true}) {
      const QByteArray bytes = testing::WithExifOrientation(plain, o, le);
      const Result<Picture> r = Decode(bytes, PictureFormat::Jpeg);
      ASSERT_TRUE(r.ok()) << r.text().toStdString();
      EXPECT_TRUE(
          testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "jpg", true), testing::Within(2)))
          << "exif-" + std::to_string(o);
      EXPECT_EQ(r->width, o >= 5 ? 40 : 64);
    }
}

TEST(JpegReader, CmykAndYcckDecodeToTheRightColours) {
  const Bitmap32 src = MakeSmooth(96, 64);
  struct Case {
    const char* name;
    J_COLOR_SPACE space;
    bool adobe;
    int tolerance;
  };
  for (const Case& c :
       {Case{"cmyk-adobe", JCS_CMYK, true, 8}, Case{"ycck-adobe", JCS_YCCK, true, 8},
        Case{"cmyk-plain", JCS_CMYK, false, 8}}) {
    // Each case writes the smooth source as a four-channel JPEG in the given colour space, with or
    // without the Adobe marker, and checks the decode against the source within 8.
    const QByteArray bytes = testing::WriteCmykJpeg(src, c.space, c.adobe);
    const Result<Picture> r = Decode(bytes, PictureFormat::Jpeg);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, src, testing::Within(c.tolerance))) << c.name;
    // Qt's reader assumes the Adobe convention, so it is a second opinion for those files.
    if (c.adobe) {
      EXPECT_TRUE(testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "jpg"), testing::Within(3)))
          << c.name;
    }
  }
}

// ---- PNG --------------------------------------------------------------------------------

struct PngCase {
  const char* name;
  int colorType;
  int depth;
  bool interlaced;
  bool trns;
};

// Writes random samples with libpng so every colour type, depth and interlacing can be made.
QByteArray WritePng(const PngCase& c, int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  // Samples per pixel: RGB 3, RGBA 4, grey with alpha 2, palette and grey 1.
  const int channels = c.colorType == PNG_COLOR_TYPE_RGB          ? 3
                       : c.colorType == PNG_COLOR_TYPE_RGBA       ? 4
                       : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
  // Row length in bytes rounds the bit count up; e.g. 23 pixels of 4-bit palette is 92 bits, (92 +
  // 7) / 8 = 12 bytes. Every byte, padding bits included, is random.
  const size_t rowBytes = (size_t(w) * size_t(channels) * size_t(c.depth) + 7) / 8;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes));
  for (auto& row : rows)
    for (auto& v : row) v = png_byte(rng());
  QByteArray out;
  // Writes go into the QByteArray through the io pointer; the flush callback does nothing since
  // there is nothing to flush.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        static_cast<QByteArray*>(png_get_io_ptr(p))
            ->append(reinterpret_cast<const char*>(d), qsizetype(n));
      },
      [](png_structp) {});
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), c.depth, c.colorType,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The palette has 2^depth entries, so every random index a sample can hold is in range.
    std::vector<png_color> pal(size_t(1) << c.depth);
    for (auto& e : pal) e = {png_byte(rng()), png_byte(rng()), png_byte(rng())};
    png_set_PLTE(png, info, pal.data(), int(pal.size()));
    if (c.trns) {
      // Alpha is given for only the first half of the palette; entries past the tRNS list are
      // opaque.
      std::vector<png_byte> alpha(pal.size() / 2);
      for (auto& a : alpha) a = png_byte(rng());
      png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    }
  } else if (c.trns) {
    // The first pixel's value becomes the transparent colour key.
    const png_byte* p = rows[0].data();
    png_color_16 key{};
    // Sample i of the first pixel: 16-bit samples are big-endian byte pairs, 8-bit ones single
    // bytes, and below 8 bits the first sample is the top depth bits of the first byte. Since the
    // key comes from the first pixel, at least one pixel matches it.
    auto sample = [&](int i) -> png_uint_16 {
      return c.depth == 16  ? png_uint_16((p[2 * i] << 8) | p[2 * i + 1])
             : c.depth == 8 ? p[i]
                            : png_uint_16(p[0] >> (8 - c.depth));
    };
    if (c.colorType == PNG_COLOR_TYPE_RGB)
      key.red = sample(0), key.green = sample(1), key.blue = sample(2);
    else
      key.gray = sample(0);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // libpng needs the header before the rows and the end chunk after them; destroying the structs
  // frees both.
  png_write_info(png, info);
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngReader, EveryColourTypeDepthAndInterlaceMatchesQt) {
  const PngCase cases[] = {
      {"rgba8-interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgba16-interlaced", PNG_COLOR_TYPE_RGBA, 16, true, false},
      {"rgb8-colour-key", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"palette4-trns-interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
      {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
      {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey2-key", PNG_COLOR_TYPE_GRAY, 2, true, true},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey16-interlaced", PNG_COLOR_TYPE_GRAY, 16, true, false},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
  };
  for (const PngCase& c : cases) {
    const QByteArray bytes = WritePng(c, 23, 17, 7);
    const Result<Picture> r = Decode(bytes, PictureFormat::Png);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    // Alpha is expected for a tRNS chunk or for colour types whose alpha bit is set.
    const bool alpha = c.trns || (c.colorType & PNG_COLOR_MASK_ALPHA);
    EXPECT_EQ(r->hasAlpha, alpha) << c.name;
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, ReadWithQt(bytes, "png"), testing::Within(1)))
        << c.name;
    // Seven passes reduce to the same area average as rows in order.
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Png, r->bitmap, 9, 5, c.name);
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Png, r->bitmap, 3, 16, c.name);
  }
}

TEST(PngReader, HeaderOnlyGivesSizeWithoutPixels) {
  const QByteArray bytes = WritePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false}, 31, 9, 1);
  DecodeOptions o;
  // Header-only decoding reports the stored width and height while leaving the bitmap empty.
  o.headerOnly = true;
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Png, o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->width, 31);
  EXPECT_EQ(r->height, 9);
  EXPECT_TRUE(r->bitmap.Empty());
}

}  // namespace
}  // namespace tessello
