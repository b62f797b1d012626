// Colour management: embedded profiles reach the conversion from every container that carries
// them, the converted pixels agree with Little CMS's own tool, our fast tables agree with the
// library, sRGB costs nothing, and a broken profile never fails a picture.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <atomic>
#include <map>
#include <thread>

#include "core/imageio/codec_fixtures.h"
#include "core/imageio/color_profile.h"
#include "core/imageio/decoders.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

// Fixtures that a profile is added to afterwards start with none of their own.
SaveOptions Untagged() {
  SaveOptions o;
  o.srgbProfile = false;
  return o;
}

using imageio::ColorPath;
using imageio::ColorPathOf;
using testing::ReadAll;
using testing::RunTool;
using testing::WriteBytes;

// Saturated and dark colours, where the spaces differ most, and smooth ramps between.
Bitmap32 ColourChart(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int band = y * 4 / h;
      const uint8_t t = uint8_t(x * 255 / (w - 1));
      const Color32 c = band == 0   ? Argb(255, t, uint8_t(255 - t), 0)
                        : band == 1 ? Argb(255, 0, t, uint8_t(255 - t))
                        : band == 2 ? Argb(255, uint8_t(t / 4), uint8_t(t / 8), uint8_t(t / 3))
                                    : Argb(255, t, t, uint8_t(t / 2 + 60));
      b.SetPixel(x, y, c);
    }
  return b;
}

// Every colour of the bitmap through transicc (perceptual, clipped to the device range).
Bitmap32 ConvertWithTransicc(const Bitmap32& in, const QString& profilePath) {
  std::map<Color32, Color32> colours;
  for (int y = 0; y < in.Height(); ++y)
    for (int x = 0; x < in.Width(); ++x) colours[in.Pixel(x, y) | 0xFF000000u] = 0;
  QByteArray input;
  for (const auto& [c, unused] : colours)
    input += QByteArray::number(RedOf(c)) + ' ' + QByteArray::number(GreenOf(c)) + ' ' +
             QByteArray::number(BlueOf(c)) + '\n';
  QByteArray output;
  EXPECT_TRUE(RunTool("transicc", {"-n", "-s", "-t0", "-i" + profilePath}, &output, input));
  QTextStream s(&output);
  for (auto& [c, converted] : colours) {
    double r = 0, g = 0, b = 0;
    s >> r >> g >> b;
    auto level = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    converted = Argb(255, level(r), level(g), level(b));
  }
  Bitmap32 out(in.Width(), in.Height());
  for (int y = 0; y < in.Height(); ++y)
    for (int x = 0; x < in.Width(); ++x)
      out.SetPixel(
          x, y,
          (colours[in.Pixel(x, y) | 0xFF000000u] & 0x00FFFFFFu) | (in.Pixel(x, y) & 0xFF000000u));
  return out;
}

double MeanDifference(const Bitmap32& a, const Bitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1000;
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int shift = 0; shift < 24; shift += 8)
        sum +=
            std::abs(int((a.Pixel(x, y) >> shift) & 0xFF) - int((b.Pixel(x, y) >> shift) & 0xFF));
  return sum / (3.0 * a.Width() * a.Height());
}

Result<Picture> DecodeAs(const QByteArray& bytes, bool convert) {
  DecodeOptions o;
  o.convertToSrgb = convert;
  return DecodePicture(bytes, PictureFormat::Unknown, o);
}

class ColourProfiles : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(ColourProfiles, P3AndAdobeRgbJpegsMatchTransicc) {
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(ColourChart(96, 64), PictureFormat::Jpeg, &jpeg, Untagged()).ok());
  struct Case {
    const char* name;
    QByteArray icc;
  };
  for (const Case& c :
       {Case{"p3", testing::DisplayP3Profile()}, Case{"adobe", testing::AdobeRgbProfile()}}) {
    WriteBytes(Path(QString(c.name) + ".icc"), c.icc);
    // Split over two APP2 chunks, as large profiles are.
    const QByteArray tagged = testing::WithJpegIcc(jpeg, c.icc, int(c.icc.size() / 2 + 1));
    const Result<Picture> raw = DecodeAs(tagged, false);
    const Result<Picture> converted = DecodeAs(tagged, true);
    ASSERT_TRUE(converted.ok()) << converted.text().toStdString();
    EXPECT_EQ(converted->color.icc, c.icc) << c.name;
    EXPECT_EQ(ColorPathOf(converted->color), ColorPath::Matrix) << c.name;
    const Bitmap32 want = ConvertWithTransicc(raw->bitmap, Path(QString(c.name) + ".icc"));
    EXPECT_TRUE(testing::PicturesNear(converted->bitmap, want.ToImage(), testing::Within(1)))
        << std::string(c.name) + " vs transicc";
    // Wide-gamut colours really moved: the conversion is not a no-op.
    EXPECT_GT(testing::ComparePictures(converted->bitmap, raw->bitmap).largest, 20) << c.name;
  }
}

