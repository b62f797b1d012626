/*
 * Turns a picture file or memory buffer into a decoded Picture. LoadPicture checks that the path
 * is a regular file, opens it, caps its byte size and wraps the descriptor in a ByteSource.
 * DecodeFileSource reads at most the first 64 KiB to choose a decoder and refuses an unrecognised
 * larger file before reading on. DecodeSource then goes through DecodeAs, which gives the source
 * to a decoder that reads as it goes or first maps the whole source into one buffer. After a
 * successful decode the chosen format is recorded, pixels are converted to sRGB unless the decoder
 * already did it, and the draw mode becomes Blend.
 */
#include "core/imageio/picture_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <QFile>
#include <QFileInfo>
#include <new>
#include <utility>

#include "core/imageio/color_profile.h"
#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello {
namespace imageio {

// A zero or negative side gives ZeroSize; a side above INT32_MAX or an area above
// kMaxPicturePixels gives TooLarge. For example 30000 x 20000 is 600,000,000 pixels, more than
// 536,870,912, so it fails as TooLarge.
Status CheckDimensions(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    return Fail(ErrorKind::ZeroSize, MessageText("ERR_PICTURE_ZERO_SIZE").arg(width).arg(height));
  // Both factors fit in 32 bits here, so the product cannot overflow 64 bits.
  if (width > INT32_MAX || height > INT32_MAX || width * height > kMaxPicturePixels)
    return Fail(
        ErrorKind::TooLarge,
        MessageText("ERR_PICTURE_OVER_LIMIT").arg(width).arg(height).arg(kMaxPicturePixels));
  return {};
}

// A cover size set on both sides wins over sizeHint; with neither set the result is false, so a
// hint of 0 is never satisfied. With cover 300 x 200, a 400 x 200 picture satisfies it and a 400 x
// 199 one does not.
bool SatisfiesSizeHint(const DecodeOptions& o, int width, int height) {
  if (o.coverWidth > 0 && o.coverHeight > 0)
    return width >= o.coverWidth && height >= o.coverHeight;
  return o.sizeHint > 0 && width >= o.sizeHint && height >= o.sizeHint;
}

namespace {
// Runs the sizing call and turns std::bad_alloc into a TooLarge Status, so decoders get a failure
// instead of an exception; the bitmap is reset to a default Bitmap32 rather than left in whatever
// state the failed call reached.
Status Allocate(Bitmap32& bitmap, int width, int height, const std::function<void()>& size) {
  try {
    size();
  } catch (const std::bad_alloc&) {
    bitmap = Bitmap32();
    return Fail(ErrorKind::TooLarge,
                MessageText("ERR_NO_MEMORY_FOR_PICTURE").arg(width).arg(height));
  }
  return {};
}
}  // namespace

// Every pixel is set to fill.
Status AllocateBitmap(Bitmap32& bitmap, int width, int height, Color32 fill) {
  return Allocate(bitmap, width, height, [&] { bitmap.SetSize(width, height, fill); });
}

// Pixels are left for the decoder to write, so each one must be overwritten before the bitmap is
// used.
Status AllocateBitmapForOverwrite(Bitmap32& bitmap, int width, int height) {
  return Allocate(bitmap, width, height, [&] { bitmap.SetSizeForOverwrite(width, height); });
}

}  // namespace imageio

using namespace imageio;

