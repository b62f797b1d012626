/*
 * Builds one composite layer from a grid of shuffled photos on a strip twice the canvas size. The
 * strip is warped into a trapezoid and placed on the canvas by percentage settings. The generator
 * is reseeded first, so each run shuffles anew. Each sub-cell carries its own progress, while the
 * plan holds a single item.
 */
#include <algorithm>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"
#include "core/support/rounding.h"

namespace tessello {

Result<Plan> WayCollage(const CollageSettings& s, int photoCount, Random& random,
                        const LayoutFiles&) {
  Plan plan;
  const int rows = s.rows, cols = s.cols;
  if (rows < 1 || cols < 1) {
    // Only a damaged file gives these; there is no cell size to lay photos in.
    return Fail(ErrorKind::Invalid, MessageText("ERR_WAY_PHOTO_COUNT").arg(rows).arg(cols));
  }
  const int n = std::max(photoCount, 1);
  const double W = s.W, H = s.H;

  random.Randomize();
  const int cells = rows * cols;
  const std::vector<int> order = ShuffledPhotoOrder(cells + 1, n, random);
  plan.progressMax = cells;

  // j steps along x and k along y, so rows divides the strip's width. W=800 and rows=4 give
  // cw=400.
  const int cw = RoundHalfEven(2 * W / rows), ch = RoundHalfEven(2 * H / cols);
  const Decoration settingsDecoration = DecorationFromSettings(s);
  const Decoration cellDecoration = CellContourOf(settingsDecoration, cw, ch);

  PlanItem item;
  item.kind = PlanItem::Kind::Composite;
  item.progress = 0;
  Composite& strip = item.composite;
  strip.canvasWidth = 2 * s.W;
  strip.canvasHeight = 2 * s.H;
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < cols; ++k) {
      SubCell sub;
      sub.cell.photo = order[j * cols + k];
      sub.cell.sizeHint = std::max(cw, ch);
      sub.cell.opaque = true;
      sub.cell.decoration = cellDecoration;
      sub.target = QRect(cw * j, ch * k, cw, ch);
      sub.progress = j * cols + k;
      strip.cells.push_back(sub);
    }
  }

  Warp warp;
  warp.srcRight = 2 * W;
  warp.srcBottom = 2 * H;
  // Corners are relative to location's top-left. W=1000, H=800, x1=40, w1=20, x2=10, w2=80, y1=30
  // and y2=100 give a top edge from 300 to 500, a bottom edge from 0 to 800 and a height of 560,
  // so the top edge lands at 400..600 on the canvas.
  warp.to = {QPointF(W * (s.x1 - s.x2) / 100, 0), QPointF(W * (s.x1 + s.w1 - s.x2) / 100, 0),
             QPointF(W * s.w2 / 100, H * (s.y2 - s.y1) / 100), QPointF(0, H * (s.y2 - s.y1) / 100)};
  const RectD bounds = BoundsOf(warp.to);
  strip.warp = warp;
  strip.layerWidth = RoundHalfEven(bounds.Width());
  strip.layerHeight = RoundHalfEven(bounds.Height());

  // Only the shadow is applied to the warped layer; frames and contours are already on each cell.
  item.layerDecoration.shadow = settingsDecoration.shadow;
  item.layerDecoration.shadowSize = settingsDecoration.shadowSize;
  item.layerDecoration.shadowColor = settingsDecoration.shadowColor;
  item.location = FloatRect{float(W * s.x2 / 100), float(H * s.y1 / 100),
                            float(W * (s.x2 + s.w2) / 100), float(H * s.y2 / 100)};
  item.cropped = false;
  item.withFileName = false;
  plan.items.push_back(std::move(item));
  return plan;
}

}  // namespace tessello
