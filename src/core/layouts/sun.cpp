/*
 * Lays photos on evenly spaced rays from the canvas centre, with rings slots per ray. Each slot is
 * a rotation item centred on its ray, and it is turned to the ray's angle when rotatePhotos is
 * set. With doubled set, one randomly chosen, non-opaque photo is added at the centre; otherwise
 * the plan asks for the limit check at the end.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"
#include "core/support/rounding.h"

namespace tessello {

Plan SunCollage(const CollageSettings& s, int photoCount, Random& random) {
  Plan plan;
  const int rings = s.photosPerRay, rays = s.rayCount;
  const double W = s.W, H = s.H;
  const double pw = W * s.picW, ph = H * s.picH;
  // Step per ring, kept separately for x and y so the outer slot stays pw and ph short of the
  // edges. W=1000, pw=100 and rings=4 give sx=100, putting ring centres 100 to 400 from the
  // middle.
  const double sx = rings != 0 ? (W / 2 - pw) / rings : 0,
               sy = rings != 0 ? (H / 2 - ph) / rings : 0;
  const int cellW = RoundHalfEven(pw), cellH = RoundHalfEven(ph);

  Decoration decoration = DecorationFromSettings(s);
  decoration.contourTargetW = cellW;
  decoration.contourTargetH = cellH;

  plan.progressMax = rays * rings;
  for (int q = 0; q < rays; ++q) {
    // Rays are spread evenly over a full turn, offset by s.angle converted from degrees.
    const double theta = q * 2 * std::numbers::pi / rays + s.angle * std::numbers::pi / 180;
    const double turn = s.rotatePhotos ? theta * 180 / std::numbers::pi : 0;
    for (int k = 0; k < rings; ++k) {
      PlanItem item;
      item.progress = q * rings + k;
      item.cell.photo = q * rings + k;
      item.cell.sizeHint = std::max(cellW, cellH);
      item.cell.width = cellW;
      item.cell.height = cellH;
      item.cell.opaque = true;
      item.cell.decoration = decoration;
      Rotation r;
      r.degrees = turn;
      r.centerX = W / 2 + std::cos(theta) * sx * (k + 1);
      // Subtracted so that a positive angle moves up the canvas, where y grows downward.
      r.centerY = H / 2 - std::sin(theta) * sy * (k + 1);
      item.rotation = r;
      plan.items.push_back(item);
    }
  }

  if (s.doubled) {
    // The limit test that closes the rays guards the central photo too.
    PlanItem item;
    item.progress = -1;
    // The central photo repeats one of the ray photos, chosen by the generator below rays * rings.
    item.cell.photo = random.Next(rays * rings);
    item.cell.sizeHint = std::max(cellW, cellH);
    item.cell.width = 0;  // the loaded picture as it is; the contour gives it the cell size
    item.cell.height = 0;
    item.cell.opaque = false;
    item.cell.decoration = decoration;
    item.location = FloatRect{float(W / 2 - pw / 2), float(H / 2 - ph / 2), float(W / 2 + pw / 2),
                              float(H / 2 + ph / 2)};
    plan.items.push_back(item);
  } else {
    plan.checkLimitAtEnd = true;
  }
  return plan;
}

}  // namespace tessello
