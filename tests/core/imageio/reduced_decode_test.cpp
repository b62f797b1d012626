// Pictures reduced while they decode: the size chosen for the options, the pixels against decoding
// whole and scaling, and the proportions a collage cell takes from them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "core/engine/photo_decoration.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "core/imageio/row_sink.h"

namespace tessello {
namespace {

using imageio::DecodeSize;
using imageio::DecodeSizeFor;

// Noise over a gradient with patches of every alpha: area averaging that weighs a pixel wrongly,
// or loses the fraction of a pixel at a cell's edge, shows at once.
Bitmap32 NoisyPicture(int w, int h, bool alpha) {
  Bitmap32 b = testing::MakePattern(w, h, alpha);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const Color32 p = b.Pixel(x, y);
      const uint8_t a = alpha && ((x / 16 + y / 16) % 3 == 0) ? uint8_t(seed >> 24) : AlphaOf(p);
      b.SetPixel(x, y, Argb(a, uint8_t(RedOf(p) ^ (seed >> 8)), GreenOf(p), BlueOf(p)));
    }
  return b;
}

TEST(ReducedDecode, CellSizesMatchDecodingWholeThenScaling) {
  struct Case {
    const char* name;
    PictureFormat format;
    bool alpha;
  };
  const Case formats[] = {{"png-alpha", PictureFormat::Png, true},
                          {"tiff-alpha", PictureFormat::Tiff, true},
                          {"bmp", PictureFormat::Bmp, false},
                          {"gif", PictureFormat::Gif, false}};
  // Awkward ratios, one side unchanged, one pixel, and a near-identity.
  const int covers[][2] = {{53, 40}, {211, 9}, {1, 1}, {200, 157}, {17, 150}};
  for (const Case& c : formats) {
    SaveOptions o;
    o.keepAlpha = c.alpha;
    o.gifDither = false;
    QByteArray bytes;
    ASSERT_TRUE(EncodePicture(NoisyPicture(211, 157, c.alpha), c.format, &bytes, o).ok());
    const Result<Picture> whole = DecodePicture(bytes, c.format);
    ASSERT_TRUE(whole.ok()) << c.name;
    for (const auto& cover : covers)
      testing::ExpectReducedLikeWhole(bytes, c.format, whole->bitmap, cover[0], cover[1], c.name);
  }
}

TEST(ReducedDecode, SizeChosenForTheOptions) {
  DecodeOptions cover;
  cover.coverWidth = 400;
  cover.coverHeight = 300;
  DecodeOptions hint;
  hint.sizeHint = 500;
  struct Case {
    const char* name;
    const DecodeOptions& o;
    int w, h;
    bool quarterTurn;
    DecodeSize want;
  };
  const Case cases[] = {
      {"cover-smaller", cover, 4000, 3000, false, {400, 300, true, true}},
      {"cover-turned", cover, 3000, 4000, true, {300, 400, true, true}},
      {"cover-equal", cover, 400, 300, false, {400, 300, false, false}},
      {"cover-larger-side", cover, 390, 3000, false, {390, 3000, false, false}},
      {"hint-ordinary-photo", hint, 6000, 4000, false, {6000, 4000, false, false}},
      {"hint-below-picture", hint, 300, 100000, false, {300, 100000, false, false}},
  };
  for (const Case& c : cases) {
    const DecodeSize s = DecodeSizeFor(c.o, c.w, c.h, c.quarterTurn);
    EXPECT_EQ(s.width, c.want.width) << c.name;
    EXPECT_EQ(s.height, c.want.height) << c.name;
    EXPECT_EQ(s.reduced, c.want.reduced) << c.name;
    EXPECT_EQ(s.toCoverSize, c.want.toCoverSize) << c.name;
  }
  // A very large picture for a hint alone: its proportions kept, never below the hint, and a
  // bitmap of bounded size.
  for (const auto& [w, h] : {std::pair{20000, 20000}, std::pair{30000, 5000}, {5000, 60000}}) {
    const DecodeSize s = DecodeSizeFor(hint, w, h);
    EXPECT_TRUE(s.reduced) << w << "x" << h;
    EXPECT_FALSE(s.toCoverSize);
    EXPECT_GE(std::min(s.width, s.height), 500) << w << "x" << h;
    EXPECT_LE(double(s.width) * s.height, 17e6) << w << "x" << h;
    EXPECT_NEAR(double(s.width) / s.height, double(w) / h, 0.01 * w / h) << w << "x" << h;
    // Rows out of order keep sums over the whole reduced picture: made smaller still.
    const DecodeSize scattered = imageio::ScatteredRowSink::SizeFor(s, w, h);
    EXPECT_TRUE(scattered.reduced);
    EXPECT_LE(double(scattered.width) * scattered.height, double(3 << 20)) << w << "x" << h;
    EXPECT_NEAR(double(scattered.width) / scattered.height, double(w) / h, 0.01 * w / h);
  }
  // A cell's size is kept as it is.
  const DecodeSize cell = DecodeSizeFor(cover, 20000, 20000);
  const DecodeSize scatteredCell = imageio::ScatteredRowSink::SizeFor(cell, 20000, 20000);
  EXPECT_EQ(scatteredCell.width, 400);
  EXPECT_TRUE(scatteredCell.toCoverSize);
}

TEST(ReducedDecode, CellKeepsThePhotosOwnProportions) {
  QTemporaryDir dir;
  const QString path = dir.filePath("wide.png");
  ASSERT_TRUE(SavePicture(testing::MakePattern(300, 100), path).ok());
  double aspect = 0;
  const Result<Bitmap32> cell = LoadPhotoToView(path, 40, 40, 40, &aspect);
  ASSERT_TRUE(cell.ok()) << cell.text().toStdString();
  EXPECT_EQ(cell->Width(), 40);
  EXPECT_EQ(cell->Height(), 40);
  EXPECT_DOUBLE_EQ(aspect, 3.0);
}

}  // namespace
}  // namespace tessello
