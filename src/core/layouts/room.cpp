/*
 * Builds the room collage plan: five composite layers, one per wall, around a back wall centred at
 * (cx, cy) that takes `scale` percent of each canvas side. Each wall draws rows × cols photos onto
 * one shared W × H canvas. The back wall is stretched into its rectangle. Every other wall is
 * warped by Geometry into a trapezoid that meets the back wall's edges. Walls left with no room
 * are skipped, and photo indices run on across walls in enum order.
 */
#include <algorithm>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

// The order matters: RoomCollage walks kBack to kCeiling and uses the value to pick the wall's
// photos.
enum Wall { kBack, kLeft, kRight, kFloor, kCeiling };

// Source rectangle, corners and placement for one side wall, all in canvas pixels.
struct WallGeometry {
  double srcLeft, srcTop, srcRight, srcBottom;
  std::array<QPointF, 4> bounds;  // corners that size the layer bitmap (no gaps)
  std::array<QPointF, 4> draw;    // corners the wall is drawn to (with gaps)
  int extra;                      // added to the bounds before rounding
  RectD location;
};

// bl, br, bt and bb are the back wall's edges as fractions of W and H; ux and uy are the gaps as
// fractions. Each draw corner sits inside its bounds corner by a gap (or half a gap where it meets
// the back wall).
WallGeometry Geometry(Wall wall, double W, double H, double bl, double br, double bt, double bb,
                      double ux, double uy) {
  using P = QPointF;
  switch (wall) {
    case kLeft:
      return {0,
              0,
              W,
              H,
              {P(0, 0), P(W * bl, H * bt), P(W * bl, H * bb), P(0, H)},
              {P(W * ux, H * 2 * uy), P(W * (bl - ux / 2), H * (bt + uy / 2)),
               P(W * (bl - ux / 2), H * (bb - uy / 2)), P(W * ux, H * (1 - 2 * uy))},
              5,
              {0, 0, W * bl, H}};
    case kRight:
      return {0,
              0,
              W,
              H,
              {P(W * (1 - br), 0), P(0, H * bt), P(0, H * bb), P(W * (1 - br), H)},
              {P(W * (1 - br - ux), H * 2 * uy), P(W * ux / 2, H * (bt + uy / 2)),
               P(W * ux / 2, H * (bb - uy / 2)), P(W * (1 - br - ux), H * (1 - 2 * uy))},
              0,
              {W * br, 0, W, H}};
    case kFloor:
      return {0,
              0,
              W - 1,
              H - 1,
              {P(W * bl, 0), P(W * br, 0), P(W, H * (1 - bb)), P(0, H * (1 - bb))},
              {P(W * (bl + ux / 2), H * uy / 2), P(W * (br - ux / 2), H * uy / 2),
               P(W * (1 - 2 * ux), H * (1 - bb - uy)), P(W * 2 * ux, H * (1 - bb - uy))},
              0,
              {0, H * bb, W, H}};
    case kCeiling:
    default:
      return {-1,
              0,
              W,
              H,
              {P(0, 0), P(W, 0), P(W * br, H * bt), P(W * bl, H * bt)},
              {P(W * 2 * ux, H * uy), P(W * (1 - 2 * ux), H * uy),
               P(W * (br - ux / 2), H * (bt - uy / 2)), P(W * (bl + ux / 2), H * (bt - uy / 2))},
              0,
              {0, 0, W, H * bt}};
  }
}

}  // namespace

