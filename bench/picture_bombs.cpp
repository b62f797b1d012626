// Writes "picture bombs", files that decode to SIDE × SIDE pixels (default 20000, 400
// megapixels): of a few megabytes as PNG, GIF, BMP (RLE8), TIFF (deflate strips) and PSD
// (PackBits), and as interlaced PNG and GIF and a palette TIFF in one strip; and uncompressed
// BMP, TGA, PCX, PSD and TIFF (one strip), 1.2 GB each at the default side. All are streamed row by
// row, so making them costs no more memory than reading them should; a file already there is kept.
// Usage: picture_bombs FOLDER [SIDE]
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Blocks of one colour from a 256-colour palette, so every format compresses the picture well
// and a reduced picture still shows a pattern.
constexpr int kBlock = 625;
int IndexAt(int x, int y) { return ((x / kBlock) * 7 + (y / kBlock) * 13) & 255; }
void ColourOf(int i, unsigned char rgb[3]) {
  rgb[0] = static_cast<unsigned char>(i * 37);
  rgb[1] = static_cast<unsigned char>(255 - i);
  rgb[2] = static_cast<unsigned char>((i * 91) >> 1);
}

void RgbRow(int y, int side, std::vector<unsigned char>& row) {
  row.resize(size_t(side) * 3);
  for (int x = 0; x < side; ++x) ColourOf(IndexAt(x, y), &row[size_t(x) * 3]);
}

bool WritePngOf(const std::string& path, int side, bool interlaced) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Interlaced: libpng takes every row once per pass and keeps the pass's pixels of it.
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  std::vector<unsigned char> row;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < side; ++y) {
      RgbRow(y, side, row);
      png_write_row(png, row.data());
    }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool WritePng(const std::string& path, int side) { return WritePngOf(path, side, false); }
bool WriteInterlacedPng(const std::string& path, int side) { return WritePngOf(path, side, true); }

bool WriteGifOf(const std::string& path, int side, bool interlaced) {
  int error = 0;
  GifFileType* g = EGifOpenFileName(path.c_str(), false, &error);
  if (!g) return false;
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    unsigned char rgb[3];
    ColourOf(i, rgb);
    colours[i] = {rgb[0], rgb[1], rgb[2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = EGifPutScreenDesc(g, side, side, 8, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(g, 0, 0, side, side, interlaced, nullptr) != GIF_ERROR;
  std::vector<int> order;
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int y = interlaced ? start[pass] : 0; y < side; y += interlaced ? step[pass] : 1)
      order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(side));
  for (int y : order) {
    if (!ok) break;
    for (int x = 0; x < side; ++x) line[size_t(x)] = GifPixelType(IndexAt(x, y));
    ok = EGifPutLine(g, line.data(), side) != GIF_ERROR;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(g, &error) != GIF_ERROR && ok;
}
bool WriteGif(const std::string& path, int side) { return WriteGifOf(path, side, false); }
bool WriteInterlacedGif(const std::string& path, int side) { return WriteGifOf(path, side, true); }

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void Be(std::string& s, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

bool WriteBmp(const std::string& path, int side) {
  std::string pixels;
  for (int y = side - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < side;) {
      const int index = IndexAt(x, y);
      int run = 1;
      while (x + run < side && run < 255 && IndexAt(x + run, y) == index) ++run;
      pixels += char(run);
      pixels += char(index);
      x += run;
    }
    pixels += std::string("\0\0", 2);  // end of line
  }
  pixels += std::string("\0\1", 2);  // end of bitmap
  std::string f = "BM";
  const uint32_t offset = 14 + 40 + 256 * 4;
  Le(f, uint32_t(offset + pixels.size()), 4);
  Le(f, 0, 4);
  Le(f, offset, 4);
  Le(f, 40, 4);
  Le(f, uint32_t(side), 4);
  Le(f, uint32_t(side), 4);
  Le(f, 1, 2);
  Le(f, 8, 2);
  Le(f, 1, 4);  // RLE8
  Le(f, uint32_t(pixels.size()), 4);
  Le(f, 2835, 4);
  Le(f, 2835, 4);
  Le(f, 256, 4);
  Le(f, 0, 4);
  for (int i = 0; i < 256; ++i) {
    unsigned char rgb[3];
    ColourOf(i, rgb);
    f += char(rgb[2]), f += char(rgb[1]), f += char(rgb[0]), f += char(0);
  }
  std::ofstream out(path, std::ios::binary);
  out << f << pixels;
  return bool(out.flush());
}

// Deflated RGB in strips of 16 rows, or a palette picture in one strip, which libtiff turns into
// colour itself.
bool WriteTiffOf(const std::string& path, int side, bool oneStripPalette, bool raw = false) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(side));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(side));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, oneStripPalette ? 1 : 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, oneStripPalette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, raw ? COMPRESSION_NONE : COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, oneStripPalette || raw ? uint32_t(side) : 16u);
  if (oneStripPalette) {
    std::vector<uint16_t> map[3];
    for (auto& m : map) m.resize(256);
    for (int i = 0; i < 256; ++i) {
      unsigned char rgb[3];
      ColourOf(i, rgb);
      for (int c = 0; c < 3; ++c) map[c][size_t(i)] = uint16_t(rgb[c] * 257);
    }
    TIFFSetField(t, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
  }
  std::vector<unsigned char> row;
  bool ok = true;
  for (int y = 0; ok && y < side; ++y) {
    if (oneStripPalette) {
      row.resize(size_t(side));
      for (int x = 0; x < side; ++x) row[size_t(x)] = static_cast<unsigned char>(IndexAt(x, y));
    } else {
      RgbRow(y, side, row);
    }
    ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
  }
  TIFFClose(t);
  return ok;
}
bool WriteTiff(const std::string& path, int side) { return WriteTiffOf(path, side, false); }
bool WriteOneStripTiff(const std::string& path, int side) { return WriteTiffOf(path, side, true); }
bool WriteRawTiff(const std::string& path, int side) {
  return WriteTiffOf(path, side, false, true);
}

