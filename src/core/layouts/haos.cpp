/*
 * Scatters photos over a grid of about 1/picW columns by 1/picH rows. Each cell centre is jittered
 * by the position spread and tilted around that point by averageAngle plus a random amount.
 * Jittered centres outside the mask become Skip items that still report progress. Photos come from
 * one shuffled order drawn before the grid is walked.
 */
#include <algorithm>
#include <cmath>

#include "core/layouts/layout_helpers.h"
#include "core/layouts/styles.h"
#include "core/locale/messages.h"
#include "core/masks/collage_mask.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"
#include "core/support/message_flags.h"
#include "core/support/rounding.h"

namespace tessello {

Result<Plan> HaosCollage(const CollageSettings& s, int photoCount, Random& random,
                         const LayoutFiles& files) {
  Plan plan;
  const int n = std::max(photoCount, 1);
  const double W = s.W, H = s.H;
  const double pw = s.picW * W, ph = s.picH * H;
  // A photo size of zero or next to it comes only from a damaged file: the grid it gives would
  // not fit in memory.
  const double columns = std::max(double(RoundHalfEven64(1.0 / s.picW)), 0.0);
  // picW 0.2 gives 5 columns; a negative size clamps to 0, giving no cells.
  const double rowsD = std::max(double(RoundHalfEven64(1.0 / s.picH)), 0.0);
  // Checked in double before the counts become int, so a huge grid fails instead of overflowing.
  if (columns * rowsD > 1e7) {
    return Fail(ErrorKind::Invalid, MessageText("ERR_CHAOS_PHOTO_SIZE"));
  }
  const int nC = int(columns), nR = int(rowsD);

  random.Randomize();
  // The order has one entry more than there are cells; cell (q, j) reads entry q·nR + j.
  const std::vector<int> order = ShuffledPhotoOrder(nC * nR + 1, n, random);

  const CollageMask& mask = files.mask;

  const int cellW = RoundHalfEven(pw), cellH = RoundHalfEven(ph);
  const Decoration decoration = DecorationFromSettings(s);
  const int scatterX = RoundHalfEven(W * s.positionSpread),
            scatterY = RoundHalfEven(s.positionSpread * H);
  const int spread = RoundHalfEven(s.angleSpread);
  plan.progressMax = nC * nR;
  for (int q = 0; q < nC; ++q) {
    for (int j = 0; j < nR; ++j) {
      // Column q centres at (q + 0.5)·pw: pw 200 and q 2 give 500 before the random offset less
      // half the spread.
      const double x = random.Next(scatterX) - s.positionSpread / 2 * W + (q + 0.5) * pw;
      const double y = random.Next(scatterY) - s.positionSpread / 2 * H + (j + 0.5) * ph;
      // The mask sees the jittered centre, not the cell centre, so a cell near the mask's edge can
      // fall either way.
      if (!mask.IsInMask(x, y, s.W, s.H)) {
        PlanItem skip;
        skip.kind = PlanItem::Kind::Skip;
        skip.progress = q * nR + j;
        plan.items.push_back(skip);
        continue;
      }
      // The tilt is taken only for cells inside the mask, so skipped cells draw no tilt.
      const double tilt = random.Next(spread) + s.averageAngle;
      PlanItem item;
      item.progress = q * nR + j;
      item.cell.photo = order[q * nR + j];
      item.cell.sizeHint = std::max(cellW, cellH);
      item.cell.width = cellW;
      item.cell.height = cellH;
      item.cell.opaque = true;
      item.cell.decoration = decoration;
      Rotation rot;
      rot.degrees = tilt;
      rot.centerX = x;
      rot.centerY = y;
      item.rotation = rot;
      plan.items.push_back(item);
    }
  }
  return plan;
}

}  // namespace tessello
