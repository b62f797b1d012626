#pragma once
// Internal: the per-format encoders behind EncodePicture. Each fails with the reason.

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

// fullChroma: colour kept at every pixel (4:4:4) rather than at every other one, for print.
Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma = false);
Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out);
Status EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
Status EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out);
Status EncodeBmp24(const Bitmap32& b, QByteArray* out);

}  // namespace tessello::imageio
