// PCX, TGA and PSD readers on files built here byte by byte, whose pixels are known by
// construction; TGA also against Qt's reader where it reads the variant.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

// Le16 appends the low 16 bits of v low byte first, and Be16 high byte first; Be32 is two Be16
// calls with the high half first, so Be16(b, 0x1234) appends 0x12 then 0x34.
void Le16(QByteArray& b, int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void Be16(QByteArray& b, int v) { b += char((v >> 8) & 0xFF), b += char(v & 0xFF); }
void Be32(QByteArray& b, uint32_t v) { Be16(b, int(v >> 16)), Be16(b, int(v & 0xFFFF)); }

// Gives the same colour for an index in the file's palette and in the expected bitmap; each
// channel wraps modulo 256, so for i = 10 it gives red 70, green 225 and blue 290 - 256 = 34.
Color32 PaletteColour(int i) {
  return Argb(255, uint8_t(i * 7), uint8_t(255 - i * 3), uint8_t(i * 29));
}

// ---- PCX --------------------------------------------------------------------------------

// Run-length encodes one scanline the way PCX writers do.
QByteArray PcxRle(const QByteArray& line) {
  QByteArray out;
  // Runs never cross the end of the line given, and they are capped at 63 because the count sits
  // in the low six bits of a byte whose top two bits are set (0xC0 | 63 = 0xFF).
  for (int i = 0; i < line.size();) {
    int n = 1;
    while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
    // A single byte whose top two bits are both set also gets a count, or it would be read as a
    // count itself; a lone 0xC5 becomes 0xC1 0xC5.
    if (n > 1 || (uint8_t(line[i]) & 0xC0) == 0xC0) out += char(0xC0 | n);
    out += line[i];
    i += n;
  }
  return out;
}

// bpp is bits per pixel in each plane, planes is the number of colour planes, and rle picks
// encoding byte 1 over 0.
struct PcxCase {
  const char* name;
  int bpp, planes;
  bool rle;
};

QByteArray BuildPcx(const PcxCase& c, int w, int h, Bitmap32* expected) {
  // The last argument is true only for 8-bit, 4-plane files, the one layout here that stores a
  // fourth channel.
  const Bitmap32 src = testing::MakePattern(w, h, c.planes == 4 && c.bpp == 8);
  expected->SetSize(w, h);
  // Bits per plane row are rounded up to whole bytes, then to an even count; for width 27 that
  // gives 28 at 8 bits and (27 + 7) / 8 = 4 at 1 bit.
  const int bytesPerLine = ((w * c.bpp + 7) / 8 + 1) & ~1;
  QByteArray head(128, 0);
  // The window's start corner stays zero, so the stored end coordinates are width - 1 and height -
  // 1.
  head[0] = 0x0A, head[1] = 5, head[2] = c.rle ? 1 : 0, head[3] = char(c.bpp);
  head[8] = char((w - 1) & 0xFF), head[9] = char((w - 1) >> 8), head[10] = char((h - 1) & 0xFF),
  head[11] = char((h - 1) >> 8);
  // The 16-entry header palette, used by the 1-bit layouts, fills bytes 16 to 63 in R, G, B order.
  for (int i = 0; i < 16; ++i)
    head[16 + 3 * i] = char(RedOf(PaletteColour(i))),
                  head[17 + 3 * i] = char(GreenOf(PaletteColour(i))),
                  head[18 + 3 * i] = char(BlueOf(PaletteColour(i)));
  // The plane count goes at byte 65 and bytes per line at 66 and 67, little-endian.
  head[65] = char(c.planes), head[66] = char(bytesPerLine & 0xFF),
  head[67] = char(bytesPerLine >> 8);
  QByteArray data;
  for (int y = 0; y < h; ++y) {
    // A scanline holds every plane one after another, each bytesPerLine long; the padding bytes
    // stay zero.
    QByteArray line(bytesPerLine * c.planes, 0);
    for (int x = 0; x < w; ++x) {
      const Color32 p = src.Pixel(x, y);
      if (c.bpp == 8 && c.planes >= 3) {
        line[x] = char(RedOf(p)), line[bytesPerLine + x] = char(GreenOf(p)),
        line[2 * bytesPerLine + x] = char(BlueOf(p));
        if (c.planes == 4) line[3 * bytesPerLine + x] = char(AlphaOf(p));
        expected->SetPixel(x, y, p);
      } else if (c.bpp == 8) {
        // The palette index walks diagonally, so x = 5, y = 2 uses entry 11.
        const int i = (x + 3 * y) % 256;
        line[x] = char(i);
        expected->SetPixel(x, y, PaletteColour(i));
      } else {  // 1 bit per plane: 2 or 16 colours
        // Bit k of the index goes into plane k, with the leftmost pixel in the byte's top bit. For
        // 16 colours at x = 9, y = 3 the index is 7, so planes 0 to 2 get mask 0x40 in byte 1.
        const int i = (x / 2 + y) % (1 << c.planes);
        for (int plane = 0; plane < c.planes; ++plane)
          if ((i >> plane) & 1)
            line[plane * bytesPerLine + x / 8] =
                char(uint8_t(line[plane * bytesPerLine + x / 8]) | (0x80 >> (x % 8)));
        expected->SetPixel(x, y, PaletteColour(i));
      }
    }
    // The whole scanline is compressed as one, so a run may cross from one plane into the next.
    data += c.rle ? PcxRle(line) : line;
  }
  QByteArray file = head + data;
  // Only the 256-colour layout appends its palette: 768 RGB bytes after the marker byte 12.
  if (c.bpp == 8 && c.planes == 1) {
    file += char(0x0C);
    for (int i = 0; i < 256; ++i)
      file += char(RedOf(PaletteColour(i))), file += char(GreenOf(PaletteColour(i))),
          file += char(BlueOf(PaletteColour(i)));
  }
  return file;
}

TEST(PcxReader, LayoutsDecodeToTheBuiltPixels) {
  // The width of 27 is odd, so 8-bit lines carry a padding byte and 1-bit lines end partway
  // through a byte.
  for (const PcxCase& c : {PcxCase{"256-rle", 8, 1, true}, PcxCase{"rgb-rle", 8, 3, true},
                           PcxCase{"rgba-raw", 8, 4, false}, PcxCase{"ega-16", 1, 4, true},
                           PcxCase{"mono", 1, 1, true}}) {
    Bitmap32 expected;
    const QByteArray bytes = BuildPcx(c, 27, 9, &expected);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Pcx);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Pcx, expected, 10, 4, c.name);
  }
  // The first page of a DCX is a PCX.
  Bitmap32 expected;
  const QByteArray page = BuildPcx({"page", 8, 3, true}, 5, 4, &expected);
  // The offset table after the four signature bytes is little-endian 32-bit: 12 points just past
  // the table, and a zero entry ends it.
  QByteArray dcx("\xB1\x68\xDE\x3A", 4);
  dcx += QByteArray("\x0C\0\0\0\0\0\0\0", 8) + page;
  const Result<Picture> r = DecodePicture(dcx, PictureFormat::Dcx);
  ASSERT_TRUE(r.ok()) << r.text().toStdString();
  EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected));
}