// A JPEG decoded for a cell is converted after libjpeg has reduced it, on far fewer pixels.
// Averaging before the conversion instead of after moves a photo by a level or two. (Near the
// edge of sRGB's gamut, where a channel comes out close to 0 and its encoding is steep or
// clipped, the two orders part by several levels: the chart keeps to muted colours.)
TEST_F(ColourProfiles, ConvertingAfterAReducedDecodeMatchesConvertingFirst) {
  Bitmap32 chart(256, 192);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t ripple = uint8_t(((x / 3 + y / 5) % 7) * 3);  // detail that averaging blends
      chart.SetPixel(x, y,
                     Argb(255, uint8_t(100 + x / 4 + ripple), uint8_t(100 + y / 3),
                          uint8_t(110 + (x + y) / 8 + ripple / 2)));
    }
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(chart, PictureFormat::Jpeg, &jpeg, Untagged()).ok());
  for (const QByteArray& icc : {testing::DisplayP3Profile(), testing::AdobeRgbProfile()}) {
    const EmbeddedColor colour{icc, 0, 0};
    const QByteArray tagged = testing::WithJpegIcc(jpeg, icc);
    DecodeOptions o;
    o.sizeHint = 48;
    o.convertToSrgb = false;
    Bitmap32 reducedThenConverted = DecodePicture(tagged, PictureFormat::Jpeg, o)->bitmap;
    ASSERT_EQ(reducedThenConverted.Width(), 64);
    ASSERT_TRUE(imageio::ConvertToSrgb(reducedThenConverted, colour));
    o.convertToSrgb = true;
    EXPECT_EQ(DecodePicture(tagged, PictureFormat::Jpeg, o)->bitmap, reducedThenConverted);
    // The order alone, through one reducer: scaled then converted, converted then scaled. The
    // first rounds the average to a level before converting it, and the conversion stretches
    // that rounding by its slope, so single pixels may part by two levels; on average by far
    // less than one.
    const Bitmap32 whole = DecodeAs(tagged, false)->bitmap;
    Bitmap32 scaledFirst = Scaled(whole, 64, 48, Resampler::Draft);
    ASSERT_TRUE(imageio::ConvertToSrgb(scaledFirst, colour));
    Bitmap32 convertedFirst = whole;
    ASSERT_TRUE(imageio::ConvertToSrgb(convertedFirst, colour));
    const Bitmap32 convertedThenScaled = Scaled(convertedFirst, 64, 48, Resampler::Draft);
    EXPECT_TRUE(testing::PicturesNear(scaledFirst, convertedThenScaled, testing::Within(2)));
    EXPECT_LT(MeanDifference(scaledFirst, convertedThenScaled), 0.35);
  }
}

