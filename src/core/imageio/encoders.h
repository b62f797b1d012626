#pragma once
// Internal: the per-format encoders behind EncodePicture. Each returns an empty text on success.

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

QString EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out);
QString EncodePng(const Bitmap32& b, bool alpha, QByteArray* out);
QString EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
QString EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out);
QString EncodeBmp24(const Bitmap32& b, QByteArray* out);

}  // namespace tessello::imageio