// ---- TGA --------------------------------------------------------------------------------

struct TgaCase {
  // type is the TGA image type, with bit 8 meaning run-length packets; qtReads also drops the
  // image ID so that Qt's pixels can be compared exactly.
  const char* name;
  int type, depth;
  bool topDown, rightToLeft, qtReads;
};

QByteArray BuildTga(const TgaCase& c, int w, int h, Bitmap32* expected) {
  const Bitmap32 src = testing::MakePattern(w, h, c.depth == 32);
  expected->SetSize(w, h);
  // The low three bits give the kind: 10 gives 2 (true colour), 9 gives 1 (colour-mapped) and 11
  // gives 3 (grey).
  const int kind = c.type & 7;
  QByteArray f;
  // An image ID of three bytes to be skipped, except where Qt compares (it misplaces the pixels
  // then).
  f += char(c.qtReads ? 0 : 3);
  f += char(kind == 1 ? 1 : 0);
  f += char(c.type);
  // Colour map spec: first entry 0, 40 entries of 24 bits, present only for the mapped kind.
  Le16(f, 0), Le16(f, kind == 1 ? 40 : 0), f += char(kind == 1 ? 24 : 0);
  // The x and y origin are zero, followed by width and height.
  Le16(f, 0), Le16(f, 0), Le16(f, w), Le16(f, h);
  f += char(c.depth);
  // The descriptor holds 8 alpha bits for 32-bit depth, bit 0x20 for top-down order and bit 0x10
  // for right-to-left order.
  f += char((c.depth == 32 ? 8 : 0) | (c.topDown ? 0x20 : 0) | (c.rightToLeft ? 0x10 : 0));
  if (!c.qtReads) f += "ID!";
  // The 40 map entries are stored blue, green, red.
  if (kind == 1)
    for (int i = 0; i < 40; ++i)
      f += char(BlueOf(PaletteColour(i))), f += char(GreenOf(PaletteColour(i))),
          f += char(RedOf(PaletteColour(i)));
  // Pixels in file order, each as bytes; the expected bitmap is filled at the same time.
  std::vector<QByteArray> pixels;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      // File rows run bottom-up unless topDown, so row 0 is y = h - 1; rightToLeft mirrors x the
      // same way.
      const int y = c.topDown ? row : h - 1 - row, x = c.rightToLeft ? w - 1 - col : col;
      const Color32 p = src.Pixel(x, y);
      QByteArray px;
      Color32 e;
      if (kind == 1) {
        // The index stays below 40, so it always falls inside the map.
        const int i = (x / 3 + y) % 40;
        px += char(i);
        e = PaletteColour(i);
      } else if (kind == 3) {
        // Grey files store the source's green channel as the level.
        px += char(GreenOf(p));
        e = Argb(255, GreenOf(p), GreenOf(p), GreenOf(p));
      } else if (c.depth == 16) {
        // Five bits per channel, red highest, with the top bit of the word zero. The expected
        // value repeats the top bits to widen back to 8: 31 gives 255 and 16 gives 128 | 4 = 132.
        const int v = ((RedOf(p) >> 3) << 10) | ((GreenOf(p) >> 3) << 5) | (BlueOf(p) >> 3);
        Le16(px, v);
        auto five = [](int q) { return uint8_t((q << 3) | (q >> 2)); };
        e = Argb(255, five(RedOf(p) >> 3), five(GreenOf(p) >> 3), five(BlueOf(p) >> 3));
      } else {
        px += char(BlueOf(p)), px += char(GreenOf(p)), px += char(RedOf(p));
        if (c.depth == 32) px += char(AlphaOf(p));
        // 24-bit pixels carry no alpha, so they are expected to come out opaque.
        e = c.depth == 32 ? p : (p | 0xFF000000u);
      }
      expected->SetPixel(x, y, e);
      pixels.push_back(px);
    }
  // Packets are built over one flat pixel list, which is why they can cross rows.
  if (c.type & 8) {
    // Runs of equal pixels become run packets, the rest raw packets; packets may cross rows.
    for (size_t i = 0; i < pixels.size();) {
      size_t n = 1;
      while (i + n < pixels.size() && n < 128 && pixels[i + n] == pixels[i]) ++n;
      if (n > 1) {
        // A run packet is 0x80 | (n - 1) followed by one pixel, for 2 to 128 pixels.
        f += char(0x80 | (n - 1));
        f += pixels[i];
      } else {
        size_t m = 1;
        while (i + m < pixels.size() && m < 128 && pixels[i + m] != pixels[i + m - 1]) ++m;
        f += char(m - 1);
        for (size_t k = 0; k < m; ++k) f += pixels[i + k];
        n = m;
      }
      i += n;
    }
  } else {
    for (const QByteArray& px : pixels) f += px;
  }
  // The version 2 footer, which Qt's reader insists on.
  f += QByteArray(8, 0) + QByteArray("TRUEVISION-XFILE.", 18);
  return f;
}

