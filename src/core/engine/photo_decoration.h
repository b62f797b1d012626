#pragma once
// Turning a photo file into a decorated cell bitmap, the decorations themselves, and the rotated
// photo layer. Everything here is a pure function of its arguments, so the build can run it on
// worker threads ahead of the layers that use it.

#include <QRectF>
#include <QString>

#include "core/layers/layer.h"
#include "core/layouts/plan.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// A photo loaded for a cell: JPEG files decode already reduced by DCT scaling, to the smallest
// scale whose picture still covers `coverWidth` x `coverHeight` (when given) or whose sides are
// both at least `sizeHint`; the formats read row by row reduce a larger picture to exactly the
// cover size as they decode. *aspect (when given) receives the loaded picture's width / height,
// its own proportions even when it was reduced to the cover's. A failure's text names the file.
Result<Bitmap32> LoadPhotoToView(const QString& file, int sizeHint, int coverWidth = 0,
                                 int coverHeight = 0, double* aspect = nullptr);

// Bounds of the decorations, whatever a caller passes: a frame of at most its photo's width on
// each side, a shadow of at most 1000 pixels, and a decorated bitmap within these limits (beyond
// them the bitmap is left undecorated rather than allocating gigabytes).
constexpr int kMaxContourPercent = 100;
constexpr int kMaxShadowSize = 1000;
constexpr double kMaxDecoratedSide = 65535;
constexpr double kMaxDecoratedPixels = double(1 << 28);

// Frames the bitmap with `percent` of its (target) width in `color` (opaque ARGB). With a target
// size above 0 the result is exactly that size with the photo squeezed inside the frame;
// otherwise the frame is added around the photo.
void DrawContour(Bitmap32& bitmap, int percent, Color32 color, int targetWidth, int targetHeight);

// Gives the bitmap a soft drop shadow of `size` pixels in `color`: the silhouette blurred by
// `size`, shifted 2 x size right and down, under the photo; the bitmap grows right and down to
// hold it, and no pixel stays fully transparent (alpha + 1, at most 255).
void DrawSoftShadow(Bitmap32& bitmap, int size, Color32 color);
// How much DrawSoftShadow grows a bitmap to the right and down.
int SoftShadowGrowth(int size);

// The bounds of a w x h rectangle turned by `degrees` (counter-clockwise on screen) about its
// centre: B1 of the rotated photo layer, with its top-left where the rotation puts it.
QRectF RotatedBounds(double w, double h, double degrees);

// The rotated photo layer's bitmap: the cell (its outer frame cleared first unless
// clearLayerFrame, which clears the result's frame instead) drawn turned by `degrees` into a
// bitmap of round(B2 width) x round(B2 height). Draw mode blend, draft resampler.
Bitmap32 RotatePhoto(Bitmap32 cell, double degrees, bool clearLayerFrame);
// Where a rotated cell of w x h centred on (x, y) lies: centre +- half of B1.
FloatRect RotatedLocation(double w, double h, double degrees, double x, double y);

// A photo cell made ready for its layer: the decorated (and, when asked, turned) bitmap, the
// loaded picture's aspect (width / height).
struct PreparedPhoto {
  Bitmap32 bitmap;
  double aspect = 1;
  // Size of the decorated cell before any rotation (a rotated layer is placed by it).
  int cellWidth = 0, cellHeight = 0;
  // A filled cell's window of the photo (fractions), as chosen or as asked for; empty otherwise.
  QRectF crop;
};
Result<PreparedPhoto> PreparePhotoCell(const PhotoCell& cell, const QString& file,
                                       const Rotation* rotation = nullptr);

// A filled cell whose window moves while the person drags it: the photo is read once, as
// PreparePhotoCell reads it for that cell, and every window after is cut from that picture, so a
// drag costs a resample per step instead of a decode. Make gives the very bitmap PreparePhotoCell
// would make for the cell with that window.
class FilledCellSource {
 public:
  // `cell` is filled, sized and has its window; a failure names the file.
  static Result<FilledCellSource> Load(const PhotoCell& cell, const QString& file);
  // The cell (its size and decode as loaded, any window and decoration).
  Result<PreparedPhoto> Make(const PhotoCell& cell, const Rotation* rotation = nullptr) const;

 private:
  FilledCellSource() = default;
  Bitmap32 photo_;
  double aspect_ = 1;
  int width_ = 0, height_ = 0, hint_ = 0;
  QString file_;
};

}  // namespace tessello
