/*
 * Places photos round an ellipse centred at (cx, cy) of the canvas, alternating to either side of
 * startAngle. The photos grow in size and opacity as m rises, and the last one has the full
 * picture size. Each photo is one plan item, and the loop also keeps the next item's alpha.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/settings/collage_settings.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

// A byte taken from an integer: the low eight bits.
uint8_t LowByte(long long v) { return uint8_t(v & 0xFF); }

}  // namespace

Plan EllipseCollage(const CollageSettings& s, int photoCount, Random&) {
  Plan plan;
  const int n = std::max(photoCount, 1);
  const double W = s.W, H = s.H;
  const double depth = s.scale / 100.0;
  const double rx = W * s.ellipseRadius / 2, ry = H * s.ellipseRadius / 2;
  const double step = std::numbers::pi / n;
  const double pw = W * s.picW, ph = H * s.picH;
  const double bw = pw * depth / 2, bh = ph * depth / 2;
  // At m = n the half-width is pw·depth/2 + pw·(1 - depth)/2 = pw/2, the full size; depth 0.5 and
  // n 4 start the first at 5/16 of pw.
  const double dw = pw * (1 - depth) / (2.0 * n), dh = ph * (1 - depth) / (2.0 * n);
  const double q = (s.farthestOpacity - 255.0) / n;
  const int cellW = RoundHalfEven(pw), cellH = RoundHalfEven(ph);

  Decoration decoration = DecorationFromSettings(s);
  plan.progressMax = n;
  int side = 1;
  uint8_t alpha = LowByte(s.farthestOpacity);
  for (int m = 1; m <= n; ++m) {
    PlanItem item;
    item.progress = m - 1;
    item.cell.photo = m;
    item.cell.sizeHint = std::max(cellW, cellH);
    item.cell.width = cellW;
    item.cell.height = cellH;
    item.cell.opaque = true;
    item.cell.decoration = decoration;
    item.masterAlpha = alpha;

    double angle;
    // Pairs mirror about startAngle: m=1 at startAngle, m=2 at +2·step, m=3 at -2·step, m=4 at
    // +4·step.
    if (side == -1) {
      side = 1;
      angle = s.startAngle + m * step;
    } else {
      side = -1;
      angle = s.startAngle - (m - 1) * step;
    }
    // Angle 0 is the top of the ellipse; a positive sine moves right, so angles turn clockwise on
    // the y-down canvas.
    const double x = W * s.cx + rx * std::sin(angle);
    const double y = H * s.cy - ry * std::cos(angle);
    const double hw = bw + m * dw, hh = bh + m * dh;
    item.location = FloatRect{float(x - hw), float(y - hh), float(x + hw), float(y + hh)};
    plan.items.push_back(item);

    // Item m+1 gets farthestOpacity - trunc((m+1)·q): with 55 and n=4, q is -50, giving 155, 205
    // and 255 for items 2 to 4.
    alpha = LowByte(s.farthestOpacity - (long long)std::trunc((m + 1) * q));
  }
  return plan;
}

}  // namespace tessello
