#pragma once
// Faces in a photo, for choosing which part of it a cell shows. The search runs dlib's HOG
// frontal face detector, whose model is compiled into the library, so there is nothing to ship.

#include <QRectF>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello {

// The shorter side of the picture the detector looks at. The detector finds faces from about
// 80 pixels up, so this finds faces down to about a third of the photo's shorter side: the faces
// of portraits and small groups, the ones a crop would visibly cut. A larger picture finds
// smaller faces at a cost that grows with its area (about 15 ms at 320 x 240).
constexpr int kFaceSearchShortSide = 240;

// The faces found in `picture` (any size; it is reduced to kFaceSearchShortSide first when
// larger), each box in fractions of the picture's width and height, strongest first. None when
// the picture is empty or the detector fails, and without a scan when a colour picture holds
// too little skin colour for the smallest face the detector finds.
std::vector<QRectF> FindFaces(const Bitmap32& picture);

}  // namespace tessello
