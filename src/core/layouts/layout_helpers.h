#pragma once
// Small pieces of geometry and order that several layout styles share.

#include <QPointF>
#include <QSizeF>
#include <array>
#include <vector>

#include "core/layouts/plan.h"
#include "core/raster/geometry.h"

namespace tessello {

class Random;

// The size of the bounds of a w × h rectangle turned by `degrees` about its centre.
QSizeF RotatedBoundsSize(double w, double h, double degrees);

// A rectangle in canvas pixels at full precision: left, top, right, bottom.
struct RectD {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  FloatRect ToFloatRect() const {
    return FloatRect{float(left), float(top), float(right), float(bottom)};
  }
};

// The bounds of four points (a warped rectangle's corners).
RectD BoundsOf(const std::array<QPointF, 4>& corners);

// True when the rectangle overlaps a canvasW × canvasH canvas: canvasW > left, canvasH > top,
// right > 0 and bottom > 0.
bool IsOnCanvas(const RectD& r, int canvasW, int canvasH);

// The contour of a decoration alone, drawn into a cell of exactly cellW × cellH: the photos of
// a wall or strip, whose shadow (if any) goes on the whole layer instead.
Decoration CellContourOf(const Decoration& settings, int cellW, int cellH);

// The photo order of the wave and chaos styles: `count` entries 0, 1, …, n, 1, 2, …, n, 1, …
// (after n it starts again at 1), then for t = 0 … count − 1 entry t swapped with entry
// random(count). Entry values wrap over the photo list, so n stands for photo 0.
std::vector<int> ShuffledPhotoOrder(int count, int photoCount, Random& random);

}  // namespace tessello