TEST_F(ColourProfiles, EveryContainerHandsOverItsProfile) {
  const QByteArray p3 = testing::DisplayP3Profile();
  WriteBytes(Path("p3.icc"), p3);
  const Bitmap32 chart = ColourChart(48, 32);
  SaveOptions keep = Untagged();
  keep.keepAlpha = true;
  ASSERT_TRUE(SavePicture(chart, Path("chart.png"), keep).ok());
  // ImageMagick assigns the profile to a picture that has none, without touching its pixels.
  for (const char* ext : {"png", "tif", "webp"}) {
    const QString out = Path(QString("p3.") + ext);
    QStringList args = {Path("chart.png"), "-profile", Path("p3.icc")};
    if (QString(ext) == "webp")
      args << "-define"
           << "webp:lossless=true";
    ASSERT_TRUE(RunTool("convert", args << out));
    const Result<Picture> r = DecodeAs(ReadAll(out), true);
    ASSERT_TRUE(r.ok()) << ext << ": " << r.text().toStdString();
    EXPECT_EQ(r->color.icc, p3) << ext;
  }
  // HEIF and AVIF: an ICC profile of their own, or the colour code points (12: Display P3).
  ASSERT_TRUE(
      RunTool("avifenc", {"-l", "--icc", Path("p3.icc"), Path("chart.png"), Path("icc.avif")}));
  ASSERT_TRUE(
      RunTool("avifenc", {"-l", "--cicp", "12/13/0", Path("chart.png"), Path("nclx.avif")}));
  // heif-enc 1.15 drops its colour options, so the HEIC is made through libheif itself.
  testing::HeifFixture nclx;
  nclx.nclxPrimaries = 12;
  nclx.quality = 95;
  WriteBytes(Path("nclx.heic"), testing::EncodeHeif(chart, nclx));
  const Result<Picture> withIcc = DecodeAs(ReadAll(Path("icc.avif")), true);
  EXPECT_EQ(withIcc->color.icc, p3);
  const Bitmap32 want = ConvertWithTransicc(chart, Path("p3.icc"));
  EXPECT_TRUE(testing::PicturesNear(withIcc->bitmap, want.ToImage(), testing::Within(1)))
      << "avif icc";
  for (const char* name : {"nclx.avif", "nclx.heic"}) {
    const Result<Picture> r = DecodeAs(ReadAll(Path(name)), true);
    ASSERT_TRUE(r.ok()) << name << ": " << r.text().toStdString();
    EXPECT_EQ(r->color.cicpPrimaries, 12) << name;
    EXPECT_EQ(r->color.cicpTransfer, 13) << name;
    // The code points describe Display P3: transicc with that profile, on the decoded pixels.
    const Bitmap32 unconverted = DecodeAs(ReadAll(Path(name)), false)->bitmap;
    EXPECT_TRUE(testing::PicturesNear(
        r->bitmap, ConvertWithTransicc(unconverted, Path("p3.icc")).ToImage(), testing::Within(1)))
        << name;
  }
  // JPEG XL, lossless: the profile comes through the decoder.
  ASSERT_TRUE(RunTool("cjxl", {Path("p3.png"), Path("p3.jxl"), "-d", "0"}));
  const Result<Picture> jxl = DecodeAs(ReadAll(Path("p3.jxl")), true);
  ASSERT_TRUE(jxl.ok()) << jxl.text().toStdString();
  EXPECT_TRUE(testing::PicturesNear(jxl->bitmap, want.ToImage(), testing::Within(1)))
      << "jxl lossless p3";
  // Lossy: libjxl hands out sRGB itself, which needs no conversion afterwards.
  ASSERT_TRUE(RunTool("cjxl", {Path("p3.png"), Path("lossy.jxl"), "-d", "0.5"}));
  const Result<Picture> lossy = DecodeAs(ReadAll(Path("lossy.jxl")), true);
  ASSERT_TRUE(lossy.ok()) << lossy.text().toStdString();
  EXPECT_EQ(ColorPathOf(lossy->color), ColorPath::None);
  // Lossy coding moves single pixels at the chart's hard edges; on average it stays close, and far
  // closer than the unconverted chart would be.
  EXPECT_LT(MeanDifference(lossy->bitmap, want), 2.0);
  EXPECT_GT(MeanDifference(chart, want), 4.0);
}

// CMYK inks (stored bytes, inverted for Adobe's files) through transicc, in its percent units.
Bitmap32 CmykWithTransicc(const std::vector<uint8_t>& samples, bool inverted, int w, int h,
                          const QString& profilePath) {
  QByteArray input;
  for (size_t i = 0; i < samples.size(); ++i) {
    const int ink = inverted ? 255 - samples[i] : samples[i];
    input += QByteArray::number(ink * 100.0 / 255.0, 'f', 4) + (i % 4 == 3 ? '\n' : ' ');
  }
  QByteArray output;
  EXPECT_TRUE(RunTool("transicc", {"-n", "-s", "-t0", "-i" + profilePath}, &output, input));
  QTextStream s(&output);
  Bitmap32 out(w, h);
  auto level = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double r = 0, g = 0, b = 0;
      s >> r >> g >> b;
      out.SetPixel(x, y, Argb(255, level(r), level(g), level(b)));
    }
  return out;
}