namespace {

// Enough of a file's start for every signature.
constexpr size_t kHeadBytes = size_t(1) << 16;

// The formats whose decoders read their source as they go; every other one is given the whole
// file at once.
Result<Picture> DecodeAs(PictureFormat f, ByteSource& source, PictureFormat byExtension,
                         const DecodeOptions& options) {
  switch (f) {
    case PictureFormat::Tiff:
      return DecodeTiff(source, options);
    case PictureFormat::Bmp:
      return DecodeBmp(source, options);
    case PictureFormat::Pcx:
      return DecodePcx(source, options);
    case PictureFormat::Dcx:
      return DecodeDcx(source, options);
    case PictureFormat::Tga:
      return DecodeTga(source, options);
    case PictureFormat::Psd:
      return DecodePsd(source, options);
    case PictureFormat::Unsupported:
      return Fail(ErrorKind::Unsupported, MessageText("ERR_FORMAT_NOT_SUPPORTED"));
    case PictureFormat::Unknown:
      // When the extension names no format either, the text says only that the format is unknown;
      // otherwise it names the format the extension claimed but the bytes do not match.
      if (byExtension == PictureFormat::Unknown)
        return Fail(ErrorKind::UnknownFormat, MessageText("ERR_UNKNOWN_FORMAT"));
      return Fail(
          ErrorKind::UnknownFormat,
          MessageText("ERR_CONTENT_NOT_FORMAT").arg(QLatin1String(PictureFormatName(byExtension))));
    default:
      break;
  }
  // Every remaining format needs the whole source as one contiguous buffer; a null pointer from At
  // is reported as an unreadable file.
  const uint8_t* data = source.At(0, size_t(source.Size()));
  if (!data) return Fail(ErrorKind::IoError, MessageText("ERR_FILE_UNREADABLE"));
  const Bytes in{data, size_t(source.Size())};
  switch (f) {
    case PictureFormat::Jpeg:
      return DecodeJpeg(in, options);
    case PictureFormat::Png:
      return DecodePng(in, options);
    case PictureFormat::Gif:
      return DecodeGif(in, options);
    case PictureFormat::Jp2:
      return DecodeJpeg2000(in, false, options);
    case PictureFormat::J2k:
      return DecodeJpeg2000(in, true, options);
    case PictureFormat::Heif:
    case PictureFormat::Avif:
      return DecodeHeif(in, options);
    case PictureFormat::Jxl:
      return DecodeJxl(in, options);
    case PictureFormat::Raw:
      return DecodeRaw(in, options);
    default:  // ICO, CUR, WBMP, PNM, XPM, XBM, WebP
      return DecodeWithQt(in, f, options);
  }
}

// A zero-byte source fails as Empty before anything is read. An in-memory source is looked at
// whole to choose the decoder, a file source at most kHeadBytes of it.
Result<Picture> DecodeSource(ByteSource& source, PictureFormat byExtension,
                             const DecodeOptions& options) {
  if (source.Size() == 0) return Fail(ErrorKind::Empty, MessageText("ERR_FILE_EMPTY"));
  const size_t headSize =
      size_t(source.InMemory() ? source.Size() : std::min<uint64_t>(source.Size(), kHeadBytes));
  const uint8_t* head = source.At(0, headSize);
  if (!head) return Fail(ErrorKind::IoError, MessageText("ERR_FILE_UNREADABLE"));
  const PictureFormat f = ChooseDecoder(head, headSize, byExtension);
  Result<Picture> r = DecodeAs(f, source, byExtension, options);
  if (!r.ok()) return r;
  // Records the format chosen from the content, which may differ from byExtension.
  r->format = f;
  // Skipped for header-only decodes, which have no pixels, and when the decoder set
  // convertedToSrgb.
  if (!options.headerOnly && options.convertToSrgb && !r->convertedToSrgb)
    ConvertToSrgb(r->bitmap, r->color);
  if (!options.headerOnly) r->bitmap.drawMode = DrawMode::Blend;
  return r;
}

}  // namespace

Result<Picture> DecodePicture(const uint8_t* data, size_t size, PictureFormat byExtension,
                              const DecodeOptions& options) {
  // A null pointer or zero size fails the same way as a zero-byte file.
  if (!data || size == 0) return Fail(ErrorKind::Empty, MessageText("ERR_FILE_EMPTY"));
  ByteSource source(Bytes{data, size});
  return DecodeSource(source, byExtension, options);
}

Result<Picture> DecodePicture(const QByteArray& data, PictureFormat byExtension,
                              const DecodeOptions& options) {
  return DecodePicture(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                       byExtension, options);
}

namespace imageio {

// source.Broken() carries the text of a read failure; it is checked after the head read and again
// after decoding, before the decoder's own result, so a failed read is reported as an I/O error
// naming the file rather than as the decoder's error.
Result<Picture> DecodeFileSource(ByteSource& source, const QString& path,
                                 const DecodeOptions& options) {
  const uint64_t size = source.Size();
  const auto broken = [&] {
    return Fail(ErrorKind::IoError, MessageText("ERR_CANNOT_READ_FILE").arg(path, source.Broken()));
  };
  // A file whose first bytes match no decoder is refused before the rest is read: a sparse or
  // zero-filled gigabyte would otherwise be read whole only to be found to be no picture.
  const size_t headSize = size_t(std::min<uint64_t>(size, kHeadBytes));
  const uint8_t* head = source.At(0, headSize);
  if (!head && !source.Broken().isEmpty()) return broken();
  const PictureFormat byName = FormatFromExtension(path);
  const PictureFormat chosen = ChooseDecoder(head, headSize, byName);
  // Only when the file is longer than its head: the head alone is decoded to get the same
  // UnknownFormat or Unsupported text DecodeAs gives, with the path added, without reading
  // further. A file that fits in the head goes the normal way.
  if (head && headSize < size &&
      (chosen == PictureFormat::Unknown || chosen == PictureFormat::Unsupported)) {
    const Result<Picture> r = DecodePicture(head, headSize, byName, options);
    return Fail(r.kind(), r.text() + QStringLiteral(": ") + path);
  }
  // An allocation failure anywhere in decoding, including mapping the whole file, becomes
  // TooLarge.
  Result<Picture> r = [&]() -> Result<Picture> {
    try {
      return DecodeSource(source, byName, options);
    } catch (const std::bad_alloc&) {
      return Fail(ErrorKind::TooLarge, MessageText("ERR_NO_MEMORY_TO_READ"));
    }
  }();
  if (!source.Broken().isEmpty()) return broken();
  if (!r.ok()) return Fail(r.kind(), r.text() + QStringLiteral(": ") + path);
  return r;
}

}  // namespace imageio

