// HEIF, AVIF, JPEG XL and camera RAW: pixels against each library's own decoding tool, the
// orientation rules of each container, the size-hint fast paths, and damaged files.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>

#include "core/engine/photo_decoration.h"
#include "core/imageio/codec_fixtures.h"
#include "core/imageio/decoders.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "support/picture_compare.h"

// libx265, which makes the HEIC fixtures, keeps some allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

namespace tessello {
namespace {

using testing::MakePattern;
using testing::ReadAll;
using testing::RunTool;
using testing::WriteBytes;

// Four blocks of distinct colours: each of the eight turns and mirrors arranges them differently.
Bitmap32 Quadrants(int w, int h) {
  Bitmap32 b(w, h);
  const Color32 colours[4] = {0xFFE02020u, 0xFF20C020u, 0xFF2040E0u, 0xFFF0F0F0u};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, colours[(y >= h / 2) * 2 + (x >= w / 2)]);
  return b;
}

// The centre of each block of an upright picture against the expected one.
void ExpectSameQuadrants(const Bitmap32& got, const Bitmap32& want, int tolerance,
                         const std::string& what) {
  ASSERT_EQ(got.Width(), want.Width()) << what;
  ASSERT_EQ(got.Height(), want.Height()) << what;
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      const int x = want.Width() / 4 + qx * want.Width() / 2;
      const int y = want.Height() / 4 + qy * want.Height() / 2;
      const Color32 a = got.Pixel(x, y), b = want.Pixel(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_LE(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), tolerance)
            << what << " at " << x << "," << y;
    }
}

Bitmap32 Turned(Bitmap32 b, int orientation) {
  imageio::ApplyOrientation(b, orientation);
  return b;
}

// A picture read back by Qt from a PNG or TIFF a tool wrote, its pixels as stored.
Bitmap32 ReadToolOutput(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QImage img = reader.read();
  EXPECT_FALSE(img.isNull()) << path.toStdString();
  return Bitmap32::FromImage(img.convertToFormat(QImage::Format_ARGB32));
}

// 16-bit PNG samples reduced to 8 bits by rounding, as a reference for deep pictures.
Bitmap32 ReadDeepPngRounded(const QString& path) {
  const QImage img = QImage(path).convertToFormat(QImage::Format_RGBA64);
  Bitmap32 b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgba64*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgba64 c = row[x];
      b.SetPixel(x, y,
                 Argb(imageio::To8Bits(c.alpha(), 65535), imageio::To8Bits(c.red(), 65535),
                      imageio::To8Bits(c.green(), 65535), imageio::To8Bits(c.blue(), 65535)));
    }
  }
  return b;
}

Result<Picture> Decode(const QByteArray& bytes, PictureFormat ext, int hint = 0) {
  DecodeOptions o;
  o.sizeHint = hint;
  return DecodePicture(bytes, ext, o);
}

class PhoneCameraFormats : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString SavePng(const Bitmap32& b, const QString& name) const {
    SaveOptions o;
    o.keepAlpha = true;
    EXPECT_TRUE(SavePicture(b, Path(name), o).ok());
    return Path(name);
  }
  QTemporaryDir dir;
};

TEST_F(PhoneCameraFormats, HeifAndAvifPixelsMatchTheLibrariesOwnDecoders) {
  const Bitmap32 src = MakePattern(64, 48, true);
  const QString png = SavePng(src, "src.png");
  struct Case {
    const char* name;
    QString encoder;
    QStringList encode;
    QString decoder;
    QStringList decode;
    PictureFormat format;
  };
  const Case cases[] = {
      {"heic",
       "heif-enc",
       {"-q", "90", png, "-o", Path("a.heic")},
       "heif-convert",
       {Path("a.heic"), Path("heic.png")},
       PictureFormat::Heif},
      {"avif",
       "avifenc",
       {"-s", "10", png, Path("a.avif")},
       "avifdec",
       {Path("a.avif"), Path("avif.png")},
       PictureFormat::Avif},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RunTool(c.encoder, c.encode)) << c.name;
    ASSERT_TRUE(RunTool(c.decoder, c.decode)) << c.name;
    const QByteArray bytes = ReadAll(Path(QString("a.") + c.name));
    const Result<Picture> r = Decode(bytes, PictureFormat::Unknown);  // by content alone
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_EQ(r->format, c.format) << c.name;
    EXPECT_TRUE(r->hasAlpha) << c.name;
    EXPECT_EQ(r->width, 64);
    EXPECT_EQ(r->height, 48);
    const Bitmap32 theirs = ReadToolOutput(Path(QString(c.name) + ".png"));
    // libavif turns YUV into RGB with its own rounding; libheif's tool is our own decoder's code.
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, theirs.ToImage(),
                                      testing::Within(c.format == PictureFormat::Heif ? 0 : 2)))
        << std::string(c.name) + " vs tool";
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, src.ToImage(), testing::Within(40)))
        << std::string(c.name) + " vs source";
  }
}

