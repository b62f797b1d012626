#pragma once
// Internal: the per-format encoders behind EncodePicture. Each fails with the reason.

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out);
Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out);
Status EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
Status EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out);
Status EncodeBmp24(const Bitmap32& b, QByteArray* out);

}  // namespace tessello::imageio
