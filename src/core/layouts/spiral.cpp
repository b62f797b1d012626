/*
 * Walks an Archimedean spiral outward from the canvas centre in fixed angle and radius steps, and
 * places a photo wherever the arc covered since the last one exceeds the photo width. Each
 * placement becomes a plan item, either turned to follow the curve or upright. Placements that
 * miss the canvas become Skip items but still use up a photo index. In optimal mode the walk ends
 * at the half-diagonal; otherwise it ends after the photo count, or once no photo can reach the
 * canvas.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"
#include "core/support/rounding.h"

namespace tessello {

Result<Plan> SpiralCollage(const CollageSettings& s, int photoCount, Random&, const LayoutFiles&) {
  Plan plan;
  const int n = std::max(photoCount, 1);
  const bool ccw = s.doubled, optimal = s.OptimalPhotoForSpiral;
  const double W = s.W, H = s.H;
  const double pw = W * s.picW, ph = H * s.picH;
  // Radius gained per step. The 0.01 floor keeps r growing so the loop always ends. W=1000, H=800
  // and radiusStep=10 give (1000+400)*10/200 = 70.
  const double dr = std::max((W + H / 2) * s.radiusStep / 200, 0.01);
  const double da = std::numbers::pi / 200;
  const int rmax = RoundHalfEven(std::sqrt((W / 2) * (W / 2) + (H / 2) * (H / 2)));
  const int cellW = RoundHalfEven(pw), cellH = RoundHalfEven(ph);
  const Decoration decoration = DecorationFromSettings(s);
  if (!std::isfinite(pw) || !std::isfinite(ph)) {
    return Fail(ErrorKind::Invalid, MessageText("ERR_SPIRAL_PHOTO_SIZE"));
  }
  // Past this radius no photo can touch the canvas any more: its corners lie within rmax + 1 of
  // the centre and a turned photo reaches at most (pw + ph) / 2 from its own centre.
  const double lastReach = rmax + 1 + std::abs(pw) + std::abs(ph);

  // Optimal mode reports progress as the radius reached against rmax; otherwise it reports photos
  // placed against n.
  plan.progressMax = optimal ? rmax : n;
  double a = 0, r = 0, la = 0;
  int i = 0;
  for (;;) {
    a += da;
    r += dr;
    int progress;
    if (optimal) {
      progress = RoundHalfEven(r);
      if (r > rmax) break;
    } else {
      progress = i;
      if (i >= n || r > lastReach) break;
    }
    // The arc since the last photo must exceed pw. At r=100 and pw=50 that needs 0.5 rad, about 32
    // steps of pi/200.
    if (r * (a - la) <= pw) continue;

    la = a;
    const double phi = a + s.angle;
    const double x = W / 2 + r * std::cos(phi);
    const double y = ccw ? H / 2 - r * std::sin(phi) : H / 2 + r * std::sin(phi);

    PlanItem item;
    item.progress = progress;
    item.cell.photo = i;
    item.cell.sizeHint = std::max(cellW, cellH);
    item.cell.width = cellW;
    item.cell.height = cellH;
    item.cell.opaque = true;
    item.cell.decoration = decoration;
    RectD candidate;
    if (s.rotatePhotos) {
      const double degrees = (ccw ? phi : -phi) * 180 / std::numbers::pi;
      const QSizeF b = RotatedBoundsSize(pw, ph, degrees);
      candidate = {x - b.width() / 2, y - b.height() / 2, x + b.width() / 2, y + b.height() / 2};
      Rotation rot;
      rot.degrees = degrees;
      rot.centerX = x;
      rot.centerY = y;
      rot.clearLayerFrame = true;
      item.rotation = rot;
    } else {
      candidate = {x - pw / 2, y - ph / 2, x + pw / 2, y + ph / 2};
      item.location = candidate.ToFloatRect();
    }
    if (!IsOnCanvas(candidate, s.W, s.H)) {
      // Skipped items keep their progress, and i still advances after them, so they count toward
      // n.
      item = PlanItem();
      item.kind = PlanItem::Kind::Skip;
      item.progress = progress;
    }
    plan.items.push_back(item);
    ++i;
  }
  return plan;
}

}  // namespace tessello
