#pragma once
// Fixtures for the phone and camera formats: the codec libraries' own tools (run as programs),
// libheif's encoder for orientations the tools cannot set, a small DNG written here, and ICC
// profiles made by Little CMS.

// jpeglib.h uses FILE and size_t without declaring them.
#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <libheif/heif.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/imageio/dng_fixture.h"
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

// A printer's CMYK profile in miniature: a 9-point table from inks to Lab whose inks are not the
// ideal ones (magenta also takes some blue, black leaves a little light), so a decoder that
// ignores it gives visibly different colours.
inline QByteArray CmykProfile() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab =
      cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  auto sample = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> int {
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - 0.92 * k), (1 - m) * (1 - 0.1 * c) * (1 - 0.92 * k),
                           (1 - y) * (1 - 0.25 * m) * (1 - 0.92 * k)};
    cmsCIELab l;
    cmsDoTransform(cargo, rgb, &l, 1);
    cmsFloat2LabEncoded(out, &l);
    return 1;
  };
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
  cmsStageSampleCLut16bit(clut, sample, toLab, 0);
  // The tag's layout asks for curves around the table; identity ones.
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(lut, cmsAT_END, clut);
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 4.3);
  cmsSetDeviceClass(p, cmsSigOutputClass);
  cmsSetColorSpace(p, cmsSigCmykData);
  cmsSetPCS(p, cmsSigLabData);
  cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return SaveProfile(p);
}

// ---- CMYK JPEG written and read with libjpeg ----------------------------------------------

// A JPEG of `src` through libjpeg: `components` samples a pixel in `inSpace`, `setup` adjusts
// the compressor after its defaults, `samples` writes one pixel's samples.
template <class Setup, class Samples>
QByteArray WriteTestJpeg(const Bitmap32& src, int components, J_COLOR_SPACE inSpace, int quality,
                         Setup setup, Samples samples) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = JDIMENSION(src.Width());
  c.image_height = JDIMENSION(src.Height());
  c.input_components = components;
  c.in_color_space = inSpace;
  jpeg_set_defaults(&c);
  setup(c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(size_t(src.Width()) * size_t(components));
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < src.Width(); ++x)
      samples(src.Pixel(x, int(c.next_scanline)), row.data() + size_t(x) * size_t(components));
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QByteArray out(reinterpret_cast<const char*>(buf), qsizetype(size));
  free(buf);
  return out;
}

// A CMYK (or YCCK) JPEG of the bitmap's colours, black taken out first; "adobe" stores inverted
// inks and an Adobe marker, as Adobe's applications do.
inline QByteArray WriteCmykJpeg(const Bitmap32& src, J_COLOR_SPACE space, bool adobe) {
  return WriteTestJpeg(
      src, 4, JCS_CMYK, 100,
      [&](jpeg_compress_struct& c) {
        jpeg_set_colorspace(&c, space);
        c.write_Adobe_marker = adobe ? TRUE : FALSE;
      },
      [&](Color32 p, unsigned char* out) {
        const int r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
        const int paper = std::max({r, g, b, 1});  // what the black ink leaves
        const int k = paper, cc = r * 255 / paper, m = g * 255 / paper, y = b * 255 / paper;
        const int v[4] = {cc, m, y, k};
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(adobe ? v[i] : 255 - v[i]);
      });
}

// A colour JPEG stored as YCbCr with the given chroma sampling (2, 2 halves it both ways, as
// cameras do; 1, 1 keeps it whole).
inline QByteArray WriteYccJpeg(const Bitmap32& src, int hSampling, int vSampling,
                               int quality = 90) {
  return WriteTestJpeg(
      src, 3, JCS_RGB, quality,
      [&](jpeg_compress_struct& c) {
        c.comp_info[0].h_samp_factor = hSampling;
        c.comp_info[0].v_samp_factor = vSampling;
      },
      [](Color32 p, unsigned char* out) {
        out[0] = RedOf(p), out[1] = GreenOf(p), out[2] = BlueOf(p);
      });
}

// The stored CMYK samples of a CMYK JPEG, four bytes a pixel, as libjpeg decodes them.
inline std::vector<uint8_t> ReadCmykSamples(const QByteArray& jpeg) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(jpeg.constData()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&d);
  std::vector<uint8_t> out(size_t(d.output_width) * d.output_height * 4);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.data() + size_t(d.output_scanline) * d.output_width * 4;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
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

}  // namespace tessello::testing
