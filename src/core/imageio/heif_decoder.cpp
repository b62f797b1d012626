// HEIF (HEIC) and AVIF through libheif, which brings the HEVC and AV1 decoders. libheif turns the
// picture by the container's rotation and mirroring properties; an EXIF orientation in the
// file's metadata is ignored, as the format requires: phones write both, describing the same turn,
// and applying the EXIF one as well would turn the picture twice.
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

Status HeifFailure(const heif_error& e) {
  const QString text = QString::fromUtf8(e.message ? e.message : "unknown error");
  if (e.subcode == heif_suberror_End_of_data)
    return Fail(ErrorKind::Truncated, MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("HEIF")));
  if (e.code == heif_error_Unsupported_feature || e.code == heif_error_Unsupported_filetype)
    return Fail(ErrorKind::Unsupported,
                MessageText("ERR_UNSUPPORTED_VARIANT").arg(QLatin1String("HEIF/AVIF")).arg(text));
  if (e.code == heif_error_Memory_allocation_error ||
      e.subcode == heif_suberror_Security_limit_exceeded)
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_FORMAT_PICTURE_TOO_LARGE").arg(QLatin1String("HEIF")).arg(text));
  return Fail(ErrorKind::Corrupt,
              MessageText("ERR_CANNOT_READ_FORMAT").arg(QLatin1String("HEIF")).arg(text));
}

// The stored thumbnail, when there is one that still satisfies the size hint: a phone's photo
// carries one of a few hundred pixels, which decodes in a fraction of the main picture's time.
Handle SmallestSufficientThumbnail(heif_image_handle* primary, const DecodeOptions& o) {
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  if (count <= 0 || (o.sizeHint <= 0 && (o.coverWidth <= 0 || o.coverHeight <= 0))) return nullptr;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  Handle best;
  for (const heif_item_id id : ids) {
    heif_image_handle* t = nullptr;
    if (heif_image_handle_get_thumbnail(primary, id, &t).code != heif_error_Ok || !t) continue;
    Handle thumb(t);
    const int w = heif_image_handle_get_width(t), h = heif_image_handle_get_height(t);
    if (!SatisfiesSizeHint(o, w, h)) continue;
    if (!best || int64_t(w) * h < int64_t(heif_image_handle_get_width(best.get())) *
                                      heif_image_handle_get_height(best.get()))
      best = std::move(thumb);
  }
  return best;
}

EmbeddedColor ColorOf(const heif_image_handle* h) {
  EmbeddedColor c;
  switch (heif_image_handle_get_color_profile_type(h)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
      const size_t size = heif_image_handle_get_raw_color_profile_size(h);
      if (size == 0 || size > size_t(INT32_MAX)) break;
      c.icc.resize(qsizetype(size));
      if (heif_image_handle_get_raw_color_profile(h, c.icc.data()).code != heif_error_Ok)
        c.icc.clear();
      break;
    }
    case heif_color_profile_type_nclx: {
      heif_color_profile_nclx* nclx = nullptr;
      if (heif_image_handle_get_nclx_color_profile(h, &nclx).code == heif_error_Ok && nclx) {
        c.cicpPrimaries = int(nclx->color_primaries);
        c.cicpTransfer = int(nclx->transfer_characteristics);
      }
      heif_nclx_color_profile_free(nclx);
      break;
    }
    default:
      break;
  }
  return c;
}

// Interleaved RGB(A) rows, 8 bits per sample or 16-bit little-endian words holding `bits` bits.
void CopyPixels(const uint8_t* plane, int stride, int bits, bool alpha, bool premultiplied,
                Bitmap32& b) {
  const int channels = alpha ? 4 : 3;
  const uint32_t maxValue = (1u << bits) - 1;
  for (int y = 0; y < b.Height(); ++y) {
    const uint8_t* p = plane + size_t(y) * size_t(stride);
    Color32* out = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      uint8_t v[4] = {0, 0, 0, 255};
      for (int c = 0; c < channels; ++c) {
        if (bits <= 8) {
          v[c] = p[c];
        } else {
          const uint32_t word = uint32_t(p[2 * c]) | (uint32_t(p[2 * c + 1]) << 8);
          v[c] = To8Bits(word, maxValue);
        }
      }
      p += bits <= 8 ? channels : channels * 2;
      if (premultiplied && v[3] < 255) {
        for (int c = 0; c < 3; ++c)
          v[c] = v[3] ? uint8_t(std::min(255, (v[c] * 255 + v[3] / 2) / v[3])) : 0;
      }
      out[x] = Argb(v[3], v[0], v[1], v[2]);
    }
  }
}

