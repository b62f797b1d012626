#include "core/engine/photo_decoration.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>

#include "core/crops/crop_window.h"
#include "core/imageio/picture_reader.h"
#include "core/raster/blend.h"
#include "core/raster/blur.h"
#include "core/raster/resample.h"
#include "core/raster/transform.h"
#include "core/support/out_of_memory.h"
#include "core/support/rounding.h"

namespace tessello {

Result<Bitmap32> LoadPhotoToView(const QString& file, int sizeHint, int coverWidth, int coverHeight,
                                 double* aspect) {
  DecodeOptions options;
  options.sizeHint = sizeHint;
  options.coverWidth = coverWidth;
  options.coverHeight = coverHeight;
  Result<Picture> r = LoadPicture(file, options);
  if (!r.ok()) return r.status();  // it names the file
  if (r->bitmap.Empty())
    return Fail(ErrorKind::ZeroSize, QStringLiteral("Invalid image format: ") + file);
  r->bitmap.drawMode = DrawMode::Blend;
  if (aspect)
    *aspect = r->fittedToCover ? double(r->width) / r->height
                               : double(r->bitmap.Width()) / r->bitmap.Height();
  return std::move(r->bitmap);
}

void DrawContour(Bitmap32& bitmap, int percent, Color32 color, int targetWidth, int targetHeight) {
  if (bitmap.Empty()) return;
  percent = std::clamp(percent, 0, kMaxContourPercent);
  int newW, newH, d;
  if (targetWidth <= 0 || targetHeight <= 0) {
    d = RoundHalfEven(double(percent) * bitmap.Width() / 100) + 1;
    if (!BitmapFits(bitmap.Width() + 2.0 * d, bitmap.Height() + 2.0 * d, kMaxDecoratedSide,
                    kMaxDecoratedPixels))
      return;
    newW = bitmap.Width() + 2 * d;
    newH = bitmap.Height() + 2 * d;
  } else {
    if (!BitmapFits(targetWidth, targetHeight, kMaxDecoratedSide, kMaxDecoratedPixels)) return;
    newW = targetWidth;
    newH = targetHeight;
    d = RoundHalfEven(double(percent) * targetWidth / 100) + 1;
  }
  Bitmap32 framed(newW, newH, color | 0xFF000000u);
  framed.drawMode = bitmap.drawMode;
  framed.masterAlpha = bitmap.masterAlpha;
  framed.resampler = bitmap.resampler;
  framed.edgeMode = bitmap.edgeMode;
  if (newW - 2 * d > 0 && newH - 2 * d > 0)
    StretchDraw(framed, QRectF(d, d, newW - 2 * d, newH - 2 * d), bitmap);
  bitmap = std::move(framed);
}

int SoftShadowGrowth(int size) { return size <= 0 ? 0 : 3 * std::min(size, kMaxShadowSize); }

void DrawSoftShadow(Bitmap32& bitmap, int size, Color32 color) {
  if (bitmap.Empty()) return;
  size = std::clamp(size, 0, kMaxShadowSize);
  const int grow = SoftShadowGrowth(size), offset = 2 * size;
  const int w = bitmap.Width(), h = bitmap.Height();
  if (!BitmapFits(double(w) + grow, double(h) + grow, kMaxDecoratedSide, kMaxDecoratedPixels))
    return;
  const int W = w + grow, H = h + grow;
  // The silhouette: the photo's alpha at the shadow's place, blurred.
  std::vector<uint8_t> alpha(size_t(W) * size_t(H), 0);
  for (int y = 0; y < h; ++y) {
    const Color32* src = bitmap.ScanLine(y);
    uint8_t* dst = alpha.data() + size_t(y + offset) * size_t(W) + offset;
    for (int x = 0; x < w; ++x) dst[x] = AlphaOf(src[x]);
  }
  BlurPlane(alpha.data(), W, H, W, size);
  // The shadow, the photo on top at its place, and no pixel left fully transparent, a row at a
  // time while it is in the cache.
  Bitmap32 out;
  out.SetSizeForOverwrite(W, H);  // every pixel is set below
  out.drawMode = DrawMode::Blend;
  Bitmap32 photo = std::move(bitmap);
  const Color32 rgb = color & 0x00FFFFFFu;
  for (int y = 0; y < H; ++y) {
    Color32* row = out.ScanLine(y);
    const uint8_t* a = alpha.data() + size_t(y) * size_t(W);
    for (int x = 0; x < W; ++x) row[x] = rgb | (Color32(a[x]) << 24);
    if (y < h) CombineSpan(row, photo.ScanLine(y), w, DrawMode::Blend, 255);
    for (int x = 0; x < W; ++x) row[x] += Color32(row[x] < 0xFF000000u) << 24;  // alpha + 1
  }
  out.masterAlpha = 255;
  out.resampler = photo.resampler;
  out.edgeMode = photo.edgeMode;
  bitmap = std::move(out);
}

namespace {
AffineTransformation RotationAbout(double w, double h, double degrees, QRectF* b1) {
  AffineTransformation t;
  t.srcRect = QRectF(0, 0, w, h);
  t.Clear();
  t.Rotate(w / 2, h / 2, degrees);
  const QRectF bounds = t.GetTransformedBounds();
  if (b1) *b1 = bounds;
  t.Translate(bounds.width() / 2 - w / 2, bounds.height() / 2 - h / 2);
  return t;
}
}  // namespace

QRectF RotatedBounds(double w, double h, double degrees) {
  QRectF b1;
  RotationAbout(w, h, degrees, &b1);
  return b1;
}

Bitmap32 RotatePhoto(Bitmap32 cell, double degrees, bool clearLayerFrame) {
  AffineTransformation t = RotationAbout(cell.Width(), cell.Height(), degrees, nullptr);
  const QRectF b2 = t.GetTransformedBounds();
  if (!clearLayerFrame) cell.MakeFrameTransparent();
  Bitmap32 layer(RoundHalfEven(b2.width()), RoundHalfEven(b2.height()));
  layer.resampler = Resampler::Draft;
  cell.edgeMode = EdgeMode::Transparent;
  cell.drawMode = DrawMode::Blend;
  cell.masterAlpha = 255;
  DrawTransformed(layer, cell, t);
  if (clearLayerFrame) layer.MakeFrameTransparent();
  layer.drawMode = DrawMode::Blend;
  return layer;
}

FloatRect RotatedLocation(double w, double h, double degrees, double x, double y) {
  const QRectF b1 = RotatedBounds(w, h, degrees);
  return FloatRect{float(x - b1.width() / 2), float(y - b1.height() / 2), float(x + b1.width() / 2),
                   float(y + b1.height() / 2)};
}

namespace {

// A picture read for a filled cell is copied into it, as a stretched cell is.
void ReadyToFill(Bitmap32& photo) {
  photo.drawMode = DrawMode::Opaque;
  photo.masterAlpha = 255;
  photo.resampler = Resampler::Draft;
}

// The window of the photo a filled cell shows, stretched over the cell: the one asked for
// (recentred when made for other proportions), or the one the photo itself suggests. `window`
// receives it. The photo must be ReadyToFill.
Bitmap32 FilledCell(const Bitmap32& photo, const PhotoCell& c, QRectF& window) {
  const double photoAspect = double(photo.Width()) / photo.Height();
  const double cellAspect = double(c.width) / c.height;
  window = c.crop.isEmpty() ? ChooseCropWindow(photo, cellAspect)
                            : WindowAround(c.crop.center(), photoAspect, cellAspect);
  const double pw = window.width() * photo.Width(), ph = window.height() * photo.Height();
  const double sx = c.width / pw, sy = c.height / ph;
  Bitmap32 cell(c.width, c.height, 0);
  const QRectF whole(-window.left() * photo.Width() * sx, -window.top() * photo.Height() * sy,
                     photo.Width() * sx, photo.Height() * sy);
  StretchDraw(cell, whole, photo, QRect(0, 0, c.width, c.height));
  return cell;
}

// The cell made from its photo: opaque when asked, framed, shadowed, turned.
PreparedPhoto FinishCell(const PhotoCell& c, Bitmap32 cell, const Rotation* rotation,
                         PreparedPhoto out) {
  cell.drawMode = DrawMode::Blend;
  cell.masterAlpha = 255;
  cell.resampler = Resampler::Draft;
  if (c.opaque) cell.SetAlpha(255);
  const Decoration& d = c.decoration;
  if (d.contour)
    DrawContour(cell, d.contourPercent, d.contourColor, d.contourTargetW, d.contourTargetH);
  if (d.shadow) DrawSoftShadow(cell, d.shadowSize, d.shadowColor);
  if (c.clearFrame) cell.MakeFrameTransparent();
  out.cellWidth = cell.Width();
  out.cellHeight = cell.Height();
  if (rotation)
    out.bitmap = RotatePhoto(std::move(cell), rotation->degrees, rotation->clearLayerFrame);
  else
    out.bitmap = std::move(cell);
  return out;
}

// The cell made from a photo read at its size: scaled or filled, framed, shadowed, turned.
PreparedPhoto DecorateCell(const PhotoCell& c, Bitmap32 photo, const Rotation* rotation,
                           PreparedPhoto out) {
  Bitmap32 cell;
  if (c.fill && c.width > 0 && c.height > 0) {
    ReadyToFill(photo);
    cell = FilledCell(photo, c, out.crop);
    photo = Bitmap32();
  } else if (c.width > 0 && c.height > 0) {
    // A copy into the cell, not a blend: the cell starts as the photo, transparency included.
    cell = Scaled(photo, c.width, c.height, Resampler::Draft);
    photo = Bitmap32();
  } else {
    cell = std::move(photo);
  }
  return FinishCell(c, std::move(cell), rotation, std::move(out));
}

// How large the photo is read for a cell. A filled cell needs the photo in its own proportions,
// large enough for the cell on both sides, and for the face search when the window is still to
// be chosen.
int CellDecodeHint(const PhotoCell& c) {
  if (!(c.width > 0 && c.height > 0 && c.fill)) return c.sizeHint;
  return c.crop.isEmpty() ? std::max({c.sizeHint, c.width, c.height, CropSearchSizeHint()})
                          : std::max({c.sizeHint, c.width, c.height});
}

}  // namespace

Result<PreparedPhoto> PreparePhotoCell(const PhotoCell& c, const QString& file,
                                       const Rotation* rotation) {
  PreparedPhoto out;
  const bool sized = c.width > 0 && c.height > 0;
  const bool fill = sized && c.fill;
  Result<Bitmap32> photo = LoadPhotoToView(file, CellDecodeHint(c), sized && !fill ? c.width : 0,
                                           sized && !fill ? c.height : 0, &out.aspect);
  if (!photo.ok()) return photo.status();
  // The photo is read; what runs out from here on is its layer, whose size says why (a huge
  // canvas beside it, not the photo itself).
  const int w = sized ? c.width : photo->Width(), h = sized ? c.height : photo->Height();
  try {
    return DecorateCell(c, std::move(*photo), rotation, std::move(out));
  } catch (const std::bad_alloc&) {
    return OutOfMemoryFor(MemoryUse::Layer, w, h, file);
  }
}

Result<FilledCellSource> FilledCellSource::Load(const PhotoCell& cell, const QString& file) {
  if (!(cell.fill && cell.width > 0 && cell.height > 0 && !cell.crop.isEmpty()))
    return Fail(ErrorKind::Invalid, QStringLiteral("Not a filled cell with a window: ") + file);
  FilledCellSource source;
  source.file_ = file;
  Result<Bitmap32> photo = LoadPhotoToView(file, CellDecodeHint(cell), 0, 0, &source.aspect_);
  if (!photo.ok()) return photo.status();
  source.photo_ = std::move(*photo);
  ReadyToFill(source.photo_);
  source.width_ = cell.width;
  source.height_ = cell.height;
  source.hint_ = CellDecodeHint(cell);
  return source;
}

Result<PreparedPhoto> FilledCellSource::Make(const PhotoCell& c, const Rotation* rotation) const {
  // Another size, or no window, would read the photo at another size or search it for faces:
  // only PreparePhotoCell makes that cell as a build does.
  if (!(c.fill && c.width == width_ && c.height == height_ && !c.crop.isEmpty() &&
        CellDecodeHint(c) == hint_))
    return Fail(ErrorKind::Invalid, QStringLiteral("Another cell than the one read for: ") + file_);
  PreparedPhoto out;
  out.aspect = aspect_;
  try {
    Bitmap32 cell = FilledCell(photo_, c, out.crop);
    return FinishCell(c, std::move(cell), rotation, std::move(out));
  } catch (const std::bad_alloc&) {
    return OutOfMemoryFor(MemoryUse::Layer, c.width, c.height, file_);
  }
}

}  // namespace tessello
