/*
 * Works out print geometry: the dpi a collage prints at, the page orientation from the canvas
 * shape, and the rectangle in points where the picture sits on the printable area. PlacePicture
 * first takes FitCentred's fitted size, then rescales it by the placement's scale mode, and
 * finally positions it by the alignment flags.
 */
#include "core/output/print_layout.h"

#include <algorithm>

#include "core/settings/collage_settings.h"

namespace tessello {

int PrintDpi(const CollageSettings& settings) {
  return settings.dpi > 0 ? settings.dpi : kDefaultPrintDpi;
}

QPageLayout::Orientation PrintOrientation(int canvasWidth, int canvasHeight) {
  return canvasHeight < canvasWidth ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QRectF FitCentred(const QSizeF& picture, const QRectF& area) {
  if (picture.isEmpty() || area.isEmpty()) return QRectF();
  // The smaller ratio keeps the whole picture inside the area: 2000×1000 into 500×500 gives
  // min(0.25, 0.5) = 0.25, so the result is 500×125 with its top at 187.5.
  const double scale = std::min(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF size = picture * scale;
  return QRectF(area.left() + (area.width() - size.width()) / 2,
                area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

QRectF PlacePicture(const QSizeF& areaPoints, const QSize& picture,
                    const PrintPlacement& placement) {
  const QRectF area(QPointF(0, 0), areaPoints);
  const QRectF fitted = FitCentred(QSizeF(picture), area);
  if (fitted.isEmpty()) return QRectF();
  QSizeF size = fitted.size();
  switch (placement.scale) {
    case PrintPlacement::Scale::FitPage:
      break;
    case PrintPlacement::Scale::PrintSize:
      // Pixels over dpi give inches, and each inch is 72 points: 3000 px at 300 dpi is 10 in, or
      // 720 pt. The max keeps a zero or negative dpi from dividing by zero.
      size = QSizeF(picture) * (72.0 / std::max(1, placement.dpi));
      break;
    case PrintPlacement::Scale::Percent:
      size *= std::max(1, placement.percent) / 100.0;
      break;
  }
  const Qt::Alignment a = placement.align;
  double x = (area.width() - size.width()) / 2;
  if (a & Qt::AlignLeft) x = 0;
  if (a & Qt::AlignRight) x = area.width() - size.width();
  double y = (area.height() - size.height()) / 2;
  if (a & Qt::AlignTop) y = 0;
  if (a & Qt::AlignBottom) y = area.height() - size.height();
  return QRectF(QPointF(x, y), size);
}

}  // namespace tessello