// One channel row as PackBits runs (of at most 128 bytes each).
std::string PackRow(int y, int side, int channel) {
  std::string s;
  for (int x = 0; x < side;) {
    unsigned char rgb[3];
    ColourOf(IndexAt(x, y), rgb);
    int run = 1;
    while (x + run < side && run < 128 && IndexAt(x + run, y) == IndexAt(x, y)) ++run;
    s += char(1 - run);  // a repeat of `run` bytes; a run of one is the same as a literal
    s += char(rgb[channel]);
    x += run;
  }
  return s;
}

bool WritePsd(const std::string& path, int side) {
  std::string f = "8BPS";
  Be(f, 1, 2);
  f += std::string(6, '\0');
  Be(f, 3, 2);  // channels
  Be(f, uint32_t(side), 4);
  Be(f, uint32_t(side), 4);
  Be(f, 8, 2);
  Be(f, 3, 2);  // RGB
  Be(f, 0, 4);  // colour mode data
  Be(f, 0, 4);  // resources
  Be(f, 0, 4);  // layers
  Be(f, 1, 2);  // PackBits
  std::string rows, counts;
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < side; ++y) {
      const std::string r = PackRow(y, side, c);
      Be(counts, uint32_t(r.size()), 2);
      rows += r;
    }
  std::ofstream out(path, std::ios::binary);
  out << f << counts << rows;
  return bool(out.flush());
}

// The uncompressed bombs: a header, then every row written as it is made. `row(y, bytes)` gives
// the stored bytes of row y (in the file's own order).
bool WriteRaw(const std::string& path, const std::string& header, int rows,
              const std::function<void(int, std::string&)>& row, const std::string& trailer = {}) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  std::string bytes;
  for (int y = 0; y < rows && out; ++y) {
    bytes.clear();
    row(y, bytes);
    out << bytes;
  }
  out << trailer;
  return bool(out.flush());
}