Result<Picture> LoadPicture(const QString& path, const DecodeOptions& options) {
  // Devices, FIFOs and folders are refused before they are opened: /dev/zero never ends and a
  // FIFO would block forever. The check is repeated on the open descriptor, in case the name
  // was swapped in between.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return Fail(ErrorKind::NotFound, MessageText("ERR_FILE_NOT_FOUND").arg(path));
  if (!S_ISREG(st.st_mode))
    return Fail(ErrorKind::Invalid, MessageText("ERR_NOT_REGULAR_FILE").arg(path));
  // O_NONBLOCK keeps the open itself from waiting if a FIFO replaced the file after the stat call.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Fail(errno == EACCES ? ErrorKind::NoPermission : ErrorKind::IoError,
                MessageText("ERR_CANNOT_READ_FILE").arg(path, ErrnoText(errno)));
  struct Closer {
    int fd;
    // Closes the descriptor on every return once open has succeeded, after DecodeFileSource has
    // finished with it.
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return Fail(ErrorKind::Invalid, MessageText("ERR_NOT_REGULAR_FILE").arg(path));
  // No compressed picture within the pixel limit needs more than a raw 32-bit one would.
  constexpr uint64_t kMaxFileBytes = uint64_t(kMaxPicturePixels) * 4 + (uint64_t(1) << 26);
  const uint64_t size = uint64_t(st.st_size);
  if (size > kMaxFileBytes)
    return Fail(ErrorKind::TooLarge, MessageText("ERR_FILE_TOO_LARGE_BYTES").arg(size).arg(path));
  // Read as the decoder asks, so an uncompressed picture is never held whole; the size is the
  // one seen now, and a file cut short meanwhile is named as such rather than read past.
  ByteSource source(fd, size);
  return DecodeFileSource(source, path, options);
}

// Goes through the same file checks as LoadPicture, but decoders stop after the header.
Result<Picture> ReadPictureSize(const QString& path) {
  DecodeOptions o;
  o.headerOnly = true;
  return LoadPicture(path, o);
}

Status LoadPictureToBitmap32(Bitmap32* bitmap, const QString& file) {
  if (!bitmap)
    return Fail(ErrorKind::Invalid, QStringLiteral("Bitmap32 for LoadPictureToBitmap32 is nil"));
  // These checks give this loader's own texts before LoadPicture's stat and open would give
  // theirs.
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || info.isDir())
    return Fail(ErrorKind::NotFound, QStringLiteral("File not found for LoadPictureToBitmap32"));
  Result<Picture> r = LoadPicture(file);
  // A zero-sized picture only changes the draw mode; the bitmap's pixels and size stay as they
  // were.
  if (r.kind() == ErrorKind::ZeroSize) {
    bitmap->drawMode = DrawMode::Blend;
    return Fail(ErrorKind::ZeroSize,
                QStringLiteral("Invalid image format for LoadPictureToBitmap32"));
  }
  if (!r.ok()) return r.status().Prefixed(QStringLiteral("LoadPictureToBitmap32: "));
  // Move assignment replaces the whole bitmap, so the caller's master alpha and resampler are
  // saved and put back afterwards.
  const uint8_t master = bitmap->masterAlpha;
  const Resampler resampler = bitmap->resampler;
  *bitmap = std::move(r->bitmap);
  bitmap->masterAlpha = master;
  bitmap->resampler = resampler;
  bitmap->drawMode = DrawMode::Blend;
  return {};
}

}  // namespace tessello
