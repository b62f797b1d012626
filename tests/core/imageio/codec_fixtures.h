#pragma once
// Fixtures for the phone and camera formats: the codec libraries' own tools (run as programs),
// libheif's encoder for orientations the tools cannot set, a small DNG written here, and ICC
// profiles made by Little CMS.

#include <gtest/gtest.h>
#include <lcms2.h>
#include <libheif/heif.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello::testing {

// Runs a tool; the test fails with its output when it cannot start or exits with an error.
inline bool RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr,
                    const QByteArray& input = QByteArray()) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " could not be started (tools/deps.sh test)";
    return false;
  }
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(120000);
  const QByteArray stdOut = p.readAllStandardOutput();
  if (out) *out = stdOut;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                  << " failed: " << p.readAllStandardError().toStdString()
                  << stdOut.left(2000).toStdString();
    return false;
  }
  return true;
}

// ---- ICC profiles -------------------------------------------------------------------------

inline QByteArray SaveProfile(cmsHPROFILE p) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(p, nullptr, &size);
  QByteArray out(int(size), '\0');
  cmsSaveProfileToMem(p, out.data(), &size);
  cmsCloseProfile(p);
  return out;
}

// An RGB matrix-and-curves profile with a D65 white, as the common camera and display spaces are.
inline QByteArray RgbProfile(const double primaries[6], cmsToneCurve* curve) {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE rgb{{primaries[0], primaries[1], 1.0},
                            {primaries[2], primaries[3], 1.0},
                            {primaries[4], primaries[5], 1.0}};
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const QByteArray out = SaveProfile(cmsCreateRGBProfile(&white, &rgb, curves));
  cmsFreeToneCurve(curve);
  return out;
}

inline cmsToneCurve* SrgbCurve() {
  const double p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return cmsBuildParametricToneCurve(nullptr, 4, p);
}

inline QByteArray DisplayP3Profile() {
  const double p3[6] = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
  return RgbProfile(p3, SrgbCurve());
}

inline QByteArray AdobeRgbProfile() {
  const double adobe[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
  return RgbProfile(adobe, cmsBuildGamma(nullptr, 563.0 / 256.0));
}

inline QByteArray SrgbProfileBytes() { return SaveProfile(cmsCreate_sRGBProfile()); }

inline QByteArray GrayProfile(double gamma) {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  const QByteArray out = SaveProfile(cmsCreateGrayProfile(&white, curve));
  cmsFreeToneCurve(curve);
  return out;
}

// A JPEG with the profile in APP2 chunks of at most `chunk` bytes each, right after SOI.
inline QByteArray WithJpegIcc(const QByteArray& jpeg, const QByteArray& icc, int chunk = 60000) {
  const int count = int((icc.size() + chunk - 1) / chunk);
  QByteArray segments;
  for (int i = 0; i < count; ++i) {
    const QByteArray part = icc.mid(qsizetype(i) * chunk, chunk);
    const int length = 2 + 12 + 2 + int(part.size());
    segments += QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) +
                QByteArray("ICC_PROFILE\0", 12) + char(i + 1) + char(count) + part;
  }
  return jpeg.left(2) + segments + jpeg.mid(2);
}

// ---- HEIF through libheif's own encoder ---------------------------------------------------

struct HeifFixture {
  heif_compression_format codec = heif_compression_HEVC;
  // The container is told to show the stored picture turned by this EXIF-style orientation
  // (libheif writes the irot and imir properties).
  int orientation = 1;
  // When not 0: an EXIF block with this orientation, which the reader must ignore.
  int exifOrientation = 0;
  int quality = 90;
  int thumbnailSize = 0;  // when not 0, a stored thumbnail of at most this many pixels a side
  int nclxPrimaries = 0;  // when not 0, an nclx colour box with these primaries and transfer
  int nclxTransfer = 13;
};

