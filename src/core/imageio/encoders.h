#pragma once
// Internal: the per-format encoders behind EncodePicture. Each fails with the reason.

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

// fullChroma: colour kept at every pixel (4:4:4) rather than at every other one, for print.
// dpi: the resolution recorded in the file, 0 for none.
Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma = false,
                  int dpi = 0);
Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out, int dpi = 0);
Status EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
Status EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out, int dpi = 0);
Status EncodeBmp24(const Bitmap32& b, QByteArray* out);

}  // namespace tessello::imageio