// The picture is 13 × 6, so a row's width is not a multiple of the run cap.
TEST(TgaReader, TypesDepthsAndOriginsDecodeToTheBuiltPixels) {
  const TgaCase cases[] = {
      {"true24", 2, 24, false, false, true},     {"true32-topdown", 2, 32, true, false, true},
      {"rle24", 10, 24, false, false, false},    {"rle32-topdown", 10, 32, true, false, false},
      {"true16", 2, 16, false, false, false},    {"mapped8", 1, 8, false, false, false},
      {"rle-mapped8", 9, 8, true, false, false}, {"grey8", 3, 8, false, false, false},
      {"rle-grey8", 11, 8, false, false, false}, {"right-to-left", 2, 24, false, true, false},
  };
  for (const TgaCase& c : cases) {
    Bitmap32 expected;
    const QByteArray bytes = BuildTga(c, 13, 6, &expected);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Tga);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Tga, expected, 5, 4, c.name);
    // Only cases without an image ID are compared with Qt, and they must match exactly.
    if (c.qtReads) {
      EXPECT_TRUE(
          testing::PicturesNear(r->bitmap, testing::ReadWithQt(bytes, "tga"), testing::Within(0)))
          << c.name;
    }
  }
}

TEST(TgaReader, HeaderThatIsNotTgaIsRejected) {
  Bitmap32 expected;
  QByteArray bytes = BuildTga({"x", 2, 24, false, false, false}, 4, 4, &expected);
  // Byte 2 holds the image type.
  bytes[2] = 5;  // no such image type
  EXPECT_EQ(int(DecodePicture(bytes, PictureFormat::Tga).kind()), int(ErrorKind::Corrupt));
  bytes = BuildTga({"x", 10, 24, false, false, false}, 4, 4, &expected);
  // Dropping 30 bytes removes the 26-byte footer and four bytes of packet data, so the packets run
  // out early.
  EXPECT_EQ(int(DecodePicture(bytes.left(bytes.size() - 30), PictureFormat::Tga).kind()),
            int(ErrorKind::Truncated));
}

