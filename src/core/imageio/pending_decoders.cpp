// Formats whose readers are not built yet: they fail clearly instead of guessing.
#include "core/imageio/decoders.h"

namespace tessello::imageio {
namespace {
// Each pending reader returns an Unsupported failure whose message names the format, and never
// looks at the bytes or options.
DecodeResult NotYet(const char* name) {
  return Fail(PictureError::Unsupported, QStringLiteral("Reading %1 files is not supported yet").arg(QLatin1String(name)));
}
}  // namespace
DecodeResult DecodeGif(Bytes, const DecodeOptions&) { return NotYet("GIF"); }
DecodeResult DecodeTiff(Bytes, const DecodeOptions&) { return NotYet("TIFF"); }
DecodeResult DecodeJpeg2000(Bytes, bool, const DecodeOptions&) { return NotYet("JPEG 2000"); }
DecodeResult DecodePcx(Bytes, const DecodeOptions&) { return NotYet("PCX"); }
DecodeResult DecodeDcx(Bytes, const DecodeOptions&) { return NotYet("DCX"); }
DecodeResult DecodeTga(Bytes, const DecodeOptions&) { return NotYet("TGA"); }
DecodeResult DecodePsd(Bytes, const DecodeOptions&) { return NotYet("PSD"); }
DecodeResult DecodeWithQt(Bytes, PictureFormat, const DecodeOptions&) { return NotYet("this"); }
}  // namespace tessello::imageio

#include "core/imageio/encoders.h"
namespace tessello::imageio {
// These writers only return the message text; the output array they receive is left untouched.
QString EncodeGif(const Bitmap32&, bool, bool, QByteArray*) { return QStringLiteral("Writing GIF files is not supported yet"); }
QString EncodeTiff(const Bitmap32&, bool, QByteArray*) { return QStringLiteral("Writing TIFF files is not supported yet"); }
}  // namespace tessello::imageio
