#include "core/layouts/index_grid.h"

#include <algorithm>

#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"
#include "core/support/rounding.h"

namespace tessello {

Result<Plan> IndexCollage(const CollageSettings& s, int photoCount, Random&, const LayoutFiles&) {
  Plan plan;
  const int R = s.rows, C = s.cols;
  if (R < 1 || C < 1) {
    // Only a damaged or hand-edited file gets here; the pitch would divide by zero.
    return Fail(ErrorKind::Invalid, MessageText("ERR_INDEX_GRID_COUNT").arg(R).arg(C));
  }
  const double W = s.W, H = s.H;
  const double mx = 2.0 * s.gapX * W / 1000, my = 2.0 * s.gapY * H / 1000;
  const double cw = (1 - 2.0 * s.gapX / 1000) * W / R;
  const double ch = (1 - 2.0 * s.gapY / 1000) * H / C;
  const bool fill = s.fillCells, keep = s.doubled && !fill, centre = s.CenterPhoto;
  const Decoration deco = DecorationFromSettings(s);

  plan.progressMax = R * C;
  // The layer limit is tested once before the central photo, then before every cell.
  plan.checkLimitAtStart = true;
  const double left = (W - 0.55 * W) / 2, top = (H - 0.55 * H) / 2;
  const double right = left + 0.55 * W, bottom = top + 0.55 * H;
  if (centre) {
    PlanItem item;
    item.checkLimit = false;
    const int tw = RoundHalfEven(right - left), th = RoundHalfEven(bottom - top);
    item.cell.photo = 0;
    item.cell.sizeHint = std::max(tw, th);
    if (fill) {
      // Filled as the cells are, in its own place's proportions.
      item.cell.width = tw;
      item.cell.height = th;
      item.cell.fill = true;
    } else {
      item.cell.width = item.cell.height = 0;  // the picture at its loaded size
    }
    item.cell.opaque = false;
    item.cell.decoration = deco;
    item.cell.decoration.contourTargetW = tw;
    item.cell.decoration.contourTargetH = th;
    item.location = FloatRect{float(left), float(top), float(right), float(bottom)};
    plan.items.push_back(item);
  }

  const int cellW = RoundHalfEven(cw), cellH = RoundHalfEven(ch);
  for (int i = 0; i < R; ++i) {
    for (int j = 0; j < C; ++j) {
      const double x0 = mx + i * cw, x1 = (i + 1) * cw;
      const double y0 = my + j * ch, y1 = (j + 1) * ch;
      const int progress = j + i * C;
      if (centre && std::min(right, x1) >= std::max(left, x0) &&
          std::max(top, y0) <= std::min(bottom, y1)) {
        // A covered cell makes no layer, but the build still reports its progress.
        PlanItem skip;
        skip.kind = PlanItem::Kind::Skip;
        skip.progress = progress;
        plan.items.push_back(skip);
        continue;
      }
      PlanItem item;
      item.progress = progress;
      item.cell.photo = progress;
      item.cell.sizeHint = std::max(cellW, cellH);
      item.cell.width = cellW;
      item.cell.height = cellH;
      item.cell.opaque = true;
      item.cell.fill = fill;
      item.cell.decoration = deco;  // contour around the cell bitmap
      item.location = FloatRect{float(x0), float(y0), float(x1), float(y1)};
      item.keepPhotoAspect = keep;
      plan.items.push_back(item);
    }
  }
  return plan;
}

}  // namespace tessello