// ---- PSD --------------------------------------------------------------------------------

QByteArray PackBits(const QByteArray& row) {
  QByteArray out;
  for (int i = 0; i < row.size();) {
    int n = 1;
    while (i + n < row.size() && n < 128 && row[i + n] == row[i]) ++n;
    if (n > 1) {
      // A run of n equal bytes (2 to 128) is the signed byte 1 - n followed by the value; 128
      // equal bytes give -127.
      out += char(1 - n), out += row[i];
    } else {
      int m = 1;
      while (i + m < row.size() && m < 128 && row[i + m] != row[i + m - 1]) ++m;
      // Literal bytes are written as m - 1 followed by the m bytes.
      out += char(m - 1), out += row.mid(i, m);
      n = m;
    }
    i += n;
  }
  return out;
}

// mode is the colour mode the switch below builds (0 bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK);
// depth is bits per channel; mergedAlpha writes the layer section that makes the first extra
// channel transparency.
struct PsdCase {
  const char* name;
  int mode, depth, channels;
  bool rle, mergedAlpha;
};

QByteArray BuildPsd(const PsdCase& c, int w, int h, Bitmap32* expected) {
  const Bitmap32 src = testing::MakePattern(w, h, c.mergedAlpha);
  expected->SetSize(w, h);
  // Channel planes, 8-bit values per pixel first; the expected colour from the same values.
  std::vector<std::vector<int>> planes(size_t(c.channels), std::vector<int>(size_t(w) * size_t(h)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      const Color32 p = src.Pixel(x, y);
      Color32 e = 0;
      switch (c.mode) {
        case 3:
          planes[0][i] = RedOf(p), planes[1][i] = GreenOf(p), planes[2][i] = BlueOf(p);
          if (c.channels > 3) planes[3][i] = AlphaOf(p);
          // Without mergedAlpha, a fourth RGB channel is written but ignored, so the expected
          // pixel is opaque.
          e = c.mergedAlpha ? p : (p | 0xFF000000u);
          break;
        case 1:
          planes[0][i] = GreenOf(p);
          if (c.channels > 1) planes[1][i] = AlphaOf(p);
          e = Argb(c.mergedAlpha ? AlphaOf(p) : 255, GreenOf(p), GreenOf(p), GreenOf(p));
          break;
        case 2:
          planes[0][i] = (x + y) % 200;
          e = PaletteColour((x + y) % 200);
          break;
        case 4: {
          // Stored as the paper left (255 = no ink): C = R, M = G, Y = B, K = 255 gives the colour
          // itself.
          planes[0][i] = RedOf(p), planes[1][i] = GreenOf(p), planes[2][i] = BlueOf(p),
          planes[3][i] = 200;
          // Each channel is scaled by 200/255 and rounded: red 255 gives (51000 + 127) / 255 =
          // 200, and red 100 gives 20127 / 255 = 78.
          e = Argb(255, uint8_t((RedOf(p) * 200 + 127) / 255),
                   uint8_t((GreenOf(p) * 200 + 127) / 255), uint8_t((BlueOf(p) * 200 + 127) / 255));
          break;
        }
        case 0:
          planes[0][i] = (x + y) % 3 == 0;  // 1 = black
          e = planes[0][i] ? 0xFF000000u : 0xFFFFFFFFu;
          break;
      }
      expected->SetPixel(x, y, e);
    }
  // Signature, version 1 and six reserved bytes, then channels, height, width, depth and mode, all
  // big-endian.
  QByteArray f("8BPS");
  Be16(f, 1);
  f += QByteArray(6, 0);
  Be16(f, c.channels), Be32(f, uint32_t(h)), Be32(f, uint32_t(w)), Be16(f, c.depth),
      Be16(f, c.mode);
  // Indexed files carry a 768-byte palette of all reds, then all greens, then all blues; other
  // modes have an empty colour section.
  if (c.mode == 2) {
    Be32(f, 768);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 256; ++i) {
        const Color32 col = PaletteColour(i);
        f += char(k == 0 ? RedOf(col) : k == 1 ? GreenOf(col) : BlueOf(col));
      }
  } else {
    Be32(f, 0);
  }
  // One resource block: signature, ID 0x0404, an empty name padded to two bytes, and data length
  // 0.
  Be32(f, 12), f += QByteArray("8BIM\x04\x04\0\0\0\0\0\0", 12);  // one empty image resource
  if (c.mergedAlpha) {
    // The layer section is 8 bytes: a 4-byte length, then the count -1 (0xFFFF) and two zero
    // bytes.
    Be32(f, 8), Be32(f, 4), Be16(f, -1), Be16(f, 0);  // layer count -1: merged transparency
  } else {
    Be32(f, 0);
  }
  Be16(f, c.rle ? 1 : 0);
  // Rows are ordered channel by channel, with every row of channel 0 before any row of channel 1.
  std::vector<QByteArray> rows;
  for (int ch = 0; ch < c.channels; ++ch)
    for (int y = 0; y < h; ++y) {
      QByteArray row;
      if (c.depth == 1) {
        row = QByteArray((w + 7) / 8, 0);
        for (int x = 0; x < w; ++x)
          if (planes[size_t(ch)][size_t(y) * size_t(w) + size_t(x)])
            row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
      } else {
        for (int x = 0; x < w; ++x) {
          const int v = planes[size_t(ch)][size_t(y) * size_t(w) + size_t(x)];
          row += char(v);
          if (c.depth == 16) row += char(0x5A);  // low byte, dropped by an 8-bit reader
        }
      }
      rows.push_back(c.rle ? PackBits(row) : row);
    }
  if (c.rle)
    for (const QByteArray& r : rows) Be16(f, int(r.size()));
  for (const QByteArray& r : rows) f += r;
  return f;
}