Result<Picture> DecodeHandle(heif_image_handle* handle, bool alpha, const Picture& r) {
  const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
  const heif_chroma chroma =
      deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
           : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  heif_image* decoded = nullptr;
  const heif_error e =
      heif_decode_image(handle, &decoded, heif_colorspace_RGB, chroma, options.get());
  Image image(decoded);
  if (e.code != heif_error_Ok || !image) return HeifFailure(e);
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved);
  const int bytesPerPixel = (alpha ? 4 : 3) * (deep ? 2 : 1);
  if (!plane || bits < 1 || bits > 16 || (bits > 8) != deep || stride < int64_t(w) * bytesPerPixel)
    return Fail(ErrorKind::Corrupt, MessageText("ERR_NO_USABLE_PIXELS").arg(QLatin1String("HEIF")));
  Picture out = r;
  if (Status s = CheckDimensions(w, h); !s.ok()) return s;
  if (Status s = AllocateBitmap(out.bitmap, w, h); !s.ok()) return s;
  CopyPixels(plane, stride, bits, alpha, heif_image_handle_is_premultiplied_alpha(handle),
             out.bitmap);
  return out;
}

}  // namespace

constexpr int kCodedPadding = 128;

Result<Picture> DecodeHeif(Bytes in, const DecodeOptions& o) {
  Context ctx(heif_context_alloc());
  if (!ctx)
    return Fail(ErrorKind::Corrupt,
                MessageText("ERR_CANNOT_START_READER").arg(QLatin1String("HEIF")));
  // Single sides up to this; the picture as a whole is held to our own pixel limit below.
  heif_context_set_maximum_image_size_limit(ctx.get(), 1 << 20);
  heif_error e = heif_context_read_from_memory_without_copy(ctx.get(), in.data, in.size, nullptr);
  if (e.code != heif_error_Ok) return HeifFailure(e);
  heif_image_handle* h = nullptr;
  e = heif_context_get_primary_image_handle(ctx.get(), &h);
  Handle primary(h);
  if (e.code != heif_error_Ok || !primary) return HeifFailure(e);

  Picture r;
  // The handle's size is the picture's after rotation and cropping.
  r.width = heif_image_handle_get_width(primary.get());
  r.height = heif_image_handle_get_height(primary.get());
  r.hasAlpha = heif_image_handle_has_alpha_channel(primary.get()) != 0;
  r.color = ColorOf(primary.get());
  if (Status s = CheckDimensions(r.width, r.height); !s.ok()) return s;
  if (o.headerOnly) return r;
  // The declared size of each image (ispe) is checked as well: rotation does not change it, but a
  // crop could hide a huge picture behind a small one.
  if (Status s = CheckDimensions(heif_image_handle_get_ispe_width(primary.get()),
                                 heif_image_handle_get_ispe_height(primary.get()));
      !s.ok())
    return s;

  // A grid can claim a small picture and assemble a huge one from its tiles; once the declared
  // sizes have passed, nothing much larger than them may be decoded. The margin is the coded
  // size's padding to whole coding blocks (up to 64 a side), which every HEVC picture may have.
  const int declared = std::max({r.width, r.height, heif_image_handle_get_ispe_width(primary.get()),
                                 heif_image_handle_get_ispe_height(primary.get())});
  heif_context_set_maximum_image_size_limit(ctx.get(), declared + kCodedPadding + 1);

  if (const Handle thumb = SmallestSufficientThumbnail(primary.get(), o)) {
    Result<Picture> t =
        DecodeHandle(thumb.get(), heif_image_handle_has_alpha_channel(thumb.get()) != 0, r);
    if (t.ok()) {
      t->color = ColorOf(thumb.get());
      if (t->color.Empty()) t->color = r.color;
      return t;
    }
  }
  Result<Picture> full = DecodeHandle(primary.get(), r.hasAlpha, r);
  // A damaged grid can decode to another size than its header declares; the pixels are what the
  // program draws, so their size is the picture's.
  if (full.ok()) {
    full->width = full->bitmap.Width();
    full->height = full->bitmap.Height();
  }
  return full;
}

}  // namespace tessello::imageio