// Adobe's inverted CMYK and plain CMYK, with their profile: converted through it (as transicc
// does); without one, or when conversion is off, plain ink arithmetic.
TEST_F(ColourProfiles, CmykJpegsGoThroughTheirProfile) {
  const QByteArray icc = testing::CmykProfile();
  WriteBytes(Path("cmyk.icc"), icc);
  EXPECT_EQ(ColorPathOf({icc, 0, 0}), ColorPath::Cmyk);
  const Bitmap32 chart = ColourChart(48, 32);
  for (const bool adobe : {true, false}) {
    const std::string name = adobe ? "adobe" : "plain";
    const QByteArray plain = testing::WriteCmykJpeg(chart, JCS_CMYK, adobe);
    const QByteArray tagged = testing::WithJpegIcc(plain, icc);
    const Result<Picture> r = DecodeAs(tagged, true);
    ASSERT_TRUE(r.ok()) << name << ": " << r.text().toStdString();
    EXPECT_EQ(r->color.icc, icc);
    const Bitmap32 want =
        CmykWithTransicc(testing::ReadCmykSamples(plain), adobe, 48, 32, Path("cmyk.icc"));
    // Little CMS runs 8-bit CMYK through a precalculated four-dimensional table (23 points a
    // side), transicc through the profile's own 9-point table in floating point: interpolating
    // the one table over the other moves single colours by up to three levels, the average far
    // less.
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, want.ToImage(), testing::Within(3)))
        << name + " vs transicc";
    EXPECT_LT(MeanDifference(r->bitmap, want), 0.5) << name;
    const Bitmap32 naive = DecodeAs(plain, true)->bitmap;
    EXPECT_GT(testing::ComparePictures(naive, want).largest, 20) << name;
    EXPECT_EQ(DecodeAs(tagged, false)->bitmap, naive) << name;
  }
}

TEST_F(ColourProfiles, FastTablesAgreeWithLittleCms) {
  // Every 5th level of each channel: 52³ colours.
  Bitmap32 cube(52 * 52, 52);
  for (int r = 0; r < 52; ++r)
    for (int g = 0; g < 52; ++g)
      for (int b = 0; b < 52; ++b)
        cube.SetPixel(r * 52 + g, b, Argb(255, uint8_t(r * 5), uint8_t(g * 5), uint8_t(b * 5)));
  const double bt2020[6] = {0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
  const double prophoto[6] = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
  // Imaginary primaries so far out that the matrix to sRGB outgrows the packed sums: Little CMS
  // converts.
  const double imaginary[6] = {1.5, -0.5, -1.0, 2.0, 0.05, -0.9};
  struct Case {
    const char* name;
    EmbeddedColor color;
    ColorPath path;
  };
  const Case cases[] = {
      {"p3", {testing::DisplayP3Profile(), 0, 0}, ColorPath::Matrix},
      {"adobe", {testing::AdobeRgbProfile(), 0, 0}, ColorPath::Matrix},
      {"bt2020 gamma 1.8",
       {testing::RgbProfile(bt2020, cmsBuildGamma(nullptr, 1.8)), 0, 0},
       ColorPath::Matrix},
      {"cicp bt2020/bt709", {QByteArray(), 9, 1}, ColorPath::Matrix},
      {"prophoto gamma 1.8",
       {testing::RgbProfile(prophoto, cmsBuildGamma(nullptr, 1.8)), 0, 0},
       ColorPath::Matrix},
      {"imaginary primaries",
       {testing::RgbProfile(imaginary, cmsBuildGamma(nullptr, 2.2)), 0, 0},
       ColorPath::Lcms},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorPathOf(c.color), c.path) << c.name;
    Bitmap32 fast = cube, reference = cube;
    ASSERT_TRUE(imageio::ConvertToSrgb(fast, c.color)) << c.name;
    ASSERT_TRUE(imageio::ConvertToSrgbWithLcms(reference, c.color)) << c.name;
    EXPECT_TRUE(testing::PicturesNear(fast, reference.ToImage(), testing::Within(1)))
        << std::string("fast vs lcms ") + c.name;
  }
  // Grey: a grey JPEG under a gamma 1.8 grey profile.
  Bitmap32 grey(256, 1);
  for (int v = 0; v < 256; ++v) grey.SetPixel(v, 0, Argb(255, uint8_t(v), uint8_t(v), uint8_t(v)));
  const EmbeddedColor g18{testing::GrayProfile(1.8), 0, 0};
  EXPECT_EQ(ColorPathOf(g18), ColorPath::Gray);
  Bitmap32 fast = grey, reference = grey;
  ASSERT_TRUE(imageio::ConvertToSrgb(fast, g18));
  ASSERT_TRUE(imageio::ConvertToSrgbWithLcms(reference, g18));
  EXPECT_TRUE(testing::PicturesNear(fast, reference.ToImage(), testing::Within(0)))
      << "grey table vs lcms";
  EXPECT_NE(fast.Pixel(64, 0), grey.Pixel(64, 0));
}