// A HEIC (or AVIF) of the bitmap, stored as given.
inline QByteArray EncodeHeif(const Bitmap32& b, const HeifFixture& f = {}) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* enc = nullptr;
  if (heif_context_get_encoder_for_format(ctx, f.codec, &enc).code != heif_error_Ok) {
    heif_context_free(ctx);
    ADD_FAILURE() << "no libheif encoder for this format";
    return QByteArray();
  }
  heif_encoder_set_lossy_quality(enc, f.quality);
  heif_image* img = nullptr;
  heif_image_create(b.Width(), b.Height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &img);
  heif_image_add_plane(img, heif_channel_interleaved, b.Width(), b.Height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 c = b.Pixel(x, y);
      uint8_t* p = plane + y * stride + x * 4;
      p[0] = RedOf(c), p[1] = GreenOf(c), p[2] = BlueOf(c), p[3] = AlphaOf(c);
    }
  if (f.nclxPrimaries) {
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    nclx->color_primaries = heif_color_primaries(f.nclxPrimaries);
    nclx->transfer_characteristics = heif_transfer_characteristics(f.nclxTransfer);
    nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx->full_range_flag = 1;
    heif_image_set_nclx_color_profile(img, nclx);
    heif_nclx_color_profile_free(nclx);
  }
  heif_encoding_options* options = heif_encoding_options_alloc();
  options->image_orientation = heif_orientation(f.orientation);
  // By default libheif leaves the nclx box out, for an old macOS reader's sake.
  options->macOS_compatibility_workaround_no_nclx_profile = 0;
  heif_image_handle* handle = nullptr;
  heif_context_encode_image(ctx, img, enc, options, &handle);
  if (f.thumbnailSize) {
    heif_image_handle* thumb = nullptr;
    heif_context_encode_thumbnail(ctx, img, handle, enc, options, f.thumbnailSize, &thumb);
    heif_image_handle_release(thumb);
  }
  if (f.exifOrientation) {
    // The item holds a 4-byte offset to the TIFF header, then the header itself.
    QByteArray exif("\0\0\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 22);
    exif += char(f.exifOrientation) + QByteArray(7, '\0');
    heif_context_add_exif_metadata(ctx, handle, exif.constData() + 4, int(exif.size() - 4));
  }
  heif_encoding_options_free(options);
  heif_image_handle_release(handle);
  heif_image_release(img);
  heif_encoder_release(enc);
  heif_writer writer;
  writer.writer_api_version = 1;
  writer.write = [](heif_context*, const void* data, size_t size, void* user) {
    static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
  };
  QByteArray out;
  heif_context_write(ctx, &writer, &out);
  heif_context_free(ctx);
  return out;
}

// ---- A small DNG -------------------------------------------------------------------------

// Little-endian TIFF directories with their out-of-line values.
class TiffWriter {
 public:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    QByteArray value;
  };
  static QByteArray Shorts(std::initializer_list<uint16_t> v) {
    QByteArray b;
    for (uint16_t x : v) b += char(x & 0xFF), b += char(x >> 8);
    return b;
  }
  static QByteArray Longs(std::initializer_list<uint32_t> v) {
    QByteArray b;
    for (uint32_t x : v)
      for (int i = 0; i < 4; ++i) b += char((x >> (8 * i)) & 0xFF);
    return b;
  }
  // Signed (type 10) or unsigned (type 5) rationals over 10000.
  static QByteArray Rationals(std::initializer_list<double> v) {
    QByteArray b;
    for (double x : v) b += Longs({uint32_t(int32_t(x * 10000 + (x < 0 ? -0.5 : 0.5))), 10000});
    return b;
  }
  static Entry Short(uint16_t tag, uint16_t v) { return {tag, 3, 1, Shorts({v})}; }
  static Entry Long(uint16_t tag, uint32_t v) { return {tag, 4, 1, Longs({v})}; }
  static Entry Ascii(uint16_t tag, const char* s) {
    return {tag, 2, uint32_t(qstrlen(s) + 1), QByteArray(s, int(qstrlen(s) + 1))};
  }

  // One directory at offset `at`, entries sorted, values beyond four bytes placed after it.
  static QByteArray Directory(std::vector<Entry> entries, uint32_t at, uint32_t next = 0) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const uint32_t base = at + 2 + 12 * uint32_t(entries.size()) + 4;
    QByteArray dir = Shorts({uint16_t(entries.size())}), extra;
    for (const Entry& e : entries) {
      dir += Shorts({e.tag, e.type}) + Longs({e.count});
      if (e.value.size() <= 4) {
        dir += e.value + QByteArray(4 - int(e.value.size()), '\0');
      } else {
        dir += Longs({base + uint32_t(extra.size())});
        extra += e.value;
        if (extra.size() % 2) extra += '\0';
      }
    }
    return dir + Longs({next}) + extra;
  }
};

