#pragma once
// Internal: the per-format encoders behind EncodePicture. Each fails with the reason.

#include <memory>

#include "core/imageio/picture_writer.h"

namespace tessello::imageio {

// A JPEG or PNG fed a band of rows at a time, top to bottom; its bytes are those of the whole
// picture's encode. The first failure sticks and is returned by every later call.
class RowEncoder {
 public:
  virtual ~RowEncoder() = default;
  // Rows [from, to) of b.
  virtual Status Rows(const Bitmap32& b, int from, int to) = 0;
  // Appends the file's bytes to *out once every row has come.
  virtual Status Finish(QByteArray* out) = 0;
};
std::unique_ptr<RowEncoder> StartJpegRows(int width, int height, int quality, bool fullChroma,
                                          int dpi, const QByteArray& icc);
std::unique_ptr<RowEncoder> StartPngRows(int width, int height, bool alpha, int dpi,
                                         const QByteArray& icc);

// fullChroma: colour kept at every pixel (4:4:4) rather than at every other one, for print.
// dpi: the resolution recorded in the file, 0 for none. icc: the colour profile embedded, empty
// for none.
Status EncodeJpeg(const Bitmap32& b, int quality, QByteArray* out, bool fullChroma = false,
                  int dpi = 0, const QByteArray& icc = {});
Status EncodePng(const Bitmap32& b, bool alpha, QByteArray* out, int dpi = 0,
                 const QByteArray& icc = {});
Status EncodeGif(const Bitmap32& b, bool alpha, bool dither, QByteArray* out);
Status EncodeTiff(const Bitmap32& b, bool alpha, QByteArray* out, int dpi = 0,
                  const QByteArray& icc = {});
Status EncodeBmp24(const Bitmap32& b, QByteArray* out, int dpi = 0);

}  // namespace tessello::imageio
