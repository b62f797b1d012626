// JPEG 2000 files written losslessly with OpenJPEG, and the Qt-read long tail written by Qt.
#include <gtest/gtest.h>
#include <openjpeg-2.5/openjpeg.h>  // the test is not on OpenJPEG's include path

#include <cstring>
#include <vector>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

// Growable output buffer plus a current position for OpenJPEG's stream callbacks; seeking can move
// the position back so later writes overwrite bytes already there.
struct Sink {
  QByteArray bytes;
  qsizetype pos = 0;
};

// Lossless (reversible wavelet) JPEG 2000 of the bitmap with 1, 3 or 4 components.
QByteArray EncodeJ2k(const Bitmap32& b, int components, bool codestream) {
  // One parameter block per component: full size, no subsampling (dx = dy = 1), 8-bit unsigned
  // samples, with every other field zeroed.
  std::vector<opj_image_cmptparm_t> parms(static_cast<size_t>(components));
  for (auto& p : parms) {
    std::memset(&p, 0, sizeof p);
    p.dx = p.dy = 1;
    p.w = OPJ_UINT32(b.Width());
    p.h = OPJ_UINT32(b.Height());
    p.prec = 8;
  }
  opj_image_t* image = opj_image_create(OPJ_UINT32(components), parms.data(),
                                        components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  image->x1 = OPJ_UINT32(b.Width());
  image->y1 = OPJ_UINT32(b.Height());
  // Marks the fourth component as alpha so the file declares it as such.
  if (components == 4) image->comps[3].alpha = 1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 p = b.Pixel(x, y);
      const size_t i = size_t(y) * size_t(b.Width()) + size_t(x);
      if (components == 1) {
        // A one-component file carries the green channel, which is what the test expects as grey.
        image->comps[0].data[i] = GreenOf(p);
      } else {
        image->comps[0].data[i] = RedOf(p), image->comps[1].data[i] = GreenOf(p),
        image->comps[2].data[i] = BlueOf(p);
        if (components == 4) image->comps[3].data[i] = AlphaOf(p);
      }
    }
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  // One quality layer with rate 0 sets no rate limit, which with the default reversible wavelet
  // keeps the samples exact; three resolution levels stay within a picture only 21 pixels high.
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = 0;
  params.cp_disto_alloc = 1;
  params.numresolution = 3;
  // J2K gives a bare codestream, JP2 the same codestream wrapped in boxes.
  opj_codec_t* codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_setup_encoder(codec, &params, image);
  Sink sink;
  // OPJ_FALSE makes this an output stream.
  opj_stream_t* s = opj_stream_default_create(OPJ_FALSE);
  opj_stream_set_user_data(s, &sink, nullptr);
  opj_stream_set_write_function(s, [](void* buf, OPJ_SIZE_T n, void* u) -> OPJ_SIZE_T {
    auto* k = static_cast<Sink*>(u);
    // The buffer grows to cover pos + n before copying, so a write after a backward seek
    // overwrites and a write at the end extends.
    if (k->pos + qsizetype(n) > k->bytes.size()) k->bytes.resize(k->pos + qsizetype(n));
    std::memcpy(k->bytes.data() + k->pos, buf, n);
    k->pos += qsizetype(n);
    return n;
  });
  opj_stream_set_skip_function(s, [](OPJ_OFF_T n, void* u) -> OPJ_OFF_T {
    auto* k = static_cast<Sink*>(u);
    // Skipping moves forward and grows the buffer so the position never lies past its end.
    k->pos += qsizetype(n);
    if (k->pos > k->bytes.size()) k->bytes.resize(k->pos);
    return n;
  });
  opj_stream_set_seek_function(s, [](OPJ_OFF_T n, void* u) -> OPJ_BOOL {
    auto* k = static_cast<Sink*>(u);
    // Seeks are absolute; the encoder may return to earlier bytes to fill in headers once their
    // lengths are known.
    k->pos = qsizetype(n);
    if (k->pos > k->bytes.size()) k->bytes.resize(k->pos);
    return OPJ_TRUE;
  });
  // The three steps stop at the first failure; the stream, codec and image are freed whatever
  // happened before the result is checked.
  const bool ok =
      opj_start_compress(codec, image, s) && opj_encode(codec, s) && opj_end_compress(codec, s);
  opj_stream_destroy(s);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  EXPECT_TRUE(ok);
  return sink.bytes;
}