// A DNG of a w × h scene through an RGGB sensor, 16 bits per photosite, with the EXIF-style
// orientation and, when given, a JPEG preview in the first directory (the raw data then in a
// sub-directory, as cameras and converters lay it out).
inline QByteArray MakeDng(int w, int h, int orientation, const QByteArray& previewJpeg = {},
                          int previewW = 0, int previewH = 0) {
  using T = TiffWriter;
  QByteArray raw;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = 4000 * x / w + 200, g = 3000 * y / h + 300,
                b = ((x / 8 + y / 8) & 1) ? 1500 : 400;
      const int v = (y % 2 == 0 && x % 2 == 0) ? r : (y % 2 && x % 2) ? b : g;
      raw += T::Shorts({uint16_t(v * 16)});
    }
  const uint32_t rawAt = 8, previewAt = rawAt + uint32_t(raw.size());
  const uint32_t firstDir = previewAt + uint32_t(previewJpeg.size() + (previewJpeg.size() & 1));
  std::vector<T::Entry> rawTags = {T::Long(254, 0),
                                   T::Long(256, uint32_t(w)),
                                   T::Long(257, uint32_t(h)),
                                   T::Short(258, 16),
                                   T::Short(259, 1),
                                   T::Short(262, 32803),
                                   T::Long(273, rawAt),
                                   T::Short(277, 1),
                                   T::Long(278, uint32_t(h)),
                                   T::Long(279, uint32_t(raw.size())),
                                   T::Short(284, 1),
                                   {33421, 3, 2, T::Shorts({2, 2})},
                                   {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
                                   T::Long(50717, 65535)};
  const std::vector<T::Entry> common = {
      T::Ascii(271, "Tessello"),
      T::Ascii(272, "Test"),
      T::Short(274, uint16_t(orientation)),
      {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
      {50707, 1, 4, QByteArray("\1\1\0\0", 4)},
      T::Ascii(50708, "Tessello Test"),
      {50721, 10, 9,
       T::Rationals({3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570})},
      T::Short(50778, 21),
      {50728, 5, 3, T::Rationals({0.5, 1.0, 0.7})}};
  QByteArray file = QByteArray("II*\0", 4) + T::Longs({firstDir}) + raw + previewJpeg;
  if (previewJpeg.size() & 1) file += '\0';
  if (previewJpeg.isEmpty()) {
    rawTags.insert(rawTags.end(), common.begin(), common.end());
    return file + T::Directory(rawTags, firstDir);
  }
  std::vector<T::Entry> first = {T::Long(254, 1),
                                 T::Long(256, uint32_t(previewW)),
                                 T::Long(257, uint32_t(previewH)),
                                 {258, 3, 3, T::Shorts({8, 8, 8})},
                                 T::Short(259, 7),
                                 T::Short(262, 6),
                                 T::Long(273, previewAt),
                                 T::Short(277, 3),
                                 T::Long(278, uint32_t(previewH)),
                                 T::Long(279, uint32_t(previewJpeg.size())),
                                 T::Long(330, 0)};
  first.insert(first.end(), common.begin(), common.end());
  const uint32_t subAt = firstDir + uint32_t(T::Directory(first, firstDir).size());
  for (T::Entry& e : first)
    if (e.tag == 330) e.value = T::Longs({subAt});
  return file + T::Directory(first, firstDir) + T::Directory(rawTags, subAt);
}

}  // namespace tessello::testing
