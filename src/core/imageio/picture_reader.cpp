#include "core/imageio/picture_reader.h"

#include <QFile>
#include <QFileInfo>
#include <new>
#include <utility>

#include "core/imageio/color_profile.h"
#include "core/imageio/decoders.h"

namespace tessello {
namespace imageio {

DecodeResult Fail(PictureError kind, const QString& message) {
  DecodeResult r;
  r.error = kind;
  r.message = message;
  return r;
}

bool CheckDimensions(int64_t width, int64_t height, DecodeResult& r) {
  if (width <= 0 || height <= 0) {
    r.error = PictureError::ZeroSize;
    r.message = QStringLiteral("The picture has no pixels (%1 × %2)").arg(width).arg(height);
    return false;
  }
  // Both factors fit in 32 bits here, so the product cannot overflow 64 bits.
  if (width > INT32_MAX || height > INT32_MAX || width * height > kMaxPicturePixels) {
    r.error = PictureError::TooLarge;
    r.message = QStringLiteral("The picture is too large: %1 × %2 pixels (the limit is %3 pixels)")
                    .arg(width)
                    .arg(height)
                    .arg(kMaxPicturePixels);
    return false;
  }
  return true;
}

bool SatisfiesSizeHint(const DecodeOptions& o, int width, int height) {
  if (o.coverWidth > 0 && o.coverHeight > 0)
    return width >= o.coverWidth && height >= o.coverHeight;
  return o.sizeHint > 0 && width >= o.sizeHint && height >= o.sizeHint;
}

bool AllocateBitmap(DecodeResult& r, int width, int height, Color32 fill) {
  try {
    r.bitmap.SetSize(width, height, fill);
  } catch (const std::bad_alloc&) {
    r.bitmap = Bitmap32();
    r.error = PictureError::TooLarge;
    r.message =
        QStringLiteral("Not enough memory for a picture of %1 × %2 pixels").arg(width).arg(height);
    return false;
  }
  return true;
}

}  // namespace imageio

using namespace imageio;

DecodeResult DecodePicture(const uint8_t* data, size_t size, PictureFormat byExtension,
                           const DecodeOptions& options) {
  if (!data || size == 0) return Fail(PictureError::Empty, QStringLiteral("The file is empty"));
  const PictureFormat f = ChooseDecoder(data, size, byExtension);
  const Bytes in{data, size};
  DecodeResult r;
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
      return Fail(PictureError::Unsupported,
                  QStringLiteral("This picture format is not supported"));
    case PictureFormat::Unknown:
      if (byExtension == PictureFormat::Unknown)
        return Fail(PictureError::UnknownFormat, QStringLiteral("Unknown picture format"));
      return Fail(
          PictureError::UnknownFormat,
          QStringLiteral("The file is not a %1 picture (its content matches no known format)")
              .arg(QLatin1String(PictureFormatName(byExtension))));
  }
  r.format = f;
  if (r.Ok() && !options.headerOnly && options.convertToSrgb) ConvertToSrgb(r.bitmap, r.color);
  if (r.Ok() && !options.headerOnly) r.bitmap.drawMode = DrawMode::Blend;
  if (!r.Ok()) r.bitmap = Bitmap32();
  return r;
}

DecodeResult DecodePicture(const QByteArray& data, PictureFormat byExtension,
                           const DecodeOptions& options) {
  return DecodePicture(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                       byExtension, options);
}

DecodeResult LoadPicture(const QString& path, const DecodeOptions& options) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir())
    return Fail(PictureError::FileNotFound, QStringLiteral("File not found: %1").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return Fail(PictureError::ReadFailed,
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  // No compressed picture within the pixel limit needs more than a raw 32-bit one would.
  constexpr qint64 kMaxFileBytes = kMaxPicturePixels * 4 + (qint64(1) << 26);
  if (file.size() > kMaxFileBytes)
    return Fail(PictureError::TooLarge,
                QStringLiteral("The file is too large: %1 bytes").arg(file.size()));
  QByteArray bytes;
  try {
    bytes = file.readAll();
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::ReadFailed, QStringLiteral("Not enough memory to read %1").arg(path));
  }
  if (file.error() != QFileDevice::NoError)
    return Fail(PictureError::ReadFailed,
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  return DecodePicture(bytes, FormatFromExtension(path), options);
}

DecodeResult ReadPictureSize(const QString& path) {
  DecodeOptions o;
  o.headerOnly = true;
  return LoadPicture(path, o);
}

QString LoadPictureToBitmap32(Bitmap32* bitmap, const QString& file) {
  if (!bitmap) return QStringLiteral("Bitmap32 for LoadPictureToBitmap32 is nil");
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || info.isDir())
    return QStringLiteral("File not found for LoadPictureToBitmap32");
  DecodeResult r = LoadPicture(file);
  if (r.error == PictureError::ZeroSize) {
    bitmap->drawMode = DrawMode::Blend;
    return QStringLiteral("Invalid image format for LoadPictureToBitmap32");
  }
  if (!r.Ok()) return QStringLiteral("LoadPictureToBitmap32: ") + r.message;
  const uint8_t master = bitmap->masterAlpha;
  const Resampler resampler = bitmap->resampler;
  *bitmap = std::move(r.bitmap);
  bitmap->masterAlpha = master;
  bitmap->resampler = resampler;
  bitmap->drawMode = DrawMode::Blend;
  return QString();
}

}  // namespace tessello
