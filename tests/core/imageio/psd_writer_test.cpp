// The layered Photoshop file read back: its structure by a small parser written here from the
// published format, its merged picture by our PSD reader.
#include "core/imageio/psd_writer.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <map>

#include "core/imageio/color_profile.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/ini/small_disk.h"

namespace tessello {
namespace {

// One layer record as parsed back; the rectangle is in canvas coordinates, so width is right minus
// left and may start at negative offsets.
struct ParsedLayer {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool hidden = false;
  QString pascalName, unicodeName;
  Bitmap32 pixels;  // alpha 255 where the layer has no transparency channel
  // Ids are kept in record order; the pixel pass maps -1 to alpha, 0 to red, 1 to green and any
  // other to blue.
  std::vector<int> channelIds;
};

struct ParsedPsd {
  int version = 0, width = 0, height = 0, channels = 0;
  int layerCount = 0;
  std::vector<ParsedLayer> layers;
  std::map<int, QByteArray> resources;  // image resources by id
};

// Reads big-endian integers and byte runs from the file, reporting overruns as test failures
// instead of stopping. pos_ is public so the parser can jump to section ends.
class Cursor {
 public:
  explicit Cursor(const QByteArray& b) : b_(b) {}
  // Builds the value most significant byte first; for example bytes 00 28 read with n = 2 give 40.
  uint64_t Get(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | uint8_t(At(pos_++));
    return v;
  }
  // mid returns fewer bytes near the end, which the expectation reports, yet pos_ still moves by n
  // so later checks fail visibly.
  QByteArray Take(qsizetype n) {
    const QByteArray out = b_.mid(pos_, n);
    EXPECT_EQ(out.size(), n) << "ran past the end at " << pos_;
    pos_ += n;
    return out;
  }
  qsizetype pos_ = 0;