// Both kernels, the plain one and (where the processor has it) the wide one.
TEST_F(ColourProfiles, MatrixKernelsMatchLittleCmsForEveryLevel) {
  // Each channel through all 256 levels with the other two at the ends and the middle of their
  // range, and the grey ramp: every table entry is used, and saturated colours drive the sums far
  // below zero and past white, where the kernels must clamp. Rows of 256 pixels, so the wide
  // kernel converts them whole.
  const int others[3] = {0, 128, 255};
  Bitmap32 levels(256, 3 * 9 + 1);
  for (int v = 0; v < 256; ++v) {
    for (int ch = 0; ch < 3; ++ch)
      for (int k = 0; k < 9; ++k) {
        int rgb[3];
        rgb[ch] = v;
        rgb[(ch + 1) % 3] = others[k / 3];
        rgb[(ch + 2) % 3] = others[k % 3];
        levels.SetPixel(v, ch * 9 + k,
                        Argb(255, uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])));
      }
    levels.SetPixel(v, 27, Argb(255, uint8_t(v), uint8_t(v), uint8_t(v)));
  }
  const double bt2020[6] = {0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
  const double prophoto[6] = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
  const std::pair<const char*, QByteArray> profiles[] = {
      {"p3", testing::DisplayP3Profile()},
      {"adobe", testing::AdobeRgbProfile()},
      {"prophoto gamma 1.8", testing::RgbProfile(prophoto, cmsBuildGamma(nullptr, 1.8))},
      {"bt2020 gamma 2.2", testing::RgbProfile(bt2020, cmsBuildGamma(nullptr, 2.2))},
  };
  for (const auto& [name, icc] : profiles) {
    const EmbeddedColor color{icc, 0, 0};
    ASSERT_EQ(ColorPathOf(color), ColorPath::Matrix) << name;
    Bitmap32 plain = levels, reference = levels;
    ASSERT_TRUE(imageio::ConvertToSrgb(plain, color, imageio::MatrixKernel::Plain)) << name;
    ASSERT_TRUE(imageio::ConvertToSrgbWithLcms(reference, color)) << name;
    EXPECT_TRUE(testing::PicturesNear(plain, reference.ToImage(), testing::Within(1)))
        << std::string("plain kernel, every level, ") + name;
    if (!imageio::HasWideMatrixKernel()) continue;
    const auto kernel = imageio::MatrixKernel::Best;
    const std::string form = "wide kernel, ";
    Bitmap32 wide = levels;
    ASSERT_TRUE(imageio::ConvertToSrgb(wide, color, kernel)) << name;
    EXPECT_TRUE(testing::PicturesNear(wide, reference.ToImage(), testing::Within(1)))
        << form + "every level, " + name;
    EXPECT_TRUE(testing::PicturesNear(wide, plain.ToImage(), testing::Within(1)))
        << form + "against plain, " + name;
    // Alpha passes through untouched.
    Bitmap32 translucent = levels;
    for (int y = 0; y < translucent.Height(); ++y)
      for (int x = 0; x < translucent.Width(); ++x)
        translucent.SetPixel(x, y, (translucent.Pixel(x, y) & 0xFFFFFFu) | Color32(x ^ y) << 24);
    Bitmap32 want = translucent;
    ASSERT_TRUE(imageio::ConvertToSrgb(translucent, color, kernel));
    ASSERT_TRUE(imageio::ConvertToSrgb(want, color, imageio::MatrixKernel::Plain));
    for (int y = 0; y < want.Height(); ++y)
      for (int x = 0; x < want.Width(); ++x)
        ASSERT_EQ(AlphaOf(translucent.Pixel(x, y)), AlphaOf(want.Pixel(x, y))) << form << name;
  }
  if (!imageio::HasWideMatrixKernel())
    GTEST_SKIP() << "plain kernel checked; the wide one does not run here (no AVX-512 VBMI and "
                    "VNNI, or the plain kernels forced)";
}

