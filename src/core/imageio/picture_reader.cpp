#include "core/imageio/picture_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <QFile>
#include <QFileInfo>
#include <new>
#include <utility>

#include "core/imageio/color_profile.h"
#include "core/imageio/decoders.h"

namespace tessello {
namespace imageio {

Status CheckDimensions(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    return Fail(ErrorKind::ZeroSize,
                QStringLiteral("The picture has no pixels (%1 × %2)").arg(width).arg(height));
  // Both factors fit in 32 bits here, so the product cannot overflow 64 bits.
  if (width > INT32_MAX || height > INT32_MAX || width * height > kMaxPicturePixels)
    return Fail(ErrorKind::TooLarge,
                QStringLiteral("The picture is too large: %1 × %2 pixels (the limit is %3 pixels)")
                    .arg(width)
                    .arg(height)
                    .arg(kMaxPicturePixels));
  return {};
}

bool SatisfiesSizeHint(const DecodeOptions& o, int width, int height) {
  if (o.coverWidth > 0 && o.coverHeight > 0)
    return width >= o.coverWidth && height >= o.coverHeight;
  return o.sizeHint > 0 && width >= o.sizeHint && height >= o.sizeHint;
}

namespace {
Status Allocate(Bitmap32& bitmap, int width, int height, const std::function<void()>& size) {
  try {
    size();
  } catch (const std::bad_alloc&) {
    bitmap = Bitmap32();
    return Fail(
        ErrorKind::TooLarge,
        QStringLiteral("Not enough memory for a picture of %1 × %2 pixels").arg(width).arg(height));
  }
  return {};
}
}  // namespace

Status AllocateBitmap(Bitmap32& bitmap, int width, int height, Color32 fill) {
  return Allocate(bitmap, width, height, [&] { bitmap.SetSize(width, height, fill); });
}

Status AllocateBitmapForOverwrite(Bitmap32& bitmap, int width, int height) {
  return Allocate(bitmap, width, height, [&] { bitmap.SetSizeForOverwrite(width, height); });
}

}  // namespace imageio

using namespace imageio;

Result<Picture> DecodePicture(const uint8_t* data, size_t size, PictureFormat byExtension,
                              const DecodeOptions& options) {
  if (!data || size == 0) return Fail(ErrorKind::Empty, QStringLiteral("The file is empty"));
  const PictureFormat f = ChooseDecoder(data, size, byExtension);
  const Bytes in{data, size};
  Result<Picture> r = Fail(ErrorKind::UnknownFormat, QStringLiteral("Unknown picture format"));
  switch (f) {
    case PictureFormat::Jpeg:
      r = DecodeJpeg(in, options);
      break;
    case PictureFormat::Png:
      r = DecodePng(in, options);
      break;
    case PictureFormat::Gif:
      r = DecodeGif(in, options);
      break;
    case PictureFormat::Tiff:
      r = DecodeTiff(in, options);
      break;
    case PictureFormat::Bmp:
      r = DecodeBmp(in, options);
      break;
    case PictureFormat::Jp2:
      r = DecodeJpeg2000(in, false, options);
      break;
    case PictureFormat::J2k:
      r = DecodeJpeg2000(in, true, options);
      break;
    case PictureFormat::Pcx:
      r = DecodePcx(in, options);
      break;
    case PictureFormat::Dcx:
      r = DecodeDcx(in, options);
      break;
    case PictureFormat::Tga:
      r = DecodeTga(in, options);
      break;
    case PictureFormat::Psd:
      r = DecodePsd(in, options);
      break;
    case PictureFormat::Ico:
    case PictureFormat::Cur:
    case PictureFormat::Wbmp:
    case PictureFormat::Pnm:
    case PictureFormat::Xpm:
    case PictureFormat::Xbm:
    case PictureFormat::Webp:
      r = DecodeWithQt(in, f, options);
      break;
    case PictureFormat::Heif:
    case PictureFormat::Avif:
      r = DecodeHeif(in, options);
      break;
    case PictureFormat::Jxl:
      r = DecodeJxl(in, options);
      break;
    case PictureFormat::Raw:
      r = DecodeRaw(in, options);
      break;
    case PictureFormat::Unsupported:
      return Fail(ErrorKind::Unsupported, QStringLiteral("This picture format is not supported"));
    case PictureFormat::Unknown:
      if (byExtension == PictureFormat::Unknown)
        return Fail(ErrorKind::UnknownFormat, QStringLiteral("Unknown picture format"));
      return Fail(
          ErrorKind::UnknownFormat,
          QStringLiteral("The file is not a %1 picture (its content matches no known format)")
              .arg(QLatin1String(PictureFormatName(byExtension))));
  }
  if (!r.ok()) return r;
  r->format = f;
  if (!options.headerOnly && options.convertToSrgb && !r->convertedToSrgb)
    ConvertToSrgb(r->bitmap, r->color);
  if (!options.headerOnly) r->bitmap.drawMode = DrawMode::Blend;
  return r;
}

Result<Picture> DecodePicture(const QByteArray& data, PictureFormat byExtension,
                              const DecodeOptions& options) {
  return DecodePicture(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                       byExtension, options);
}

Result<Picture> LoadPicture(const QString& path, const DecodeOptions& options) {
  // Devices, FIFOs and folders are refused before they are opened: /dev/zero never ends and a
  // FIFO would block forever. The check is repeated on the open descriptor, in case the name
  // was swapped in between.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return Fail(ErrorKind::NotFound, QStringLiteral("File not found: %1").arg(path));
  if (!S_ISREG(st.st_mode))
    return Fail(ErrorKind::Invalid, QStringLiteral("Not a regular file: %1").arg(path));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Fail(errno == EACCES ? ErrorKind::NoPermission : ErrorKind::IoError,
                QStringLiteral("Cannot read %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  QFile file;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Fail(ErrorKind::Invalid, QStringLiteral("Not a regular file: %1").arg(path));
  }
  // No compressed picture within the pixel limit needs more than a raw 32-bit one would.
  constexpr qint64 kMaxFileBytes = kMaxPicturePixels * 4 + (qint64(1) << 26);
  if (file.size() > kMaxFileBytes)
    return Fail(ErrorKind::TooLarge,
                QStringLiteral("The file is too large: %1 bytes: %2").arg(file.size()).arg(path));
  // A file whose first bytes match no decoder is refused before the rest is read: a sparse or
  // zero-filled gigabyte would otherwise be read whole only to be found to be no picture.
  const QByteArray head = file.peek(qint64(1) << 16);
  const PictureFormat byName = FormatFromExtension(path);
  const PictureFormat chosen = ChooseDecoder(reinterpret_cast<const uint8_t*>(head.constData()),
                                             size_t(head.size()), byName);
  if (head.size() < file.size() &&
      (chosen == PictureFormat::Unknown || chosen == PictureFormat::Unsupported)) {
    const Result<Picture> r = DecodePicture(head, byName, options);
    return Fail(r.kind(), r.text() + QStringLiteral(": ") + path);
  }
  QByteArray bytes;
  try {
    bytes = file.readAll();
  } catch (const std::bad_alloc&) {
    return Fail(ErrorKind::TooLarge, QStringLiteral("Not enough memory to read %1").arg(path));
  }
  if (file.error() != QFileDevice::NoError)
    return Fail(ErrorKind::IoError,
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  Result<Picture> r = DecodePicture(bytes, FormatFromExtension(path), options);
  if (!r.ok()) return Fail(r.kind(), r.text() + QStringLiteral(": ") + path);
  return r;
}

Result<Picture> ReadPictureSize(const QString& path) {
  DecodeOptions o;
  o.headerOnly = true;
  return LoadPicture(path, o);
}

Status LoadPictureToBitmap32(Bitmap32* bitmap, const QString& file) {
  if (!bitmap)
    return Fail(ErrorKind::Invalid, QStringLiteral("Bitmap32 for LoadPictureToBitmap32 is nil"));
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || info.isDir())
    return Fail(ErrorKind::NotFound, QStringLiteral("File not found for LoadPictureToBitmap32"));
  Result<Picture> r = LoadPicture(file);
  if (r.kind() == ErrorKind::ZeroSize) {
    bitmap->drawMode = DrawMode::Blend;
    return Fail(ErrorKind::ZeroSize,
                QStringLiteral("Invalid image format for LoadPictureToBitmap32"));
  }
  if (!r.ok()) return r.status().Prefixed(QStringLiteral("LoadPictureToBitmap32: "));
  const uint8_t master = bitmap->masterAlpha;
  const Resampler resampler = bitmap->resampler;
  *bitmap = std::move(r->bitmap);
  bitmap->masterAlpha = master;
  bitmap->resampler = resampler;
  bitmap->drawMode = DrawMode::Blend;
  return {};
}

}  // namespace tessello