 private:
  char At(qsizetype i) {
    if (i >= b_.size()) {
      ADD_FAILURE() << "ran past the end";
      return 0;
    }
    return b_[i];
  }
  // A reference: the array passed in must outlive the cursor.
  const QByteArray& b_;
};

// PackBits expansion: a count c from 0 to 127 copies the next c+1 bytes, -1 to -127 repeats the
// next byte 1-c times, and -128 is skipped. `out` accumulates across rows, so `expected` is the
// running total, (y+1)*w for row y.
void Unpack(const QByteArray& in, QByteArray& out, int expected) {
  for (qsizetype i = 0; i < in.size();) {
    const int c = int8_t(in[i++]);
    if (c >= 0)
      out += in.mid(i, c + 1), i += c + 1;
    else if (c != -128)
      out += QByteArray(1 - c, in[i++]);
  }
  EXPECT_EQ(out.size(), expected);
}

// Walks the header, colour mode data, image resources, then the layer records and their channel
// data, checking with expectations that each section ends exactly where its length says.
ParsedPsd Parse(const QByteArray& f) {
  ParsedPsd p;
  Cursor c(f);
  EXPECT_EQ(c.Take(4), "8BPS");
  p.version = int(c.Get(2));
  // Version 2 (PSB) widens the section, info and channel lengths to 8 bytes and the RLE row counts
  // to 4.
  const bool psb = p.version == 2;
  const int lw = psb ? 8 : 4;
  c.Take(6);
  p.channels = int(c.Get(2));
  p.height = int(c.Get(4));
  p.width = int(c.Get(4));
  EXPECT_EQ(c.Get(2), 8u);
  EXPECT_EQ(c.Get(2), 3u);
  c.Take(qsizetype(c.Get(4)));  // colour mode data
  const qsizetype resourcesEnd = c.pos_ + 4 + qsizetype(c.Get(4));
  while (c.pos_ < resourcesEnd) {
    EXPECT_EQ(c.Take(4), "8BIM");
    const int id = int(c.Get(2));
    const int nameLength = int(c.Get(1));
    // The Pascal name is padded to an even total including its length byte, so an empty name takes
    // one pad byte.
    c.Take(nameLength + (nameLength + 1) % 2);
    const qsizetype size = qsizetype(c.Get(4));
    p.resources[id] = c.Take(size);
    // Resource data is padded to an even size.
    c.Take(size % 2);
  }
  EXPECT_EQ(c.pos_, resourcesEnd);
  const uint64_t sectionLength = c.Get(lw);
  const qsizetype sectionEnd = c.pos_ + qsizetype(sectionLength);
  const uint64_t infoLength = c.Get(lw);
  EXPECT_EQ(infoLength % 2, 0u);
  const qsizetype infoEnd = c.pos_ + qsizetype(infoLength);
  // The count is signed and its absolute value is the number of records.
  p.layerCount = int16_t(c.Get(2));
  std::vector<std::vector<uint64_t>> lengths;
  for (int i = 0; i < std::abs(p.layerCount); ++i) {
    ParsedLayer l;
    l.top = int32_t(c.Get(4)), l.left = int32_t(c.Get(4)), l.bottom = int32_t(c.Get(4)),
    l.right = int32_t(c.Get(4));
    const int n = int(c.Get(2));
    std::vector<uint64_t> len;
    for (int k = 0; k < n; ++k) l.channelIds.push_back(int16_t(c.Get(2))), len.push_back(c.Get(lw));
    lengths.push_back(len);
    // The writer always writes a normal blend mode.
    EXPECT_EQ(c.Take(8), "8BIMnorm");
    // Every layer parsed here is expected at full opacity.
    EXPECT_EQ(c.Get(1), 255u);
    c.Get(1);
    // Bit 2 of the flags byte is read as hidden, matched in the test against !visible.
    l.hidden = c.Get(1) & 2;
    c.Get(1);
    const uint64_t extra = c.Get(4);
    const qsizetype extraEnd = c.pos_ + qsizetype(extra);
    c.Take(qsizetype(c.Get(4)));  // mask
    c.Take(qsizetype(c.Get(4)));  // blending ranges
    const int nameLength = int(c.Get(1));
    l.pascalName = QString::fromLatin1(c.Take(nameLength));
    // The name plus its length byte is padded to a multiple of 4: "photo 1" (7) needs none,
    // "empty" (5) needs two.
    c.Take((4 - (1 + nameLength) % 4) % 4);
    // Of the tagged blocks only luni is read; any other is skipped by jumping to its end.
    while (c.pos_ < extraEnd) {
      EXPECT_EQ(c.Take(4), "8BIM");
      const QByteArray key = c.Take(4);
      const uint64_t blockLength = c.Get(4);
      const qsizetype blockEnd = c.pos_ + qsizetype(blockLength);
      if (key == "luni") {
        const int chars = int(c.Get(4));
        for (int k = 0; k < chars; ++k) l.unicodeName += QChar(char16_t(c.Get(2)));
      }
      c.pos_ = blockEnd;
    }
    EXPECT_EQ(c.pos_, extraEnd);
    p.layers.push_back(l);
  }
  // Channel data follows all the records, in the same layer and channel order.
  for (size_t i = 0; i < p.layers.size(); ++i) {
    ParsedLayer& l = p.layers[i];
    const int w = l.right - l.left, h = l.bottom - l.top;
    // Starts opaque black so a layer with no -1 channel keeps alpha 255; an empty layer gets a 0x0
    // bitmap.
    l.pixels.SetSize(w, h, 0xFF000000u);
    for (size_t k = 0; k < l.channelIds.size(); ++k) {
      const qsizetype end = c.pos_ + qsizetype(lengths[i][k]);
      // Compression 1 lists every row's packed byte count first, then the rows; anything else is
      // read as raw w*h bytes.
      const int compression = int(c.Get(2));
      QByteArray plane;
      if (compression == 1) {
        std::vector<int> rowLengths;
        for (int y = 0; y < h; ++y) rowLengths.push_back(int(c.Get(psb ? 4 : 2)));
        for (int y = 0; y < h; ++y) Unpack(c.Take(rowLengths[size_t(y)]), plane, (y + 1) * w);
      } else {
        plane = c.Take(qsizetype(w) * h);
      }
      EXPECT_EQ(c.pos_, end);
      const int id = l.channelIds[k];
      const int shift = id == -1 ? 24 : id == 0 ? 16 : id == 1 ? 8 : 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Clears just this channel's byte before OR-ing the plane value in, leaving the other
          // three channels intact.
          Color32 px = l.pixels.Pixel(x, y) & ~(Color32(0xFF) << shift);
          l.pixels.SetPixel(x, y, px | (Color32(uint8_t(plane[qsizetype(y) * w + x])) << shift));
        }
    }
  }
  // The layer info may be followed by padding, so the cursor jumps to its declared end.
  EXPECT_LE(c.pos_, infoEnd);
  c.pos_ = infoEnd;
  c.Take(qsizetype(c.Get(4)));  // global mask
  EXPECT_EQ(c.pos_, sectionEnd);
  return p;
}

// The writer adds the base as the first layer, named Background, with colour channels only; the
// three given layers follow with alpha, giving four records.
TEST(PsdWriter, LayersWithPositionsTransparencyNamesAndVisibility) {
  const Bitmap32 base(40, 30, 0xFF204060);
  std::vector<PsdLayer> layers;
  layers.push_back({"photo 1", testing::MakePattern(17, 9, true), 10, 20, true});
  // A negative offset puts this layer partly off the canvas, and its Cyrillic name has five
  // characters.
  layers.push_back({QString::fromUtf8("Текст"), testing::MakePattern(50, 5, true), -5, -2, false});
  layers.push_back({"empty", Bitmap32(), 3, 3, true});
  Bitmap32 composite(40, 30, 0xFF998877);
  // One odd pixel makes the composite differ from any layer, so the merged read shows the
  // composite was stored.
  composite.SetPixel(39, 29, 0xFF010203);
  QTemporaryDir dir;
  const QString path = dir.filePath("a.psd");
  ASSERT_TRUE(SaveLayeredPsd(path, base, layers, composite).ok());
  const QByteArray bytes = testing::ReadAll(path);

  const ParsedPsd p = Parse(bytes);
  EXPECT_EQ(p.version, 1);
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.height, 30);
  ASSERT_EQ(p.layerCount, 4);
  ASSERT_EQ(p.layers.size(), 4u);
  const ParsedLayer& bg = p.layers[0];
  EXPECT_EQ(bg.unicodeName, "Background");
  EXPECT_EQ(bg.channelIds, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(bg.pixels, base);
  for (size_t i = 0; i < layers.size(); ++i) {
    const ParsedLayer& l = p.layers[i + 1];
    EXPECT_EQ(l.unicodeName, layers[i].name);
    EXPECT_EQ(l.left, layers[i].left);
    EXPECT_EQ(l.top, layers[i].top);
    EXPECT_EQ(l.right - l.left, layers[i].bitmap.Width());
    EXPECT_EQ(l.bottom - l.top, layers[i].bitmap.Height());
    EXPECT_EQ(l.hidden, !layers[i].visible);
    EXPECT_EQ(l.channelIds, (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(l.pixels, layers[i].bitmap) << i;  // alpha included
  }
  EXPECT_EQ(p.layers[2].pascalName, "?????");  // non-Latin names live in the Unicode copy

  // Our PSD reader returns the stored merged picture, not a recomposition of the layers.
  const Result<Picture> merged = DecodePicture(bytes, PictureFormat::Psd);
  ASSERT_TRUE(merged.ok()) << merged.text().toStdString();
  EXPECT_EQ(merged->bitmap, composite);
}

// The file says its pixels are sRGB and, when known, how many of them make an inch (16.16 fixed
// point, shown in inches, across and down).
TEST(PsdWriter, ProfileAndResolutionResources) {
  for (const int dpi : {0, 300}) {
    SCOPED_TRACE(dpi);
    QByteArray bytes;
    ASSERT_TRUE(EncodeLayeredPsd(testing::MakePattern(9, 7), {}, Bitmap32(), &bytes,
                                 QStringLiteral("Background"), dpi)
                    .ok());
    const ParsedPsd p = Parse(bytes);
    EXPECT_EQ(p.resources.at(1039), imageio::SrgbIccProfile());
    if (dpi == 0) {
      // With dpi 0 no resolution resource is written, while the profile resource is always
      // present.
      EXPECT_EQ(p.resources.count(1005), 0u);
      continue;
    }
    const QByteArray perInch("\x01\x2C\x00\x00\x00\x01\x00\x01", 8);
    EXPECT_EQ(p.resources.at(1005), perInch + perInch);
  }
}

// Layers of several sizes (one empty, one partly off the canvas, one hidden, one faded, one with a
// name beyond Latin) over a base, as a PSD and as a PSB: the bytes stay those the writer has always
// made, whether the file is written in one piece or streamed layer by layer with lengths filled in
// afterwards.
std::vector<PsdLayer> MixedLayers() {
  std::vector<PsdLayer> layers;
  // Opacity is given only for the faded layer (128).
  layers.push_back({"photo00.jpg", testing::MakePattern(23, 17, false), 4, 3, true});
  layers.push_back(
      {QString::fromUtf8("Лето 2026"), testing::MakePattern(61, 9, true), -7, 40, true});
  layers.push_back({"faded", testing::MakePattern(5, 44, true), 30, -2, true, 128});
  layers.push_back({"hidden", Bitmap32(12, 12, 0x80FF0000), 50, 10, false});
  layers.push_back({"empty", Bitmap32(), 3, 3, true});
  // Far wider than the 64-pixel base used below.
  layers.push_back({"wide", Bitmap32(300, 2, 0xFF000000), 0, 20, true});
  return layers;
}

std::string Sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Pinned digests: any byte the writer changes breaks them. The second case has a base past
// kPsdMaxSide, which forces PSB, and an empty composite.
TEST(PsdWriter, BytesStayThoseOfTheOneShotWriter) {
  const Bitmap32 base = testing::MakePattern(64, 48);
  Bitmap32 composite = testing::MakePattern(64, 48);
  composite.SetPixel(5, 5, 0xFF000000);
  const struct {
    Bitmap32 base, composite;
    const char* sha256;
  } cases[] = {
      {base, composite, "54c4a554949a0579b1e5fc24083c4d7fa620a3f8575e4525df0a38a907e56618"},
      {Bitmap32(kPsdMaxSide + 1, 3, 0xFF00FF00), Bitmap32(),
       "c8ee4a1539c5637a617d5730e3f2ad56ad56320c90ac69a4ca0f86abd983332a"},
  };
  for (const auto& c : cases) {
    QByteArray bytes;
    ASSERT_TRUE(EncodeLayeredPsd(c.base, MixedLayers(), c.composite, &bytes).ok());
    // The size is printed on mismatch to tell a length change from a content change.
    EXPECT_EQ(Sha256(bytes), c.sha256) << bytes.size();
  }
}

TEST(PsdWriter, WideCanvasBecomesPsbAndStillReadsBack) {
  const Bitmap32 base(kPsdMaxSide + 1, 2, 0xFF00FF00);
  // The layer starts two pixels before kPsdMaxSide, so its coordinates straddle the PSD limit.
  std::vector<PsdLayer> layers{{"l", testing::MakePattern(5, 2, true), kPsdMaxSide - 2, 0, true}};
  QByteArray bytes;
  ASSERT_TRUE(EncodeLayeredPsd(base, layers, Bitmap32(), &bytes).ok());
  const ParsedPsd p = Parse(bytes);
  EXPECT_EQ(p.version, 2);
  ASSERT_EQ(p.layers.size(), 2u);
  EXPECT_EQ(p.layers[1].pixels, layers[0].bitmap);
  const Result<Picture> merged = DecodePicture(bytes, PictureFormat::Psd);
  ASSERT_TRUE(merged.ok()) << merged.text().toStdString();
  // With no composite given, the merged picture read back equals the base.
  EXPECT_EQ(merged->bitmap, base);
}

// The disk fills while the layers stream out: the earlier file stays as it was, no temporary is
// left, the reason names the file; a source that stops ends the file the same way.
class ShortSource : public PsdLayerSource {
 public:
  // Forty layers of 160x120 RGBA come to 3,072,000 raw bytes, far beyond the 256 KiB disk used
  // below.
  int Count() const override { return 40; }
  PsdLayerInfo Info(int i) const override { return {"l", i, i, 160, 120, true, 255}; }
  // Returns a member rebuilt on each call, so the pointer stays valid only until the next call.
  // Pixel (0,0) carries the index so no two layers match, and at stopAt it returns null with a
  // Cancelled reason instead.
  const Bitmap32* Pixels(int i, Status* why) override {
    if (i == stopAt) {
      *why = Fail(ErrorKind::Cancelled, "stopped");
      return nullptr;
    }
    pixels = testing::MakePattern(160, 120, true);
    pixels.SetPixel(0, 0, Color32(i));
    ++made;
    return &pixels;
  }
  // made counts the layers actually handed out.
  int stopAt = -1, made = 0;
  Bitmap32 pixels;
};

TEST(PsdWriter, FullDiskOrStopMidStreamKeepsTheOldFile) {
  testing::SmallDisk disk("size=256k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const QString path = disk.FilePath("collage.psd");
  // A small first file that the failed saves must leave untouched.
  ASSERT_TRUE(SaveLayeredPsd(path, Bitmap32(8, 8, 0xFF102030), {}, Bitmap32()).ok());
  const QByteArray old = testing::ReadAll(path);

  ShortSource full;
  const Status noSpace = SaveLayeredPsd(path, testing::MakePattern(200, 150), full, Bitmap32());
  EXPECT_EQ(noSpace.kind(), ErrorKind::NoSpace);
  EXPECT_TRUE(noSpace.text().contains(path)) << noSpace.text().toStdString();
  // Fewer than 40 layers were asked for, so writing stopped at the first failure.
  EXPECT_LT(full.made, 40);  // it gave up once the disk was full
  EXPECT_TRUE(testing::ReadAll(path) == old);
  // Hidden files are listed too, so a leftover temporary file would show here.
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"collage.psd"});

  ShortSource stopped;
  // Stops when asked for the third layer.
  stopped.stopAt = 2;
  EXPECT_EQ(SaveLayeredPsd(path, Bitmap32(20, 20), stopped, Bitmap32()).kind(),
            ErrorKind::Cancelled);
  EXPECT_TRUE(testing::ReadAll(path) == old);
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"collage.psd"});
}

TEST(PsdWriter, RefusesWhatItCannotWrite) {
  QByteArray bytes;
  // An empty base is refused, and so is a composite whose size differs from the base.
  EXPECT_FALSE(EncodeLayeredPsd(Bitmap32(), {}, Bitmap32(), &bytes).ok());
  EXPECT_FALSE(EncodeLayeredPsd(Bitmap32(4, 4), {}, Bitmap32(5, 4), &bytes).ok());
  const Status missingFolder =
      SaveLayeredPsd(QDir::tempPath() + "/no/such/folder/a.psd", Bitmap32(4, 4), {}, Bitmap32());
  // A missing folder gives NotFound, and the reason names the folder.
  EXPECT_EQ(missingFolder.kind(), ErrorKind::NotFound);
  EXPECT_TRUE(missingFolder.text().contains("/no/such/folder"))
      << missingFolder.text().toStdString();
}

}  // namespace
}  // namespace tessello