// A width of 21 makes bitmap rows (21 + 7) / 8 = 3 bytes, with the last one partly used.
TEST(PsdReader, MergedPictureOfEachModeDecodesToTheBuiltPixels) {
  const PsdCase cases[] = {
      {"rgb-raw", 3, 8, 3, false, false},          {"rgb-rle", 3, 8, 3, true, false},
      {"rgb-extra-channel", 3, 8, 4, true, false}, {"rgba-merged-alpha", 3, 8, 4, true, true},
      {"grey16", 1, 16, 1, false, false},          {"grey-alpha-rle", 1, 8, 2, true, true},
      {"indexed", 2, 8, 1, true, false},           {"cmyk", 4, 8, 4, true, false},
      {"bitmap", 0, 1, 1, false, false},
  };
  for (const PsdCase& c : cases) {
    Bitmap32 expected;
    const QByteArray bytes = BuildPsd(c, 21, 7, &expected);
    const Result<Picture> r = DecodePicture(bytes, PictureFormat::Psd);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    // An extra channel without the merged-alpha layer count must not make the picture count as
    // having alpha.
    EXPECT_EQ(r->hasAlpha, c.mergedAlpha) << c.name;
    testing::ExpectReducedLikeWhole(bytes, PictureFormat::Psd, expected, 8, 3, c.name);
    EXPECT_EQ(int(DecodePicture(bytes.left(bytes.size() / 2), PictureFormat::Psd).kind()),
              int(ErrorKind::Truncated))
        << c.name;
  }
}

