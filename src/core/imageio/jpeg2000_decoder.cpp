// JPEG 2000 (".jp2" boxes and bare ".j2k" codestreams) through OpenJPEG from a memory stream.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// State shared by the stream callbacks and the message handlers: `pos` is the read offset into
// `in`, `truncated` is set by the warning handler, and `message` keeps the first error text.
struct J2kSource {
  Bytes in;
  uint64_t pos;
  bool truncated;
  char message[512];
};

// Copies min(n, bytes left) and returns OPJ_SIZE_T(-1) once the end is reached. For example, with
// size 100, pos 90 and n 64, it copies 10 bytes and leaves pos at 100, so the next call returns
// -1.
OPJ_SIZE_T J2kRead(void* out, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  if (s->pos >= s->in.size) return OPJ_SIZE_T(-1);
  const uint64_t k = std::min<uint64_t>(n, s->in.size - s->pos);
  std::memcpy(out, s->in.data + s->pos, size_t(k));
  s->pos += k;
  return OPJ_SIZE_T(k);
}

// A backward skip past the start fails with -1. A forward skip clamps pos to the size but still
// reports all n bytes as skipped: with pos 10, size 20 and n 50, pos becomes 20 and 50 is
// returned.
OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  if (n < 0) {
    if (uint64_t(-n) > s->pos) return -1;
    s->pos -= uint64_t(-n);
    return n;
  }
  s->pos = std::min<uint64_t>(s->pos + uint64_t(n), s->in.size);
  return n;
}

// Seeking to exactly the end (to == size) is accepted.
OPJ_BOOL J2kSeek(OPJ_OFF_T to, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  if (to < 0 || uint64_t(to) > s->in.size) return OPJ_FALSE;
  s->pos = uint64_t(to);
  return OPJ_TRUE;
}

// Only the first error is kept; later errors leave the text unchanged.
void J2kOnError(const char* msg, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  if (s->message[0] == 0 && msg) {
    std::snprintf(s->message, sizeof s->message, "%s", msg);
    // OpenJPEG ends its messages with a newline.
    const size_t len = std::strlen(s->message);
    if (len && s->message[len - 1] == '\n') s->message[len - 1] = 0;
  }
}

void J2kOnWarning(const char* msg, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  // OpenJPEG decodes what it has of a cut-off file and only warns; we want a clear failure.
  if (msg && (std::strstr(msg, "Stream too short") || std::strstr(msg, "runcated") ||
              std::strstr(msg, "does not end with EOC")))
    s->truncated = true;
}

void J2kQuiet(const char*, void*) {}

// A signed sample is first lifted by half its range. Above 8 bits it is shifted down, and below 8
// bits it is scaled up to 0..255. Examples: 12-bit 4095 >> 4 = 255, 4-bit 15*255/15 = 255, signed
// 8-bit -128 becomes 0.
uint8_t To8Bit(int v, const opj_image_comp_t& c) {
  if (c.sgnd) v += 1 << (c.prec - 1);
  if (c.prec > 8)
    v >>= (c.prec - 8);
  else if (c.prec < 8 && c.prec > 0)
    v = v * 255 / ((1 << c.prec) - 1);
  return uint8_t(std::clamp(v, 0, 255));
}

// The destructor frees the image, then the codec, then the stream, on every return path of the
// decoder.
struct J2kResources {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  ~J2kResources() {
    if (image) opj_image_destroy(image);
    if (codec) opj_destroy_codec(codec);
    if (stream) opj_stream_destroy(stream);
  }
};

}  // namespace

