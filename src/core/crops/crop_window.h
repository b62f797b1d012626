#pragma once
// Which part of a photo a cell of other proportions shows. A window is a rectangle in fractions
// of the photo's width and height (0..1), with the cell's proportions in photo pixels and as
// large as the photo allows, so it spans the photo's whole width or whole height and only slides
// along the other side.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// A window that cuts at most this fraction of the photo's side is taken from the middle without
// looking at the photo: no face or detail worth keeping fits in so thin a band.
constexpr double kNegligibleTrim = 0.02;

// The largest window of `cellAspect` (width / height) in a photo of `photoAspect`, centred on
// `centre` (fractions) as nearly as the photo's edges allow.
QRectF WindowAround(QPointF centre, double photoAspect, double cellAspect);
// The same in the middle of the photo.
inline QRectF CentreWindow(double photoAspect, double cellAspect) {
  return WindowAround(QPointF(0.5, 0.5), photoAspect, cellAspect);
}

// The window that keeps what matters of a photo whose faces are `faces` (fractions; see
// FindFaces) and whose picture is `picture` (any size, used for its detail): every face inside
// where they all fit, otherwise the group of neighbouring faces with the largest area; without
// faces, the most detailed region; without detail, the middle.
QRectF ChooseWindow(const std::vector<QRectF>& faces, const Bitmap32& picture, double cellAspect);

// The window for a cell of `cellAspect` from the photo's picture at any size (the larger, the
// smaller the faces found; see kFaceSearchShortSide): the faces are searched only when the
// window cuts more than kNegligibleTrim.
QRectF ChooseCropWindow(const Bitmap32& picture, double cellAspect);

// The same from the photo's file, decoded just large enough for the face search. A failure names
// the file.
Result<QRectF> ChooseCropWindow(const QString& file, double cellAspect);

// The decode size (DecodeOptions::sizeHint) a picture needs for ChooseCropWindow.
int CropSearchSizeHint();

}  // namespace tessello