TEST_F(PhoneCameraFormats, DeepHeifAndAvifAreRoundedTo8Bits) {
  // A 16-bit source with values between 8-bit levels, so truncation and rounding differ.
  QImage deep(48, 32, QImage::Format_RGBA64);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x)
      deep.setPixelColor(x, y,
                         QColor::fromRgba64(uint16_t(x * 1365), uint16_t(y * 2047 + 129),
                                            uint16_t(40000 - x * y * 20), 65535));
  ASSERT_TRUE(deep.save(Path("deep.png")));
  ASSERT_TRUE(RunTool("avifenc", {"-l", "-d", "10", Path("deep.png"), Path("deep.avif")}));
  ASSERT_TRUE(RunTool("avifdec", {"-d", "16", Path("deep.avif"), Path("deep-avif.png")}));
  ASSERT_TRUE(
      RunTool("heif-enc", {"-b", "10", "-q", "95", Path("deep.png"), "-o", Path("deep.heic")}));
  ASSERT_TRUE(RunTool("heif-convert", {Path("deep.heic"), Path("deep-heic.png")}));
  for (const char* name : {"avif", "heic"}) {
    const Result<Picture> r =
        Decode(ReadAll(Path(QString("deep.") + name)), PictureFormat::Unknown);
    ASSERT_TRUE(r.ok()) << name << ": " << r.text().toStdString();
    const Bitmap32 want = ReadDeepPngRounded(Path(QString("deep-") + name + ".png"));
    // The tools' 16-bit output is our 10-bit value scaled up; rounding both ways agrees within 1.
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, want.ToImage(), testing::Within(1)))
        << std::string("deep ") + name;
  }
}

TEST_F(PhoneCameraFormats, HeifContainerTurnsApplyOnceAndExifOrientationIsIgnored) {
  const Bitmap32 stored = Quadrants(48, 32);
  for (int o = 1; o <= 8; ++o) {
    // Every file also claims EXIF orientation 6, as phones' files do besides their irot.
    testing::HeifFixture f;
    f.orientation = o;
    f.exifOrientation = 6;
    const QByteArray heic = testing::EncodeHeif(stored, f);
    ASSERT_FALSE(heic.isEmpty());
    const Result<Picture> r = Decode(heic, PictureFormat::Heif);
    ASSERT_TRUE(r.ok()) << o << ": " << r.text().toStdString();
    const Bitmap32 want = Turned(stored, o);
    ExpectSameQuadrants(r->bitmap, want, 40, "orientation " + std::to_string(o));
    EXPECT_EQ(r->width, want.Width()) << o;
    DecodeOptions header;
    header.headerOnly = true;
    const Result<Picture> h = DecodePicture(heic, PictureFormat::Heif, header);
    EXPECT_EQ(h->width, want.Width()) << o;
    EXPECT_EQ(h->height, want.Height()) << o;
  }
  // avifenc's own properties: irot counts quarter turns anticlockwise; imir 0 mirrors top to
  // bottom, 1 left to right.
  const QString png = SavePng(stored, "q.png");
  struct Turn {
    QStringList args;
    int orientation;
  };
  for (const Turn& t :
       {Turn{{"--irot", "1"}, 8}, Turn{{"--irot", "2"}, 3}, Turn{{"--irot", "3"}, 6},
        Turn{{"--imir", "0"}, 4}, Turn{{"--imir", "1"}, 2}}) {
    ASSERT_TRUE(
        RunTool("avifenc", QStringList{"-s", "10"} + t.args + QStringList{png, Path("t.avif")}));
    const Result<Picture> r = Decode(ReadAll(Path("t.avif")), PictureFormat::Avif);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    ExpectSameQuadrants(r->bitmap, Turned(stored, t.orientation), 40,
                        t.args.join(' ').toStdString());
  }
}