// Where the wide kernel runs, colour JPEGs with a matrix profile skip libjpeg's RGB step and go
// from YCbCr to sRGB in one pass. That must give the very pixels of decoding to RGB and then
// converting: with the chroma halved or whole, reduced by the DCT or decoded for a cell with the
// plain upsampling (which libjpeg merges with its RGB step), and on widths whose last pixels the
// plain kernel takes.
TEST_F(ColourProfiles, JpegYccFoldedIntoTheConversionMatchesConvertingRgb) {
  if (!imageio::JpegColourStepFolds())
    GTEST_SKIP() << "built against a libjpeg-turbo whose colour step is not folded";
  if (!imageio::HasWideMatrixKernel())
    GTEST_SKIP() << "the decoder folds only where the wide kernel runs, and it does not run here";
  // Saturated ramps for chroma at its extremes (where the levels clamp), and a hash for every
  // mixture in between.
  Bitmap32 chart = ColourChart(203, 77);
  for (int y = 0; y < chart.Height(); y += 2)
    for (int x = 0; x < chart.Width(); ++x) {
      const uint32_t h = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u);
      chart.SetPixel(x, y, Argb(255, uint8_t(h >> 7), uint8_t(h >> 15), uint8_t(h >> 23)));
    }
  struct Decode {
    const char* name;
    int hint, coverWidth, coverHeight;
  };
  const Decode decodes[] = {
      {"full size", 0, 0, 0}, {"five eighths", 40, 0, 0}, {"a cell", 0, 100, 38}};
  for (const QByteArray& icc : {testing::DisplayP3Profile(), testing::AdobeRgbProfile()}) {
    ASSERT_TRUE(imageio::RowConversion({icc, 0, 0}).TakesJpegYcc());
    for (const auto& [h, v] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{2, 1}}) {
      const QByteArray jpeg = testing::WithJpegIcc(testing::WriteYccJpeg(chart, h, v), icc);
      for (const Decode& d : decodes) {
        DecodeOptions o;
        o.sizeHint = d.hint;
        o.coverWidth = d.coverWidth;
        o.coverHeight = d.coverHeight;
        o.convertToSrgb = false;
        Bitmap32 want = DecodePicture(jpeg, PictureFormat::Jpeg, o)->bitmap;
        ASSERT_NE(want.Width() % 64, 0) << d.name;
        ASSERT_TRUE(imageio::ConvertToSrgb(want, {icc, 0, 0}));
        o.convertToSrgb = true;
        const Result<Picture> folded = DecodePicture(jpeg, PictureFormat::Jpeg, o);
        ASSERT_TRUE(folded.ok() && folded->convertedToSrgb);
        EXPECT_TRUE(testing::PicturesNear(folded->bitmap, want))
            << d.name << ", sampling " << h << "x" << v;
      }
    }
  }
}

// The folded kernel against libjpeg's arithmetic written out plainly, for every pair of chroma
// levels and lightness at both ends and between: every clamp and rounding of the RGB step.
void ExpectLibjpegArithmetic(const imageio::RowConversion& conversion) {
  constexpr int kPixels = 256 * 256;
  std::vector<uint8_t> ys(kPixels), cbs(kPixels), crs(kPixels);
  std::vector<Color32> folded(kPixels), want(kPixels);
  for (const int lightness : {0, 1, 77, 128, 200, 254, 255}) {
    for (int i = 0; i < kPixels; ++i) {
      const int y = lightness, cb = i & 0xFF, cr = i >> 8;
      ys[size_t(i)] = uint8_t(y), cbs[size_t(i)] = uint8_t(cb), crs[size_t(i)] = uint8_t(cr);
      // libjpeg's tables: 16-bit fractions, half added before the shift, then clamped.
      auto clamp = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
      const long half = 1L << 15;
      want[size_t(i)] =
          Argb(255, clamp(y + int((std::lround(1.40200 * 65536) * (cr - 128) + half) >> 16)),
               clamp(y + int((-std::lround(0.34414 * 65536) * (cb - 128) -
                              std::lround(0.71414 * 65536) * (cr - 128) + half) >>
                             16)),
               clamp(y + int((std::lround(1.77200 * 65536) * (cb - 128) + half) >> 16)));
    }
    conversion.Apply(want.data(), kPixels);
    conversion.ApplyJpegYcc(ys.data(), cbs.data(), crs.data(), folded.data(), kPixels);
    for (int i = 0; i < kPixels; ++i)
      ASSERT_EQ(folded[size_t(i)], want[size_t(i)])
          << "y " << lightness << ", cb " << (i & 0xFF) << ", cr " << (i >> 8);
  }
}

