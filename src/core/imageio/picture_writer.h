#pragma once
// Writing a Bitmap32 to a picture file, the format chosen by the file name's extension. Files are
// written by the atomic writer (support/atomic_file), so a failed write (disk full, folder not
// writable) leaves any earlier file untouched and comes back as a failed Status naming the file.

#include <QByteArray>
#include <QString>
#include <memory>

#include "core/imageio/picture_format.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

constexpr int kExportJpegQuality = 95;

struct SaveOptions {
  int jpegQuality = kExportJpegQuality;  // 1..100
  // Keep transparency where the format can hold it (PNG and TIFF alpha, GIF transparent index for
  // alpha below 128). Off: the alpha channel is dropped and the colours are written as they are.
  bool keepAlpha = false;
  bool gifDither = true;  // Floyd–Steinberg dithering against the GIF palette
  // Pixels per inch recorded in JPEG, PNG, TIFF and BMP files, so a print or layout program sizes
  // the picture as the collage was planned; 0 records none (JPEG then says only "square pixels").
  int dpi = 0;
  // An sRGB ICC profile in JPEG, PNG and TIFF files, saying what the pixels already are, so
  // colour-managed programs show them unchanged rather than guessing.
  bool srgbProfile = true;
};

// The formats we write: JPEG, PNG, GIF, TIFF and 24-bit BMP.
bool CanWriteFormat(PictureFormat f);

// Encodes into *out.
Status EncodePicture(const Bitmap32& bitmap, PictureFormat format, QByteArray* out,
                     const SaveOptions& options = {});

// Writes the picture to path in the format of its extension.
Status SavePicture(const Bitmap32& bitmap, const QString& path, const SaveOptions& options = {});

namespace imageio {
class RowEncoder;
}

// A JPEG or PNG written as its rows become final, top to bottom, for a caller that finishes a
// picture in bands; the file is byte for byte the one SavePicture writes of the whole picture.
class PictureRowWriter {
 public:
  // Whether the path's format can be written this way.
  static bool Supports(const QString& path);
  PictureRowWriter(const QString& path, int width, int height, const SaveOptions& options);
  ~PictureRowWriter();
  // Rows [from, to) of picture, which is width × height; each row once, in order.
  Status WriteRows(const Bitmap32& picture, int from, int to);
  // Writes the file once every row has come; the first failure (of any call) is the result.
  Status Finish();

 private:
  QString path_;
  int width_, height_;
  std::unique_ptr<imageio::RowEncoder> encoder_;
  Status failure_;
};

// The mask editor's file: an uncompressed 32-bit BMP with a 40-byte header, negative height (rows
// from the top down) and each pixel as blue, green, red, alpha, alpha stored as the bitmap holds
// it.
QByteArray EncodeMaskBitmap(const Bitmap32& bitmap);
Status SaveMaskBitmap(const Bitmap32& bitmap, const QString& path);

}  // namespace tessello