TEST(Jpeg2000Reader, LosslessFilesGiveTheSourcePixels) {
  const Bitmap32 src = testing::MakePattern(33, 21, true);
  struct Case {
    const char* name;
    int components;
    bool codestream;
  };
  for (const Case& c : {Case{"jp2-rgb", 3, false}, Case{"jp2-rgba", 4, false},
                        Case{"jp2-grey", 1, false}, Case{"j2k-rgb", 3, true}}) {
    const QByteArray bytes = EncodeJ2k(src, c.components, c.codestream);
    const Result<Picture> r =
        DecodePicture(bytes, c.codestream ? PictureFormat::J2k : PictureFormat::Jp2);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.text().toStdString();
    // Expected pixels: grey files give green repeated in all three channels, RGB files the source
    // made opaque, RGBA files the source unchanged.
    Bitmap32 expected = src;
    for (int y = 0; y < src.Height(); ++y)
      for (int x = 0; x < src.Width(); ++x) {
        const Color32 p = src.Pixel(x, y);
        if (c.components == 1)
          expected.SetPixel(x, y, Argb(255, GreenOf(p), GreenOf(p), GreenOf(p)));
        else if (c.components == 3)
          expected.SetPixel(x, y, p | 0xFF000000u);
      }
    EXPECT_TRUE(testing::PicturesNear(r->bitmap, expected)) << c.name;
    EXPECT_EQ(r->hasAlpha, c.components == 4) << c.name;
    // Cut-off files fail instead of showing a half-decoded picture.
    EXPECT_FALSE(DecodePicture(bytes.left(bytes.size() * 2 / 3), PictureFormat::Jp2).ok())
        << c.name;
  }
}

TEST(QtReadFormats, LongTailDecodesLikeQt) {
  const QImage src = testing::MakePattern(16, 12, true).ToImage();
  struct Case {
    const char* ext;
    const char* qt;
    QImage image;
  };
  const Case cases[] = {
      {"ico", "ico", src},
      {"ppm", "ppm", src.convertToFormat(QImage::Format_RGB32)},
      {"pgm", "pgm", src.convertToFormat(QImage::Format_Grayscale8)},
      {"pbm", "pbm", src.convertToFormat(QImage::Format_Mono)},
      {"xpm", "xpm", src.convertToFormat(QImage::Format_Indexed8)},
      {"wbmp", "wbmp", src.convertToFormat(QImage::Format_Mono)},
      {"webp", "webp", src},
  };
  for (const Case& c : cases) {
    // Each long-tail format is written by Qt at quality 100, decoded through the format its
    // extension names, and compared exactly with Qt reading the same bytes.
    const QByteArray bytes = testing::WriteWithQt(c.image, c.qt, 100);
    ASSERT_FALSE(bytes.isEmpty()) << c.ext;
    const Result<Picture> r = DecodePicture(bytes, FormatFromExtension(QString("a.") + c.ext));
    ASSERT_TRUE(r.ok()) << c.ext << ": " << r.text().toStdString();
    EXPECT_TRUE(
        testing::PicturesNear(r->bitmap, testing::ReadWithQt(bytes, c.qt), testing::Within(0)))
        << c.ext;
  }
  // WBMP has no signature: garbage named .wbmp is refused by the WBMP reader, not guessed at.
  EXPECT_FALSE(DecodePicture(QByteArray("\x05\x05garbage", 9), PictureFormat::Wbmp).ok());
}

}  // namespace
}  // namespace tessello