Result<Plan> RoomCollage(const CollageSettings& s, int photoCount, Random&, const LayoutFiles&) {
  Plan plan;
  const int rows = s.rows, cols = s.cols;
  if (rows < 1 || cols < 1) {
    return Fail(ErrorKind::Invalid, MessageText("ERR_ROOM_PHOTO_COUNT").arg(rows).arg(cols));
  }
  const double W = s.W, H = s.H;
  const double f = s.scale / 100.0;
  // For cx = 0.5 and scale = 50: f = 0.5, bl = 0.25 and br = 0.75, so the left wall's location
  // spans x from 0 to W/4.
  const double bl = s.cx - f / 2, br = s.cx + f / 2, bt = s.cy - f / 2, bb = s.cy + f / 2;
  const double ux = s.gapX / 100.0, uy = s.gapY / 100.0;
  // Cell (i, j) covers x from cw·i and y from ch·j, so i steps by cw across and j steps by ch
  // down.
  const int cw = RoundHalfEven(W / rows), ch = RoundHalfEven(H / cols);

  const Decoration settingsDecoration = DecorationFromSettings(s);
  const Decoration cellDecoration = CellContourOf(settingsDecoration, cw, ch);
  // Walls carry only the shadow; contours are drawn round each cell inside the canvas.
  Decoration wallDecoration;
  wallDecoration.shadow = settingsDecoration.shadow;
  wallDecoration.shadowSize = settingsDecoration.shadowSize;
  wallDecoration.shadowColor = settingsDecoration.shadowColor;

  // One progress step per sub-cell on each of the five walls.
  plan.progressMax = rows * 5 * cols;
  int position = 0;
  for (int w = kBack; w <= kCeiling; ++w) {
    PlanItem item;
    item.kind = PlanItem::Kind::Composite;
    Composite& wall = item.composite;
    wall.canvasWidth = s.W;
    wall.canvasHeight = s.H;
    wall.reuseCanvas = true;  // one wall bitmap for all five walls, never cleared in between
    wall.clearFrame = true;
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) {
        SubCell sub;
        // Each wall takes the next rows·cols photos: with rows = 2 and cols = 3 the left wall (w =
        // 1) starts at photo 6.
        sub.cell.photo = w * rows * cols + i * cols + j;
        sub.cell.sizeHint = std::max(cw, ch);
        sub.cell.opaque = true;
        sub.cell.decoration = cellDecoration;
        sub.target = QRect(cw * i, ch * j, cw, ch);
        // The position is counted before the skip test below, so a skipped wall still uses up its
        // steps.
        sub.progress = ++position;
        wall.cells.push_back(sub);
      }
    }

    RectD location;
    if (w == kBack) {
      // The back wall is inset by half a gap on every side; its layer is the canvas copied
      // unwarped.
      location = {W * (bl + ux / 2), H * (bt + uy / 2), W * (br - ux / 2), H * (bb - uy / 2)};
      wall.layerWidth = s.W;
      wall.layerHeight = s.H;
    } else {
      const WallGeometry g = Geometry(Wall(w), W, H, bl, br, bt, bb, ux, uy);
      const RectD bounds = BoundsOf(g.bounds);
      // The left wall's layer gets 5 pixels more on each side before rounding.
      wall.layerWidth = RoundHalfEven(bounds.Width() + g.extra);
      wall.layerHeight = RoundHalfEven(bounds.Height() + g.extra);
      Warp warp;
      warp.srcLeft = g.srcLeft;
      warp.srcTop = g.srcTop;
      warp.srcRight = g.srcRight;
      warp.srcBottom = g.srcBottom;
      warp.to = g.draw;
      wall.warp = warp;
      location = g.location;
    }
    // A back wall reaching past a canvas edge leaves a wall with no room (or gaps wider than the
    // back wall leave it no room itself): such a wall is left out, the others are still built.
    if (location.Width() <= 0 || location.Height() <= 0 || wall.layerWidth <= 0 ||
        wall.layerHeight <= 0)
      continue;
    // Drawn at full opacity and named by no file, since a wall mixes many photos.
    item.layerDecoration = wallDecoration;
    item.location = location.ToFloatRect();
    item.masterAlpha = 255;
    item.cropped = true;
    item.withFileName = false;
    plan.items.push_back(std::move(item));
  }
  return plan;
}

}  // namespace tessello