// With the plain kernel on every processor, and with the wide one where it runs.
TEST_F(ColourProfiles, JpegYccKernelKeepsLibjpegArithmeticForEveryChroma) {
  for (const auto kernel : {imageio::MatrixKernel::Plain, imageio::MatrixKernel::Best}) {
    SCOPED_TRACE(kernel == imageio::MatrixKernel::Plain ? "plain kernel" : "wide kernel");
    ExpectLibjpegArithmetic(imageio::RowConversion({testing::DisplayP3Profile(), 0, 0}, kernel));
    if (!imageio::HasWideMatrixKernel())
      GTEST_SKIP() << "plain kernel checked; the wide one does not run here";
  }
}

TEST_F(ColourProfiles, SrgbCostsNothingAndBrokenProfilesAreIgnored) {
  const Bitmap32 chart = ColourChart(32, 16);
  const QByteArray p3 = testing::DisplayP3Profile();
  QByteArray badTag = p3;
  badTag.truncate(p3.size() - 40);  // the tag table points past the end
  QByteArray cmyk;
  {
    cmsHPROFILE p = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300);
    cmyk = testing::SaveProfile(p);
  }
  struct Case {
    const char* name;
    EmbeddedColor color;
    ColorPath path;
  };
  const Case cases[] = {
      {"little cms's srgb", {testing::SrgbProfileBytes(), 0, 0}, ColorPath::None},
      {"srgb rebuilt from its parameters",
       {testing::RgbProfile(std::array<double, 6>{0.64, 0.33, 0.30, 0.60, 0.15, 0.06}.data(),
                            testing::SrgbCurve()),
        0, 0},
       ColorPath::None},
      {"cicp srgb", {QByteArray(), 1, 13}, ColorPath::None},
      {"cicp unspecified", {QByteArray(), 2, 2}, ColorPath::None},
      {"cicp unknown primaries", {QByteArray(), 200, 13}, ColorPath::None},
      {"garbage", {QByteArray(3000, 'x'), 0, 0}, ColorPath::Ignored},
      {"truncated", {p3.left(100), 0, 0}, ColorPath::Ignored},
      {"tag past the end", {badTag, 0, 0}, ColorPath::Ignored},
      {"device link", {cmyk, 0, 0}, ColorPath::Ignored},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorPathOf(c.color), c.path) << c.name;
    Bitmap32 b = chart;
    EXPECT_FALSE(imageio::ConvertToSrgb(b, c.color)) << c.name;
    EXPECT_EQ(b, chart) << c.name;
  }
  // A grey profile over colour pixels does not describe them: left alone.
  Bitmap32 b = chart;
  EXPECT_FALSE(imageio::ConvertToSrgb(b, {testing::GrayProfile(1.8), 0, 0}));
  EXPECT_EQ(b, chart);
  // A JPEG with a broken profile still decodes, as sRGB.
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(chart, PictureFormat::Jpeg, &jpeg, Untagged()).ok());
  const Result<Picture> r = DecodeAs(testing::WithJpegIcc(jpeg, badTag), true);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_EQ(r->bitmap, DecodeAs(jpeg, true)->bitmap);
}

TEST_F(ColourProfiles, ThreadsShareConversionsAndKeepAlpha) {
  Bitmap32 chart = ColourChart(64, 32);
  for (int x = 0; x < 64; ++x)
    chart.SetPixel(x, 0, (chart.Pixel(x, 0) & 0x00FFFFFFu) | 0x40000000u);
  const EmbeddedColor profiles[] = {{testing::DisplayP3Profile(), 0, 0},
                                    {testing::AdobeRgbProfile(), 0, 0},
                                    {QByteArray(), 9, 1}};
  Bitmap32 once[3];
  for (int i = 0; i < 3; ++i) {
    once[i] = chart;
    imageio::ConvertToSrgb(once[i], profiles[i]);
    EXPECT_EQ(AlphaOf(once[i].Pixel(5, 0)), 0x40);
  }
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 20; ++k) {
        Bitmap32 b = chart;
        imageio::ConvertToSrgb(b, profiles[(t + k) % 3]);
        if (!(b == once[(t + k) % 3])) ++mismatches;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace tessello