TEST_F(PhoneCameraFormats, HeifStoredThumbnailServesSmallSizeHints) {
  testing::HeifFixture f;
  f.orientation = 6;
  f.thumbnailSize = 64;
  const QByteArray heic = testing::EncodeHeif(MakePattern(256, 192), f);
  const Result<Picture> small = Decode(heic, PictureFormat::Heif, 40);
  ASSERT_TRUE(small.ok()) << small.text().toStdString();
  // The thumbnail is turned like the picture; the result still tells the picture's size.
  EXPECT_EQ(small->bitmap.Width(), 48);
  EXPECT_EQ(small->bitmap.Height(), 64);
  EXPECT_EQ(small->width, 192);
  EXPECT_EQ(small->height, 256);
  const Result<Picture> large = Decode(heic, PictureFormat::Heif, 100);
  EXPECT_EQ(large->bitmap.Width(), 192);
  EXPECT_EQ(Decode(heic, PictureFormat::Heif)->bitmap.Height(), 256);
}

TEST_F(PhoneCameraFormats, JxlLosslessPixelsMatchDjxlAndTheSource) {
  const Bitmap32 src = MakePattern(64, 48, true);
  const QString png = SavePng(src, "src.png");
  ASSERT_TRUE(RunTool("cjxl", {png, Path("a.jxl"), "-d", "0"}));
  ASSERT_TRUE(RunTool("djxl", {Path("a.jxl"), Path("djxl.png")}));
  const Result<Picture> r = Decode(ReadAll(Path("a.jxl")), PictureFormat::Jxl);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_EQ(r->format, PictureFormat::Jxl);
  EXPECT_TRUE(r->hasAlpha);
  EXPECT_TRUE(testing::PicturesNear(r->bitmap, src.ToImage(), testing::Within(0)))
      << "jxl lossless vs source";
  EXPECT_TRUE(testing::PicturesNear(r->bitmap, QImage(Path("djxl.png")), testing::Within(0)))
      << "jxl vs djxl";
}

TEST_F(PhoneCameraFormats, JxlTurnsByTheOrientationItCarries) {
  // cjxl keeps a JPEG's EXIF orientation in the codestream when it repacks the JPEG.
  QByteArray plain;
  ASSERT_TRUE(EncodePicture(Quadrants(48, 32), PictureFormat::Jpeg, &plain).ok());
  for (int o = 1; o <= 8; ++o) {
    const QString jpg = Path(QString("o%1.jpg").arg(o)), jxl = Path(QString("o%1.jxl").arg(o));
    WriteBytes(jpg, testing::WithExifOrientation(plain, o, true));
    ASSERT_TRUE(RunTool("cjxl", {jpg, jxl}));
    const Result<Picture> r = Decode(ReadAll(jxl), PictureFormat::Jxl);
    ASSERT_TRUE(r.ok()) << o << ": " << r.text().toStdString();
    const Result<Picture> viaJpeg = Decode(ReadAll(jpg), PictureFormat::Jpeg);
    ExpectSameQuadrants(r->bitmap, viaJpeg->bitmap, 3, "jxl orientation " + std::to_string(o));
    EXPECT_EQ(r->width, viaJpeg->width) << o;
  }
}

TEST_F(PhoneCameraFormats, RawFullAndHalfSizeMatchLibRawsOwnTool) {
  for (int o : {1, 3, 6, 8}) {
    const QString dng = Path(QString("o%1.dng").arg(o));
    WriteBytes(dng, testing::MakeDng(MakePattern(64, 48), o));
    // dcraw_emu with the camera's white balance, writing 8-bit sRGB TIFFs beside the file.
    ASSERT_TRUE(RunTool("dcraw_emu", {"-w", "-T", dng}));
    QFile::remove(Path("full.tiff"));
    ASSERT_TRUE(QFile::rename(dng + ".tiff", Path("full.tiff")));
    ASSERT_TRUE(RunTool("dcraw_emu", {"-w", "-h", "-T", dng}));
    QFile::remove(Path("half.tiff"));
    ASSERT_TRUE(QFile::rename(dng + ".tiff", Path("half.tiff")));
    const bool sideways = o >= 5;
    const Result<Picture> full = Decode(ReadAll(dng), PictureFormat::Raw);
    ASSERT_TRUE(full.ok()) << o << ": " << full.text().toStdString();
    EXPECT_EQ(full->format, PictureFormat::Raw);
    EXPECT_EQ(full->width, sideways ? 48 : 64) << o;
    EXPECT_TRUE(testing::PicturesNear(full->bitmap, ReadToolOutput(Path("full.tiff")).ToImage(),
                                      testing::Within(0)))
        << "raw full " + std::to_string(o);
    const Result<Picture> half = Decode(ReadAll(dng), PictureFormat::Raw, 20);
    ASSERT_TRUE(half.ok()) << half.text().toStdString();
    EXPECT_EQ(half->bitmap.Width(), sideways ? 24 : 32) << o;
    EXPECT_EQ(half->width, full->width);
    EXPECT_TRUE(testing::PicturesNear(half->bitmap, ReadToolOutput(Path("half.tiff")).ToImage(),
                                      testing::Within(0)))
        << "raw half " + std::to_string(o);
  }
}

