/*
 * Small geometry and photo-order helpers shared by the layout styles; each function stands alone
 * and keeps no state between calls.
 */
#include "core/layouts/layout_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/settings/random.h"

namespace tessello {

QSizeF RotatedBoundsSize(double w, double h, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // A 100 × 50 rectangle at 90° gives 50 × 100; at 45° both sides are about 106.1.
  return QSizeF(w * c + h * s, w * s + h * c);
}

RectD BoundsOf(const std::array<QPointF, 4>& p) {
  double l = p[0].x(), t = p[0].y(), r = l, b = t;
  for (const QPointF& q : p) {
    l = std::min(l, q.x());
    r = std::max(r, q.x());
    t = std::min(t, q.y());
    b = std::max(b, q.y());
  }
  return RectD{l, t, r, b};
}

bool IsOnCanvas(const RectD& r, int canvasW, int canvasH) {
  // Strict comparisons: a rectangle that only touches the canvas edge counts as off it.
  return canvasW > r.left && canvasH > r.top && r.right > 0 && r.bottom > 0;
}

std::vector<int> ShuffledPhotoOrder(int count, int photoCount, Random& random) {
  std::vector<int> order(std::max(count, 0));
  const int n = std::max(photoCount, 1);
  // count 6 with two photos gives 0, 1, 2, 1, 2, 1 before the shuffle.
  for (int t = 0; t < count; ++t) order[t] = t == 0 ? 0 : (t - 1) % n + 1;
  // Only swaps, so the same values stay in the order, just moved.
  for (int t = 0; t < count; ++t) std::swap(order[t], order[random.Next(count)]);
  return order;
}

Decoration CellContourOf(const Decoration& settings, int cellW, int cellH) {
  // The shadow fields keep Decoration's defaults.
  Decoration d;
  d.contour = settings.contour;
  d.contourPercent = settings.contourPercent;
  d.contourColor = settings.contourColor;
  d.contourTargetW = cellW;
  d.contourTargetH = cellH;
  return d;
}

}  // namespace tessello
