// Camera RAW through LibRaw. A RAW file holds the sensor's data and, from most cameras, a JPEG
// preview the camera made. A thumbnail or a photo cell rarely needs more than that preview, which
// decodes (at a reduced DCT scale) in milliseconds; a larger wish gets a half-size picture, which
// skips demosaicing; only a full-size wish pays for the full demosaic. All three come out upright
// by the RAW file's own orientation, in sRGB with the camera's white balance.
#include <libraw.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

struct MemImageFree {
  void operator()(libraw_processed_image_t* p) const { LibRaw::dcraw_clear_mem(p); }
};

// LibRaw reports damaged data through these; by default they print.
void QuietData(void*, const char*, const int) {}
void QuietMemory(void*, const char*, const char*) {}

Status RawFailure(int code) {
  const QString why = QString::fromUtf8(libraw_strerror(code));
  switch (code) {
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_TOO_BIG:
    case LIBRAW_MEMPOOL_OVERFLOW:
      return Fail(ErrorKind::TooLarge,
                  MessageText("ERR_FORMAT_PICTURE_TOO_LARGE").arg(QLatin1String("RAW")).arg(why));
    case LIBRAW_IO_ERROR:
      return Fail(ErrorKind::Truncated,
                  MessageText("ERR_FILE_TRUNCATED").arg(QLatin1String("RAW")));
    default:
      return Fail(ErrorKind::Corrupt,
                  MessageText("ERR_CANNOT_READ_FORMAT").arg(QLatin1String("RAW")).arg(why));
  }
}

// Opening reads the headers; a file that fails there is no RAW file LibRaw knows (running out of
// data that early is as likely a wrong file as a cut one).
Status OpenFailure(int code) {
  if (code == LIBRAW_FILE_UNSUPPORTED || code == LIBRAW_IO_ERROR)
    return Fail(ErrorKind::Unsupported, MessageText("ERR_NOT_RAW"));
  return RawFailure(code);
}

// LibRaw's flip code (0, 3, 5, 6) as an EXIF orientation.
int OrientationOfFlip(int flip) {
  switch (flip) {
    case 3:
      return 3;
    case 5:
      return 8;
    case 6:
      return 6;
    default:
      return 1;
  }
}

// The size wish for a picture stored sideways: the cover box turned with it.
DecodeOptions StoredOrientationOptions(const DecodeOptions& o, bool sideways) {
  DecodeOptions s = o;
  if (sideways) std::swap(s.coverWidth, s.coverHeight);
  s.applyOrientation = false;
  return s;
}

// The embedded preview when it satisfies the size hint; nothing otherwise.
std::optional<Picture> TryPreview(LibRaw& raw, const DecodeOptions& o) {
  const std::nullopt_t none = std::nullopt;
  if (o.sizeHint <= 0 && (o.coverWidth <= 0 || o.coverHeight <= 0)) return none;
  if (raw.unpack_thumb() != LIBRAW_SUCCESS) return none;
  const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
  const int orientation = OrientationOfFlip(raw.imgdata.sizes.flip);
  const bool sideways = orientation >= 5;
  if (!t.thumb || t.tlength == 0) return none;
  Picture r;
  if (t.tformat == LIBRAW_THUMBNAIL_JPEG) {
    const Bytes jpeg{reinterpret_cast<const uint8_t*>(t.thumb), t.tlength};
    DecodeOptions header = StoredOrientationOptions(o, sideways);
    header.headerOnly = true;
    const Result<Picture> h = DecodeJpeg(jpeg, header);
    if (!h.ok() ||
        !SatisfiesSizeHint(o, sideways ? h->height : h->width, sideways ? h->width : h->height))
      return none;
    Result<Picture> full = DecodeJpeg(jpeg, StoredOrientationOptions(o, sideways));
    if (!full.ok()) return none;
    r = std::move(*full);
  } else if (t.tformat == LIBRAW_THUMBNAIL_BITMAP && t.tcolors == 3) {
    const int w = t.twidth, h = t.theight;
    if (int64_t(w) * h * 3 > int64_t(t.tlength) ||
        !SatisfiesSizeHint(o, sideways ? h : w, sideways ? w : h) || !CheckDimensions(w, h).ok() ||
        !AllocateBitmap(r.bitmap, w, h).ok())
      return none;
    const auto* p = reinterpret_cast<const uint8_t*>(t.thumb);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, p += 3) r.bitmap.SetPixel(x, y, Argb(255, p[0], p[1], p[2]));
  } else {
    return none;
  }
  ApplyOrientation(r.bitmap, orientation);
  return r;
}

}  // namespace

Result<Picture> DecodeRaw(Bytes in, const DecodeOptions& o) {
  const auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  raw->set_dataerror_handler(QuietData, nullptr);
  raw->set_memerror_handler(QuietMemory, nullptr);
  // LibRaw reads from the buffer and never writes to it.
  int rc = raw->open_buffer(const_cast<uint8_t*>(in.data), in.size);
  if (rc != LIBRAW_SUCCESS) return OpenFailure(rc);

  const libraw_image_sizes_t& s = raw->imgdata.sizes;
  const bool sideways = OrientationOfFlip(s.flip) >= 5;
  Picture r;
  r.width = sideways ? s.height : s.width;
  r.height = sideways ? s.width : s.height;
  if (Status stored = CheckDimensions(s.raw_width, s.raw_height); !stored.ok()) return stored;
  if (Status upright = CheckDimensions(r.width, r.height); !upright.ok()) return upright;
  if (o.headerOnly) return r;

  if (std::optional<Picture> preview = TryPreview(*raw, o)) {
    preview->width = r.width;
    preview->height = r.height;
    return std::move(*preview);
  }

  libraw_output_params_t& p = raw->imgdata.params;
  p.use_camera_wb = 1;
  p.output_bps = 8;
  p.output_color = 1;  // sRGB
  p.half_size = SatisfiesSizeHint(o, r.width / 2, r.height / 2) ? 1 : 0;
  if ((rc = raw->unpack()) != LIBRAW_SUCCESS || (rc = raw->dcraw_process()) != LIBRAW_SUCCESS)
    return RawFailure(rc);
  int err = LIBRAW_SUCCESS;
  const std::unique_ptr<libraw_processed_image_t, MemImageFree> image(
      raw->dcraw_make_mem_image(&err));
  if (!image || err != LIBRAW_SUCCESS)
    return RawFailure(err != LIBRAW_SUCCESS ? err : LIBRAW_UNSPECIFIED_ERROR);
  const int w = image->width, h = image->height, colors = image->colors;
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || (colors != 1 && colors != 3) ||
      int64_t(w) * h * colors > int64_t(image->data_size))
    return Fail(ErrorKind::Unsupported,
                MessageText("ERR_NO_USABLE_PIXELS").arg(QLatin1String("RAW")));
  Picture out = r;
  if (Status size = CheckDimensions(w, h); !size.ok()) return size;
  if (Status memory = AllocateBitmap(out.bitmap, w, h); !memory.ok()) return memory;
  const uint8_t* px = image->data;
  for (int y = 0; y < h; ++y) {
    Color32* row = out.bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x, px += colors)
      row[x] = colors == 3 ? Argb(255, px[0], px[1], px[2]) : Argb(255, px[0], px[0], px[0]);
  }
  return out;
}

}  // namespace tessello::imageio