TEST_F(PhoneCameraFormats, RawEmbeddedPreviewServesHintsItCovers) {
  QByteArray preview;
  ASSERT_TRUE(EncodePicture(Quadrants(80, 60), PictureFormat::Jpeg, &preview).ok());
  // Stored sideways (orientation 6): upright, the preview is 60 × 80 and the picture 48 × 64.
  const QByteArray dng = testing::MakeDng(MakePattern(64, 48), 6, preview, 80, 60);
  const Result<Picture> fromPreview = Decode(dng, PictureFormat::Raw, 50);
  ASSERT_TRUE(fromPreview.ok()) << fromPreview.text().toStdString();
  // The preview itself decodes at a reduced scale as any JPEG does (7/8 here).
  const Bitmap32 want = Turned(Decode(preview, PictureFormat::Jpeg, 50)->bitmap, 6);
  EXPECT_EQ(want.Width(), 53);
  EXPECT_TRUE(testing::PicturesNear(fromPreview->bitmap, want.ToImage(), testing::Within(0)))
      << "raw preview";
  EXPECT_EQ(fromPreview->width, 48);
  EXPECT_EQ(fromPreview->height, 64);
  // A cover box the preview reaches, and one it does not (then the sensor data is decoded).
  DecodeOptions cover;
  cover.coverWidth = 60, cover.coverHeight = 80;
  EXPECT_EQ(DecodePicture(dng, PictureFormat::Raw, cover)->bitmap.Width(), 60);
  const Result<Picture> beyond = Decode(dng, PictureFormat::Raw, 61);
  ASSERT_TRUE(beyond.ok());
  EXPECT_EQ(beyond->bitmap.Width(), 48);
  EXPECT_EQ(beyond->bitmap.Height(), 64);
}

// A bare JPEG XL codestream header claiming a size, with default metadata and nothing after.
QByteArray JxlHeaderClaiming(uint32_t width, uint32_t height) {
  std::vector<bool> bits;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bits.push_back((v >> i) & 1);
  };
  put(0, 1);                       // not a small size
  put(3, 2), put(height - 1, 30);  // height: the 30-bit choice
  put(0, 3);                       // no ratio: the width follows
  put(3, 2), put(width - 1, 30);
  put(1, 1);  // all image metadata default
  QByteArray out("\xFF\x0A", 2);
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t byte = 0;
    for (size_t j = 0; j < 8 && i + j < bits.size(); ++j) byte |= uint8_t(bits[i + j]) << j;
    out += char(byte);
  }
  return out + QByteArray(16, '\0');
}