// ---- Read from the file as they decode --------------------------------------------------

// An 8-bit RGB TIFF in one uncompressed strip, the layout a scanner writes for a giant picture.
QByteArray BuildRawTiff(int w, int h, Bitmap32* expected) {
  *expected = testing::MakePattern(w, h);
  // A little-endian TIFF header, whose next four bytes give the offset of the directory.
  QByteArray b("II*\0", 4);
  const auto le32 = [&b](uint32_t v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); };
  const uint32_t pixelsAt = 8, pixelBytes = uint32_t(w) * uint32_t(h) * 3;
  le32(pixelsAt + pixelBytes);  // the directory follows the pixels
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color32 p = expected->Pixel(x, y);
      b += char(RedOf(p)), b += char(GreenOf(p)), b += char(BlueOf(p));
    }
  // The directory is a 2-byte count, nine 12-byte entries and a 4-byte next offset, and the three
  // bits-per-sample values follow it. At 700 × 600 the pixels take 1,260,000 bytes, so bitsAt is
  // 1,260,008 + 114 = 1,260,122.
  const uint32_t bitsAt = pixelsAt + pixelBytes + 2 + 9 * 12 + 4;
  // Each row holds tag, field type (3 is short, 4 is long) and value. Rows per strip equals h, so
  // there is one strip; compression 1 is none and photometric 2 is RGB.
  const uint32_t entries[][3] = {
      {256, 4, uint32_t(w)}, {257, 4, uint32_t(h)}, {258, 3, bitsAt},
      {259, 3, 1},           {262, 3, 2},           {273, 4, pixelsAt},
      {277, 3, 3},           {278, 4, uint32_t(h)}, {279, 4, pixelBytes}};
  Le16(b, 9);
  for (const auto& e : entries) {
    Le16(b, int(e[0])), Le16(b, int(e[1]));
    le32(e[0] == 258 ? 3 : 1);
    // A single short sits in the first two bytes of the 4-byte value field, followed by two zero
    // bytes.
    if (e[1] == 3 && e[0] != 258)
      Le16(b, int(e[2])), Le16(b, 0);
    else
      le32(e[2]);
  }
  // A next-directory offset of zero means this is the only directory.
  le32(0);
  Le16(b, 8), Le16(b, 8), Le16(b, 8);
  return b;
}