// 24-bit BMP without compression, bottom row first.
bool WriteRawBmp(const std::string& path, int side) {
  const uint32_t stride = (uint32_t(side) * 3 + 3) & ~3u;
  std::string h = "BM";
  Le(h, 54 + stride * uint32_t(side), 4);
  Le(h, 0, 4);
  Le(h, 54, 4);
  Le(h, 40, 4);
  Le(h, uint32_t(side), 4);
  Le(h, uint32_t(side), 4);
  Le(h, 1, 2);
  Le(h, 24, 2);
  for (int i = 0; i < 6; ++i) Le(h, 0, 4);
  std::vector<unsigned char> rgb;
  return WriteRaw(path, h, side, [&](int y, std::string& out) {
    RgbRow(side - 1 - y, side, rgb);
    for (int x = 0; x < side; ++x)
      out += char(rgb[size_t(x) * 3 + 2]), out += char(rgb[size_t(x) * 3 + 1]),
          out += char(rgb[size_t(x) * 3]);
    out.resize(stride, '\0');
  });
}

// 24-bit true-colour TGA without run-length encoding, top row first.
bool WriteRawTga(const std::string& path, int side) {
  std::string h(12, '\0');
  h[2] = 2;
  Le(h, uint32_t(side), 2);
  Le(h, uint32_t(side), 2);
  h += char(24);
  h += char(0x20);
  std::vector<unsigned char> rgb;
  return WriteRaw(path, h, side, [&](int y, std::string& out) {
    RgbRow(y, side, rgb);
    for (int x = 0; x < side; ++x)
      out += char(rgb[size_t(x) * 3 + 2]), out += char(rgb[size_t(x) * 3 + 1]),
          out += char(rgb[size_t(x) * 3]);
  });
}

// 24-bit PCX in three planes, stored without run-length encoding.
bool WriteRawPcx(const std::string& path, int side) {
  std::string h;
  h += char(0x0A), h += char(5), h += char(0), h += char(8);
  Le(h, 0, 2);
  Le(h, 0, 2);
  Le(h, uint32_t(side - 1), 2);
  Le(h, uint32_t(side - 1), 2);
  Le(h, 300, 2);
  Le(h, 300, 2);
  h += std::string(48 + 1, '\0');
  h += char(3);
  Le(h, uint32_t(side), 2);
  Le(h, 1, 2);
  h.resize(128, '\0');
  std::vector<unsigned char> rgb;
  return WriteRaw(path, h, side, [&](int y, std::string& out) {
    RgbRow(y, side, rgb);
    for (int c = 0; c < 3; ++c)
      for (int x = 0; x < side; ++x) out += char(rgb[size_t(x) * 3 + size_t(c)]);
  });
}

// RGB PSD whose merged picture is stored raw: every red row, then green, then blue.
bool WriteRawPsd(const std::string& path, int side) {
  std::string h = "8BPS";
  Be(h, 1, 2);
  h += std::string(6, '\0');
  Be(h, 3, 2);
  Be(h, uint32_t(side), 4);
  Be(h, uint32_t(side), 4);
  Be(h, 8, 2);
  Be(h, 3, 2);
  Be(h, 0, 4);
  Be(h, 0, 4);
  Be(h, 0, 4);
  Be(h, 0, 2);  // raw
  std::vector<unsigned char> rgb;
  return WriteRaw(path, h, 3 * side, [&](int i, std::string& out) {
    const int channel = i / side;
    RgbRow(i % side, side, rgb);
    for (int x = 0; x < side; ++x) out += char(rgb[size_t(x) * 3 + size_t(channel)]);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [SIDE]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int side = argc > 2 ? std::atoi(argv[2]) : 20000;
  if (side < 1 || side > 30000) {
    std::fprintf(stderr, "SIDE must be 1..30000\n");
    return 2;
  }
  struct Job {
    const char* name;
    bool (*write)(const std::string&, int);
  };
  const Job jobs[] = {{"bomb.png", WritePng},
                      {"bomb.gif", WriteGif},
                      {"bomb.bmp", WriteBmp},
                      {"bomb.tif", WriteTiff},
                      {"bomb.psd", WritePsd},
                      {"interlaced.png", WriteInterlacedPng},
                      {"interlaced.gif", WriteInterlacedGif},
                      {"onestrip.tif", WriteOneStripTiff},
                      {"raw.bmp", WriteRawBmp},
                      {"raw.tga", WriteRawTga},
                      {"raw.pcx", WriteRawPcx},
                      {"raw.psd", WriteRawPsd},
                      {"raw.tif", WriteRawTiff}};
  for (const Job& j : jobs) {
    const std::string path = dir + "/" + j.name;
    if (std::ifstream(path).good()) continue;
    if (!j.write(path, side)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
