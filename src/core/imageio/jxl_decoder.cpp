// JPEG XL through libjxl: the first frame, turned upright by the decoder itself (the basic info
// then gives the upright size), with alpha un-premultiplied. Lossy files are asked for sRGB
// directly; lossless ones come in their own profile, which the colour conversion takes over.
#include <jxl/decode.h>
#include <jxl/encode.h>  // JxlColorEncodingSetToSRGB lives here in this libjxl

#include <algorithm>
#include <memory>
#include <utility>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct DecoderDestroy {
  void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};

Status JxlFailure(bool inputEnded) {
  if (inputEnded)
    return Fail(ErrorKind::Truncated,
                MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("JPEG XL")));
  return Fail(ErrorKind::Corrupt,
              MessageText("ERR_DAMAGED_OR_UNSUPPORTED").arg(QLatin1String("JPEG XL")));
}

// The profile of the pixels the decoder hands out; for lossy files first asks for sRGB.
EmbeddedColor DataColor(JxlDecoder* dec, const JxlBasicInfo& info) {
  if (!info.uses_original_profile) {
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1 ? JXL_TRUE : JXL_FALSE);
    JxlDecoderSetPreferredColorProfile(dec, &srgb);
  }
  EmbeddedColor c;
  size_t size = 0;
  if (JxlDecoderGetICCProfileSize(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
          JXL_DEC_SUCCESS ||
      size == 0 || size > size_t(INT32_MAX))
    return c;
  c.icc.resize(qsizetype(size));
  if (JxlDecoderGetColorAsICCProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                     reinterpret_cast<uint8_t*>(c.icc.data()),
                                     size) != JXL_DEC_SUCCESS)
    c.icc.clear();
  return c;
}

// libjxl writes R, G, B, A bytes; a Bitmap32 holds B, G, R, A.
void SwapRedBlue(Bitmap32& b) {
  Color32* p = b.Bits();
  for (size_t i = 0, n = size_t(b.Width()) * size_t(b.Height()); i < n; ++i) {
    const Color32 v = p[i];
    p[i] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
  }
}

}  // namespace

Result<Picture> DecodeJxl(Bytes in, const DecodeOptions& o) {
  std::unique_ptr<JxlDecoder, DecoderDestroy> dec(JxlDecoderCreate(nullptr));
  if (!dec)
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("JPEG XL")));
  const int events =
      JXL_DEC_BASIC_INFO | (o.headerOnly ? 0 : JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
  if (JxlDecoderSubscribeEvents(dec.get(), events) != JXL_DEC_SUCCESS ||
      JxlDecoderSetUnpremultiplyAlpha(dec.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(dec.get(), in.data, in.size) != JXL_DEC_SUCCESS)
    return JxlFailure(false);
  // The input stays open, so a file that ends too early asks for more instead of failing.

  Picture r;
  JxlBasicInfo info{};
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  bool haveImage = false;
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
    switch (status) {
      case JXL_DEC_BASIC_INFO:
        if (JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS) return JxlFailure(false);
        r.hasAlpha = info.alpha_bits > 0;
        r.width = int(std::min<uint32_t>(info.xsize, INT32_MAX));
        r.height = int(std::min<uint32_t>(info.ysize, INT32_MAX));
        if (Status s = CheckDimensions(info.xsize, info.ysize); !s.ok()) return s;
        if (o.headerOnly) return r;
        break;
      case JXL_DEC_COLOR_ENCODING:
        r.color = DataColor(dec.get(), info);
        break;
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        size_t size = 0;
        if (JxlDecoderImageOutBufferSize(dec.get(), &format, &size) != JXL_DEC_SUCCESS ||
            size != size_t(r.width) * size_t(r.height) * 4)
          return JxlFailure(false);
        if (Status s = AllocateBitmap(r.bitmap, r.width, r.height); !s.ok()) return s;
        if (JxlDecoderSetImageOutBuffer(dec.get(), &format, r.bitmap.Bits(), size) !=
            JXL_DEC_SUCCESS)
          return JxlFailure(false);
        break;
      }
      case JXL_DEC_FULL_IMAGE:
        // The first frame is the picture; an animation's later frames are not read.
        haveImage = true;
        break;
      case JXL_DEC_SUCCESS:
        if (!haveImage) return JxlFailure(true);
        break;
      case JXL_DEC_NEED_MORE_INPUT:
        return JxlFailure(true);
      default:
        return JxlFailure(false);
    }
    if (haveImage || status == JXL_DEC_SUCCESS) break;
  }
  SwapRedBlue(r.bitmap);
  if (!r.hasAlpha) r.bitmap.SetAlpha(255);
  return r;
}

}  // namespace tessello::imageio
