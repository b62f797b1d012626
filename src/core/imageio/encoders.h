#pragma once
// Internal: the per-format encoders behind EncodePicture. Each returns an empty text on success.

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

// fullChroma: colour kept at every pixel (4:4:4) rather than at every other one, for print.
QString EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma = false);
QString EncodePng(const Bitmap32& b, bool alpha, QByteArray* out);
QString EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
QString EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out);
QString EncodeBmp24(const Bitmap32& b, QByteArray* out);

}  // namespace tessello::imageio
