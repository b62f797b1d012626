// The long tail (ICO, CUR, WBMP, PBM/PGM/PPM, XPM, XBM, WebP) through Qt's image readers. The
// format is always named and autodetection is off, so a reader never takes a file it was not
// meant for.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "core/imageio/decoders.h"
#include "core/locale/messages.h"

namespace tessello::imageio {
namespace {

// Maps the format to the name Qt's readers use, or empty for a format not handled here, which the
// caller reports as unsupported.
QByteArray QtFormatName(PictureFormat f, Bytes in) {
  switch (f) {
    case PictureFormat::Ico:
      return "ico";
    case PictureFormat::Cur:
      return "cur";
    case PictureFormat::Wbmp:
      return "wbmp";
    case PictureFormat::Xpm:
      return "xpm";
    case PictureFormat::Xbm:
      return "xbm";
    case PictureFormat::Webp:
      return "webp";
    // The second magic byte picks the reader: '1' or '4' is pbm, '2' or '5' is pgm; any other
    // byte, or input under two bytes, goes to ppm.
    case PictureFormat::Pnm:
      if (in.size >= 2) {
        if (in.data[1] == '1' || in.data[1] == '4') return "pbm";
        if (in.data[1] == '2' || in.data[1] == '5') return "pgm";
      }
      return "ppm";
    default:
      return QByteArray();
  }
}

}  // namespace

Result<Picture> DecodeWithQt(Bytes in, PictureFormat f, const DecodeOptions& o) {
  const QByteArray format = QtFormatName(f, in);
  const QString name = QLatin1String(PictureFormatName(f));
  if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
    return Fail(ErrorKind::Unsupported, MessageText("ERR_NO_READER").arg(name));
  // fromRawData wraps the bytes without copying, so `in` must stay valid until reading ends, which
  // it does within this call.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(in.data), qsizetype(in.size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);

  Picture r;
  if (!reader.canRead())
    return Fail(ErrorKind::Corrupt, MessageText("ERR_FILE_NOT_VALID").arg(name));
  const QSize size = reader.size();
  // When the reader cannot give the size without decoding, a header-only request falls through to
  // the full read and returns after it.
  if (size.isValid()) {
    r.width = size.width();
    r.height = size.height();
    if (Status s = CheckDimensions(size.width(), size.height()); !s.ok()) return s;
    if (o.headerOnly) return r;
  }
  QImage image = reader.read();
  // Only an unsupported-format error from the reader counts as Unsupported; every other failure is
  // Corrupt.
  if (image.isNull()) {
    const ErrorKind kind = reader.error() == QImageReader::UnsupportedFormatError
                               ? ErrorKind::Unsupported
                               : ErrorKind::Corrupt;
    return Fail(kind, MessageText("ERR_CANNOT_READ_FORMAT").arg(name, reader.errorString()));
  }
  r.width = image.width();
  r.height = image.height();
  if (Status s = CheckDimensions(image.width(), image.height()); !s.ok()) return s;
  r.hasAlpha = image.hasAlphaChannel();
  if (o.headerOnly) return r;
  r.bitmap = Bitmap32::FromImage(image);
  if (f == PictureFormat::Webp) r.color.icc = RiffIccProfile(in);
  return r;
}

// Returns the data of the first ICCP chunk, or empty when the input is not RIFF, has none, or a
// chunk overruns.
QByteArray RiffIccProfile(Bytes in) {
  if (in.size < 12 || std::memcmp(in.data, "RIFF", 4) != 0) return QByteArray();
  // Chunks: a four-letter name, a little-endian size, the data padded to an even length.
  for (size_t at = 12; at + 8 <= in.size;) {
    const size_t size = Le32(in.data + at + 4);
    // Comparing against the space left, rather than adding to at, cannot overflow, since the loop
    // keeps at + 8 within the input.
    if (size > in.size - at - 8) break;
    if (std::memcmp(in.data + at, "ICCP", 4) == 0)
      return QByteArray(reinterpret_cast<const char*>(in.data + at + 8), qsizetype(size));
    at += 8 + size + (size & 1);
  }
  return QByteArray();
}

}  // namespace tessello::imageio