// Pictures larger than the reader's window, each decoded from its file as from memory, whole and
// reduced for a cell; and each from a file cut short after it was opened (as when another program
// truncates it while we read) fails with the file named and the cause, never reading past it.
TEST(PictureFromFile, ReadAsItDecodesAndAFileCutShortIsNamed) {
  // At 3 bytes per pixel, the raw RGB data alone is 1,260,000 bytes.
  const int w = 700, h = 600;  // 1.2 MB and more uncompressed
  struct Case {
    const char* name;
    PictureFormat format;
    QByteArray bytes;
  };
  // The built expected bitmaps go unused: each file decode is compared with the decode of the same
  // bytes from memory.
  Bitmap32 unused;
  std::vector<Case> cases = {
      {"pcx-rgb-raw.pcx", PictureFormat::Pcx, BuildPcx({"", 8, 3, false}, w, h, &unused)},
      {"pcx-256-rle.pcx", PictureFormat::Pcx, BuildPcx({"", 8, 1, true}, w, h, &unused)},
      {"tga-true24.tga", PictureFormat::Tga,
       BuildTga({"", 2, 24, false, false, false}, w, h, &unused)},
      {"tga-rle32.tga", PictureFormat::Tga,
       BuildTga({"", 10, 32, true, false, false}, w, h, &unused)},
      {"psd-raw.psd", PictureFormat::Psd, BuildPsd({"", 3, 8, 3, false, false}, w, h, &unused)},
      {"psd-rle.psd", PictureFormat::Psd, BuildPsd({"", 3, 8, 4, true, true}, w, h, &unused)},
      {"tiff-one-raw-strip.tif", PictureFormat::Tiff, BuildRawTiff(w, h, &unused)},
  };
  QByteArray bmp;
  ASSERT_TRUE(EncodePicture(testing::MakePattern(w, h), PictureFormat::Bmp, &bmp).ok());
  cases.push_back({"bmp-24.bmp", PictureFormat::Bmp, bmp});
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QLatin1String(c.name));
    testing::WriteBytes(path, c.bytes);
    const Result<Picture> memory = DecodePicture(c.bytes, c.format);
    ASSERT_TRUE(memory.ok()) << memory.text().toStdString();
    const Result<Picture> file = LoadPicture(path);
    ASSERT_TRUE(file.ok()) << file.text().toStdString();
    EXPECT_TRUE(testing::PicturesNear(file->bitmap, memory->bitmap));
    DecodeOptions cell;
    // A 90 × 70 cover box asks for a reduced decode, checked against the reduced decode from
    // memory.
    cell.coverWidth = 90, cell.coverHeight = 70;
    const Result<Picture> reduced = LoadPicture(path, cell);
    ASSERT_TRUE(reduced.ok());
    EXPECT_TRUE(
        testing::PicturesNear(reduced->bitmap, DecodePicture(c.bytes, c.format, cell)->bitmap));

    // The file is opened and the source is sized to the full length before the file is cut to 3/5,
    // so the reader expects more bytes than exist.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    imageio::ByteSource source(fd, uint64_t(c.bytes.size()));
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), c.bytes.size() * 3 / 5), 0);
    // Decoding must stop at the shortfall, fail with an I/O error rather than a format error, and
    // name the path.
    const Result<Picture> cut = imageio::DecodeFileSource(source, path, {});
    ::close(fd);
    EXPECT_EQ(int(cut.kind()), int(ErrorKind::IoError));
    EXPECT_EQ(cut.text(),
              MessageText("ERR_CANNOT_READ_FILE").arg(path, MessageText("ERR_FILE_SHRANK")));
  }
}

}  // namespace
}  // namespace tessello