Result<Picture> DecodeJpeg2000(Bytes in, bool codestream, const DecodeOptions& o) {
  // `src` lives on this frame; it is passed as user data with a null free function, so the stream
  // never releases it.
  J2kSource src{in, 0, false, {}};
  J2kResources res;
  res.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  res.codec = opj_create_decompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  if (!res.stream || !res.codec)
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("JPEG 2000")));
  opj_stream_set_user_data(res.stream, &src, nullptr);
  opj_stream_set_user_data_length(res.stream, in.size);
  opj_stream_set_read_function(res.stream, J2kRead);
  opj_stream_set_skip_function(res.stream, J2kSkip);
  opj_stream_set_seek_function(res.stream, J2kSeek);
  opj_set_error_handler(res.codec, J2kOnError, &src);
  opj_set_warning_handler(res.codec, J2kOnWarning, &src);
  opj_set_info_handler(res.codec, J2kQuiet, &src);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  // Reports truncation when a warning flagged it or the reader reached the end of the input;
  // otherwise reports the data as corrupt with the first error text.
  auto failed = [&]() {
    if (src.truncated || src.pos >= in.size)
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("JPEG 2000")));
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_READ_FORMAT")
                    .arg(QLatin1String("JPEG 2000"))
                    .arg(QString::fromLocal8Bit(src.message[0] ? src.message : "unknown error")));
  };
  if (!opj_setup_decoder(res.codec, &params) ||
      !opj_read_header(res.stream, res.codec, &res.image) || !res.image)
    return failed();

  const opj_image_t& img = *res.image;
  Picture r;
  // The bounds are widened to 64 bits before subtracting. The stored width and height are clamped,
  // but CheckDimensions sees the unclamped values.
  const int64_t w = int64_t(img.x1) - int64_t(img.x0), h = int64_t(img.y1) - int64_t(img.y0);
  r.width = int(std::clamp<int64_t>(w, 0, INT32_MAX));
  r.height = int(std::clamp<int64_t>(h, 0, INT32_MAX));
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  if (img.numcomps < 1) return Fail(ErrorKind::Corrupt, MessageText("ERR_J2K_NO_COMPONENTS"));
  // With fewer than 3 components, or a gray colour space, component 1 is alpha. Example: 2 gray
  // components give alpha at 1, and 4 sRGB components give alpha at 3.
  const bool colour = img.numcomps >= 3 && img.color_space != OPJ_CLRSPC_GRAY;
  const unsigned alphaIndex = colour ? 3 : 1;
  r.hasAlpha = img.numcomps > alphaIndex;
  if (o.headerOnly) return r;

  if (!opj_decode(res.codec, res.stream, res.image) || !opj_end_decompress(res.codec, res.stream))
    return failed();
  // The decode can succeed on a cut-off file, so a truncation warning still fails it here.
  if (src.truncated) return failed();
  // Only the components the pixel loop reads are checked. The precision range 1..31 keeps the
  // shifts in To8Bit defined.
  const unsigned used = std::min<unsigned>(img.numcomps, alphaIndex + 1);
  for (unsigned i = 0; i < used; ++i) {
    const opj_image_comp_t& c = img.comps[i];
    if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec < 1 || c.prec > 31)
      return Fail(ErrorKind::Corrupt, MessageText("ERR_J2K_BROKEN_COMPONENT"));
  }
  if (Status s = AllocateBitmap(r.bitmap, int(w), int(h)); !s.ok()) return s;

  // Components may be subsampled by dx and dy, and the index is clamped to the last stored sample.
  // Example: with dx 2, x 7 reads sx 3.
  auto sample = [&](unsigned ci, int x, int y) {
    const opj_image_comp_t& c = img.comps[ci];
    const uint32_t sx = std::min<uint32_t>(uint32_t(x) / c.dx, c.w - 1),
                   sy = std::min<uint32_t>(uint32_t(y) / c.dy, c.h - 1);
    return c.data[size_t(sy) * c.w + sx];
  };
  // Luma and chroma convert with the full-range BT.601 coefficients; the added 0.5 rounds to the
  // nearest value.
  const bool ycc =
      colour && (img.color_space == OPJ_CLRSPC_SYCC || img.color_space == OPJ_CLRSPC_EYCC);
  for (int y = 0; y < int(h); ++y) {
    Color32* out = r.bitmap.ScanLine(y);
    for (int x = 0; x < int(w); ++x) {
      uint8_t red, green, blue;
      if (!colour) {
        red = green = blue = To8Bit(sample(0, x, y), img.comps[0]);
      } else if (ycc) {
        const double yy = To8Bit(sample(0, x, y), img.comps[0]);
        const double cb = To8Bit(sample(1, x, y), img.comps[1]) - 128.0;
        const double cr = To8Bit(sample(2, x, y), img.comps[2]) - 128.0;
        red = uint8_t(std::clamp(yy + 1.402 * cr + 0.5, 0.0, 255.0));
        green = uint8_t(std::clamp(yy - 0.344136 * cb - 0.714136 * cr + 0.5, 0.0, 255.0));
        blue = uint8_t(std::clamp(yy + 1.772 * cb + 0.5, 0.0, 255.0));
      } else {
        red = To8Bit(sample(0, x, y), img.comps[0]);
        green = To8Bit(sample(1, x, y), img.comps[1]);
        blue = To8Bit(sample(2, x, y), img.comps[2]);
      }
      // Without an alpha component each pixel is opaque.
      const uint8_t a = r.hasAlpha ? To8Bit(sample(alphaIndex, x, y), img.comps[alphaIndex]) : 255;
      out[x] = Argb(a, red, green, blue);
    }
  }
  return r;
}

}  // namespace tessello::imageio
