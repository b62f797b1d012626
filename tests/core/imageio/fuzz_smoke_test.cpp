// Random damage to small valid files of every format: each decode must come back (with a picture
// or an error) without a crash, a sanitizer report or a hang. Seeds are fixed, so a failure
// repeats.
#include <gtest/gtest.h>

#include <random>

#include <QTemporaryDir>

#include "core/imageio/codec_fixtures.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"

namespace tessello {
namespace {

QByteArray Mutate(const QByteArray& in, std::mt19937& rng) {
  QByteArray b = in;
  const int kind = int(rng() % 4);
  const int edits = 1 + int(rng() % 8);
  for (int e = 0; e < edits && !b.isEmpty(); ++e) {
    const qsizetype at = qsizetype(rng() % uint32_t(b.size()));
    switch (kind) {
      case 0:
        b[at] = char(rng());
        break;  // random byte
      case 1:
        b[at] = char(uint8_t(b[at]) ^ (1u << (rng() % 8)));
        break;  // one bit
      case 2:
        b[at] = char((rng() & 1) ? 0xFF : 0x00);
        break;  // extreme values in size fields
      default:
        b.truncate(at);
        break;  // cut off
    }
  }
  return b;
}

struct Seed {
  const char* ext;
  QByteArray bytes;
};

// Decodes `rounds` damaged copies of each seed, every other one with a small size hint (which
// takes the reduced paths: JPEG scaling, RAW previews, HEIF thumbnails); returns how many still
// gave a picture.
int DecodeDamaged(const std::vector<Seed>& seeds, int rounds, std::mt19937& rng) {
  int decoded = 0;
  for (const Seed& s : seeds) {
    EXPECT_FALSE(s.bytes.isEmpty()) << s.ext;
    const PictureFormat f = FormatFromExtension(QString("a.") + s.ext);
    EXPECT_TRUE(DecodePicture(s.bytes, f).ok()) << s.ext << " seed must be valid";
    for (int i = 0; i < rounds; ++i) {
      DecodeOptions o;
      o.sizeHint = (i & 1) ? 8 : 0;
      const Result<Picture> r = DecodePicture(Mutate(s.bytes, rng), f, o);
      if (r.ok()) {
        ++decoded;
        EXPECT_FALSE(r->bitmap.Empty());
      } else {
        EXPECT_FALSE(r.text().isEmpty());
      }
    }
  }
  return decoded;
}

TEST(DecoderFuzzSmoke, DamagedFilesNeverCrash) {
  const Bitmap32 src = testing::MakePattern(24, 16, true);
  const QImage image = src.ToImage();
  std::vector<Seed> seeds;
  for (const char* ext : {"jpg", "png", "gif", "tif", "bmp"}) {
    QByteArray out;
    SaveOptions o;
    o.keepAlpha = true;
    ASSERT_TRUE(EncodePicture(src, FormatFromExtension(QString("a.") + ext), &out, o).ok()) << ext;
    seeds.push_back({ext, out});
  }
  seeds.push_back({"bmp", EncodeMaskBitmap(src)});
  for (const char* ext : {"ico", "ppm", "xpm", "webp", "tga"})
    seeds.push_back({ext, testing::WriteWithQt(image, ext == QByteArray("tga") ? "tga" : ext)});
  // Qt writes no TGA; one made by hand (24-bit, run-length) stands in.
  QByteArray tga("\0\0\x0A\0\0\0\0\0\0\0\0\0\x04\0\x02\0\x18\0", 18);
  tga += QByteArray("\x83\x10\x20\x30\x03\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 17);
  seeds.back().bytes = tga;

  std::mt19937 rng(20240611);
  // Some damage is survivable; the loop really decoded pictures.
  EXPECT_GT(DecodeDamaged(seeds, 250, rng), 0);
}

TEST(DecoderFuzzSmoke, DamagedPhoneAndCameraFilesNeverCrash) {
  const Bitmap32 src = testing::MakePattern(24, 16, true);
  QTemporaryDir dir;
  SaveOptions keep;
  keep.keepAlpha = true;
  ASSERT_TRUE(SavePicture(src, dir.filePath("s.png"), keep).ok());
  ASSERT_TRUE(testing::RunTool("cjxl", {dir.filePath("s.png"), dir.filePath("s.jxl")}));
  QByteArray preview;
  ASSERT_TRUE(EncodePicture(src, PictureFormat::Jpeg, &preview).ok());
  QByteArray p3Jpeg = testing::WithJpegIcc(preview, testing::DisplayP3Profile());
  testing::HeifFixture turnedWithThumb, av1;
  turnedWithThumb.orientation = 6;
  turnedWithThumb.thumbnailSize = 8;
  av1.codec = heif_compression_AV1;
  const std::vector<Seed> seeds = {
      {"heic", testing::EncodeHeif(src, turnedWithThumb)},
      {"avif", testing::EncodeHeif(src, av1)},
      {"jxl", testing::ReadAll(dir.filePath("s.jxl"))},
      {"dng", testing::MakeDng(testing::MakePattern(32, 24), 1)},
      {"dng", testing::MakeDng(testing::MakePattern(32, 24), 6, preview, 24, 16)},
      {"jpg", p3Jpeg},  // damage in the profile as well as in the picture
  };
  std::mt19937 rng(20240612);
  EXPECT_GT(DecodeDamaged(seeds, 120, rng), 0);
}

}  // namespace
}  // namespace tessello
