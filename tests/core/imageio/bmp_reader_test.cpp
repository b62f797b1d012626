// BMP decoding: every depth, RLE, bit fields, top-down and alpha, against pixels known by
// construction and against Qt's reader.
#include <gtest/gtest.h>

#include <vector>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

// One BMP layout to build. For depths 16 and 32 the builder packs pixels through the masks
// whatever the compression; a zero mask leaves that channel out, and a missing alpha reads as 255.
struct BmpCase {
  const char* name;
  int bpp;
  uint32_t compression;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
  bool topDown;
  int headerSize;     // 12 (OS/2), 40, 124
  uint32_t masks[4];  // R, G, B, A for bit fields
  bool alpha;
};

void Put16(QByteArray& b, int at, uint32_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(QByteArray& b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// MaskShift returns 0 for an empty mask because ctz of 0 is undefined; 0x07E0 gives 6 bits at
// shift 5.
int MaskBits(uint32_t m) { return __builtin_popcount(m); }
int MaskShift(uint32_t m) { return m ? __builtin_ctz(m) : 0; }

// Builds a BMP of the case and the pixels a correct reader must give.
QByteArray BuildBmp(const BmpCase& c, int w, int h, Bitmap32* expected) {
  expected->SetSize(w, h);
  const bool paletted = c.bpp <= 8;
  const int colours = paletted ? 1 << c.bpp : 0;
  std::vector<Color32> pal;
  for (int i = 0; i < colours; ++i)
    pal.push_back(Argb(255, uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 91)));
  // A palette index per position, mixed so neighbouring pixels differ.
  auto index = [&](int x, int y) { return (x * 7 + y * 3 + x / 5) % colours; };
  const Bitmap32 src = testing::MakePattern(w, h, c.alpha);

  // Pixel rows in file order (bottom-up unless topDown), uncompressed.
  QByteArray pixels;
  // Rows pad to 4 bytes: at width 21 and 4 bits, (84 + 31) / 32 * 4 = 12 bytes.
  const int stride = ((w * c.bpp + 31) / 32) * 4;
  for (int fileRow = 0; fileRow < h; ++fileRow) {
    const int y = c.topDown ? fileRow : h - 1 - fileRow;
    QByteArray row(stride, 0);
    for (int x = 0; x < w; ++x) {
      Color32 e;
      if (paletted) {
        const int i = index(x, y);
        e = pal[size_t(i)];
        const int bit = x * c.bpp;
        // Indices fill each byte from its top bits: with 4 bits, x = 0 shifts by 4 into the high
        // nibble and x = 1 by 8 - 4 - 4 = 0 into the low one.
        row[bit / 8] = char(uint8_t(row[bit / 8]) | (i << (8 - c.bpp - bit % 8)));
      } else if (c.bpp == 24) {
        const Color32 p = src.Pixel(x, y);
        // A 24-bit file has no alpha, so the expected pixel is forced opaque.
        e = p | 0xFF000000u;
        row[3 * x] = char(BlueOf(p)), row[3 * x + 1] = char(GreenOf(p)),
                row[3 * x + 2] = char(RedOf(p));
      } else {
        const Color32 p = src.Pixel(x, y);
        const uint32_t m[4] = {c.masks[0], c.masks[1], c.masks[2], c.masks[3]};
        const uint8_t ch[4] = {RedOf(p), GreenOf(p), BlueOf(p), AlphaOf(p)};
        uint32_t v = 0;
        uint8_t out[4] = {0, 0, 0, 255};
        for (int k = 0; k < 4; ++k) {
          if (!m[k]) continue;
          const int bits = MaskBits(m[k]);
          // Keeps the channel's top bits, then scales back with rounding: a 5-bit q becomes (q *
          // 255 + 15) / 31, so 31 gives 255 and 16 gives 132.
          const uint32_t q = ch[k] >> (8 - bits);
          v |= q << MaskShift(m[k]);
          out[k] = uint8_t((q * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
        }
        // Alpha from the mask counts only in alpha cases; otherwise the expected pixel is opaque,
        // whatever the fourth byte holds.
        e = Argb(c.alpha ? out[3] : 255, out[0], out[1], out[2]);
        // The packed value is stored little-endian, bpp / 8 bytes.
        for (int k = 0; k < c.bpp / 8; ++k) row[x * c.bpp / 8 + k] = char((v >> (8 * k)) & 0xFF);
      }
      expected->SetPixel(x, y, e);
    }
    pixels += row;
  }
  // The RLE rows are always written bottom-up (y = h - 1 - fileRow), so RLE cases must not be
  // top-down. The uncompressed rows built above are thrown away.
  if (c.compression == 1 || c.compression == 2) {
    // Encode each row: an odd literal run first (it needs padding), then runs of repeats.
    const bool rle4 = c.compression == 2;
    QByteArray rle;
    for (int fileRow = 0; fileRow < h; ++fileRow) {
      const int y = h - 1 - fileRow;
      // Each row opens with an absolute run of 5 pixels (escape 0, count 5). Its bytes are padded
      // to an even count: 3 for RLE4 become 4, and 5 for RLE8 become 6.
      const int lit = 5;
      rle += char(0), rle += char(lit);
      QByteArray bytes;
      for (int x = 0; x < lit; ++x) {
        if (rle4) {
          if (x % 2 == 0)
            bytes += char(index(x, y) << 4);
          else
            bytes[x / 2] = char(uint8_t(bytes[x / 2]) | index(x, y));
        } else {
          bytes += char(index(x, y));
        }
      }
      if (bytes.size() % 2) bytes += char(0);
      rle += bytes;
      for (int x = lit; x < w;) {
        // A run of two alternating pixels for RLE4, of one value for RLE8.
        int n = 1;
        // An RLE4 run alternates the high and low nibble. At width 21, 16 pixels follow the
        // literal, eight pairs; at an odd remainder n is 1 and b, 0, is never drawn.
        const int a = index(x, y), b = x + 1 < w ? index(x + 1, y) : 0;
        if (rle4) {
          n = std::min(2, w - x);
          rle += char(n), rle += char((a << 4) | b);
        } else {
          while (x + n < w && n < 255 && index(x + n, y) == a) ++n;
          rle += char(n), rle += char(a);
        }
        x += n;
      }
      // 0,0 ends the line; the 0,1 after the last row ends the bitmap.
      rle += char(0), rle += char(0);
    }
    rle += char(0), rle += char(1);
    pixels = rle;
  }

  // OS/2 core headers use 3-byte palette entries, the others 4. A 40-byte header with bit fields
  // needs its three masks right after it, moving the palette and pixels 12 bytes on; 8 bits with a
  // 40-byte header gives 14 + 40 + 256 * 4 = 1078.
  const bool core = c.headerSize == 12;
  const int entry = core ? 3 : 4;
  const int masksAfter = (c.compression == 3 && c.headerSize == 40) ? 12 : 0;
  const int offset = 14 + c.headerSize + masksAfter + colours * entry;
  QByteArray f(offset, 0);
  f[0] = 'B', f[1] = 'M';
  Put32(f, 2, uint32_t(offset + pixels.size()));
  Put32(f, 10, uint32_t(offset));
  Put32(f, 14, uint32_t(c.headerSize));
  if (core) {
    Put16(f, 18, uint32_t(w)), Put16(f, 20, uint32_t(h)), Put16(f, 22, 1),
        Put16(f, 24, uint32_t(c.bpp));
  } else {
    // A negative height marks top-down rows.
    Put32(f, 18, uint32_t(w)), Put32(f, 22, uint32_t(c.topDown ? -h : h)), Put16(f, 26, 1);
    Put16(f, 28, uint32_t(c.bpp)), Put32(f, 30, c.compression),
        Put32(f, 34, uint32_t(pixels.size()));
    Put32(f, 46, uint32_t(colours));
    if (c.compression == 3) {
      const int at = c.headerSize >= 52 ? 54 : 54;
      // Three masks, or four once the header is 56 bytes or longer. For a 40-byte header these
      // fill the 12 bytes masksAfter reserved.
      for (int k = 0; k < (c.headerSize >= 56 ? 4 : 3); ++k) Put32(f, at + 4 * k, c.masks[k]);
    }
    if (c.headerSize >= 108) Put32(f, 70, 0x73524742);  // "sRGB"
  }
  // Palette entries are stored blue, green, red; the fourth byte of 4-byte entries stays 0.
  for (int i = 0; i < colours; ++i) {
    const int at = 14 + c.headerSize + masksAfter + i * entry;
    f[at] = char(BlueOf(pal[size_t(i)])), f[at + 1] = char(GreenOf(pal[size_t(i)])),
    f[at + 2] = char(RedOf(pal[size_t(i)]));
  }
  return f + pixels;
}

// 21 x 13 is odd in both directions, so every depth needs row padding and RLE4 ends rows on a half
// byte.
TEST(BmpReader, EveryLayoutGivesTheBuiltPixelsAndAgreesWithQt) {
  const BmpCase cases[] = {
      {"1bit", 1, 0, false, 40, {}, false},
      {"4bit", 4, 0, false, 40, {}, false},
      {"8bit-topdown", 8, 0, true, 40, {}, false},
      {"24bit", 24, 0, false, 40, {}, false},
      {"24bit-topdown", 24, 0, true, 40, {}, false},
      {"24bit-os2", 24, 0, false, 12, {}, false},
      {"8bit-os2", 8, 0, false, 12, {}, false},
      {"16bit-555", 16, 0, false, 40, {0x7C00, 0x03E0, 0x001F, 0}, false},
      {"16bit-565-fields", 16, 3, false, 40, {0xF800, 0x07E0, 0x001F, 0}, false},
      {"32bit-alpha", 32, 0, false, 40, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, true},
      {"32bit-v5-fields-alpha",
       32,
       3,
       true,
       124,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
       true},
      {"32bit-fields-rgb", 32, 3, false, 40, {0x0000FF00, 0x00FF0000, 0xFF000000, 0}, false},
      {"rle8", 8, 1, false, 40, {}, false},
      {"rle4", 4, 2, false, 40, {}, false},
  };
  for (const BmpCase& c : cases) {
    Bitmap32 expected;
    const QByteArray bytes = BuildBmp(c, 21, 13, &expected);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Bmp);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    EXPECT_EQ(r->hasAlpha, c.alpha) << c.name;
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Bmp, expected, 8, 5, c.name);
    // Qt reads the colours of all of these (it ignores alpha without a version 4 header).
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, testing::ReadWithQt(bytes, "bmp"),
                                      testing::ColorsWithin(c.bpp == 16 ? 8 : 0)))
        << c.name;
  }
}

TEST(BmpReader, AllZeroFourthByteMeansOpaque) {
  // With the alpha mask 0, the builder writes 0 into every pixel's top byte while expecting opaque
  // pixels.
  BmpCase c{"32bit-no-alpha", 32, 0, false, 40, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, false};
  Bitmap32 expected;
  const QByteArray bytes = BuildBmp(c, 8, 4, &expected);  // the builder leaves the alpha byte 0
  const Result<Picture> r = DecodePicture(bytes, PictureFormat::Bmp);
  ASSERT_TRUE(r.ok());
  // An alpha channel that is zero throughout counts as no alpha: hasAlpha is false and the pixels
  // are opaque.
  EXPECT_FALSE(r->hasAlpha);
  EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected));
}

}  // namespace
}  // namespace tessello