TEST_F(PhoneCameraFormats, DamagedAndGiantFilesGiveClearErrors) {
  const Bitmap32 src = MakePattern(64, 48);
  const QByteArray heic = testing::EncodeHeif(src);
  testing::HeifFixture av1;
  av1.codec = heif_compression_AV1;
  const QByteArray avif = testing::EncodeHeif(src, av1);
  const QString png = SavePng(src, "src.png");
  ASSERT_TRUE(RunTool("cjxl", {png, Path("a.jxl")}));
  const QByteArray jxl = ReadAll(Path("a.jxl"));
  const QByteArray dng = testing::MakeDng(MakePattern(64, 48), 1);

  // The declared sizes (ispe) of a HEIF made enormous: refused before any decoding.
  QByteArray giantHeic = heic;
  for (qsizetype at = giantHeic.indexOf("ispe"); at > 0; at = giantHeic.indexOf("ispe", at + 4))
    giantHeic.replace(at + 8, 8, QByteArray("\0\x01\x86\xA0\0\x01\x86\xA0", 8));  // 100000²
  QByteArray giantDng = dng;
  const int widthTag = int(giantDng.indexOf(QByteArray("\x00\x01\x04\x00\x01\x00\x00\x00", 8)));
  ASSERT_GT(widthTag, 0);
  giantDng.replace(widthTag + 8, 4, QByteArray("\x70\x11\x01\x00", 4));  // 70000 wide
  QByteArray scrambledHeic = heic;
  for (qsizetype i = heic.size() / 2; i < heic.size(); ++i) scrambledHeic[i] = char(i * 37);

  struct Case {
    const char* what;
    QByteArray bytes;
    PictureFormat ext;
    std::vector<ErrorKind> allowed;
  };
  const std::vector<Case> cases = {
      {"truncated heic",
       heic.left(heic.size() / 2),
       PictureFormat::Heif,
       {ErrorKind::Truncated, ErrorKind::Corrupt}},
      {"scrambled heic", scrambledHeic, PictureFormat::Heif, {ErrorKind::Corrupt}},
      {"giant heic", giantHeic, PictureFormat::Heif, {ErrorKind::TooLarge}},
      {"heif brand, no boxes",
       QByteArray("\0\0\0\x18"
                  "ftypheic\0\0\0\0mif1heic",
                  24),
       PictureFormat::Heif,
       {ErrorKind::Corrupt, ErrorKind::Truncated}},
      {"truncated avif",
       avif.left(avif.size() - 20),
       PictureFormat::Avif,
       {ErrorKind::Truncated, ErrorKind::Corrupt}},
      {"truncated jxl", jxl.left(jxl.size() / 2), PictureFormat::Jxl, {ErrorKind::Truncated}},
      {"giant jxl", JxlHeaderClaiming(100000, 100000), PictureFormat::Jxl, {ErrorKind::TooLarge}},
      {"truncated dng",
       dng.left(dng.size() / 3),
       PictureFormat::Raw,
       {ErrorKind::Truncated, ErrorKind::Corrupt, ErrorKind::Unsupported}},
      {"giant dng",
       giantDng,
       PictureFormat::Raw,
       {ErrorKind::TooLarge, ErrorKind::Corrupt, ErrorKind::Unsupported}},
      {"text named .nef",
       QByteArray("not a raw file at all, only words"),
       PictureFormat::Raw,
       {ErrorKind::Unsupported}},
  };
  for (const Case& c : cases) {
    const Result<Picture> r = DecodePicture(c.bytes, c.ext);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_FALSE(r.text().isEmpty()) << c.what;
    EXPECT_TRUE(std::find(c.allowed.begin(), c.allowed.end(), r.kind()) != c.allowed.end())
        << c.what << ": error " << int(r.kind()) << " " << r.text().toStdString();
  }
  // A photo's error names its file.
  WriteBytes(Path("broken.heic"), heic.left(heic.size() / 2));
  const Result<Bitmap32> loaded = LoadPhotoToView(Path("broken.heic"), 0);
  ASSERT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.text().contains(Path("broken.heic"))) << loaded.text().toStdString();
}

// A grid whose tiles make 12 x 8 pixels while its header declares 40 x 8 (found by fuzzing): the
// picture's size is the one of the pixels it gives.
TEST(HeifDamage, GridSizeDisagreeingWithItsHeaderTakesThePixelsSize) {
  const QByteArray bytes =
      ReadAll(QStringLiteral(TESSELLO_TEST_DATA "/pictures/heif-grid-larger-than-header.heic"));
  ASSERT_FALSE(bytes.isEmpty());
  DecodeOptions header;
  header.headerOnly = true;
  const Result<Picture> declared = DecodePicture(bytes, PictureFormat::Heif, header);
  ASSERT_TRUE(declared.ok()) << declared.text().toStdString();
  EXPECT_EQ(declared->width, 40);
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Heif);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_EQ(r->bitmap.Width(), 12);
  EXPECT_EQ(r->width, r->bitmap.Width());
  EXPECT_EQ(r->height, r->bitmap.Height());
}

}  // namespace
}  // namespace tessello
