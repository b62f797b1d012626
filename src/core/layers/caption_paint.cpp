#include "core/layers/caption_paint.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QRgb>
#include <algorithm>
#include <limits>

#include "core/raster/parallel.h"

namespace tessello {

namespace {

// Narrow enough that a strip meets a glyph or two of a large caption, wide enough that a glyph
// is not walked again in many strips (measured: 96 to 160 pixels are best).
constexpr int kStripWidth = 128;

// A closed contour of a path, curves kept as they are so it rasterises exactly as in the whole
// path, and the columns its paint can reach.
struct Contour {
  QPainterPath path;
  double left = 0, right = 0;
};

// The contours of a path, each widened by `reach` (half the pen, plus the antialiased pixel).
std::vector<Contour> SplitContours(const QPainterPath& path, double reach) {
  std::vector<Contour> out;
  Contour current;
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  auto take = [&](double x) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  };
  auto flush = [&] {
    if (!current.path.isEmpty()) {
      current.left = lo - reach;
      current.right = hi + reach;
      out.push_back(std::move(current));
    }
    current = Contour();
    lo = std::numeric_limits<double>::max();
    hi = std::numeric_limits<double>::lowest();
  };
  const int n = path.elementCount();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        flush();
        current.path.moveTo(e);
        take(e.x);
        break;
      case QPainterPath::LineToElement:
        current.path.lineTo(e);
        take(e.x);
        break;
      case QPainterPath::CurveToElement:
        if (i + 2 < n) {
          const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
          current.path.cubicTo(e, c2, end);
          take(e.x);
          take(c2.x);
          take(end.x);
          i += 2;
        }
        break;
      case QPainterPath::CurveToDataElement:
        break;  // only ever follows a curve, which takes it
    }
  }
  flush();
  return out;
}

// Premultiplied to straight alpha, as Qt converts a whole picture.
void Unpremultiply(Bitmap32& target, int x0, int x1) {
  for (int y = 0; y < target.Height(); ++y) {
    Color32* row = target.ScanLine(y);
    for (int x = x0; x < x1; ++x) {
      const Color32 c = row[x];
      const uint8_t a = AlphaOf(c);
      if (a != 0 && a != 255) row[x] = qUnpremultiply(c);
    }
  }
}

void PaintStrip(const std::vector<CaptionPaintStep>& steps,
                const std::vector<std::vector<Contour>>& contours, Bitmap32& target, int x0,
                int x1) {
  // The strip is its own picture, so the rasteriser makes no cells for pixels outside it; the
  // shift by whole pixels moves every coordinate exactly.
  QImage strip(reinterpret_cast<uchar*>(target.ScanLine(0) + x0), x1 - x0, target.Height(),
               qsizetype(target.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(-x0, 0);
  for (size_t s = 0; s < steps.size(); ++s) {
    QPainterPath part;
    part.setFillRule(Qt::WindingFill);
    for (const Contour& c : contours[s])
      if (c.right >= x0 && c.left <= x1) part.addPath(c.path);
    if (part.isEmpty()) continue;
    const CaptionPaintStep& step = steps[s];
    if (step.penWidth > 1)
      painter.fillPath(part, step.brush);  // the contours of the pen's outline
    else if (step.penWidth > 0)
      painter.strokePath(
          part, QPen(step.brush, step.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
      painter.fillPath(part, step.brush);
  }
  painter.end();
  Unpremultiply(target, x0, x1);
}

}  // namespace

void PaintCaptionSteps(const std::vector<CaptionPaintStep>& steps, Bitmap32& target) {
  if (target.Empty() || steps.empty()) return;
  std::vector<std::vector<Contour>> contours;
  contours.reserve(steps.size());
  for (const CaptionPaintStep& step : steps) {
    if (step.penWidth > 1) {
      // A pen wider than a pixel is painted by filling its outline, which Qt's engine makes the
      // same way; made once here instead of again in every strip.
      QPainterPathStroker pen;
      pen.setWidth(step.penWidth);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      contours.push_back(SplitContours(pen.createStroke(step.path), 1));
    } else {
      // A thinner pen is drawn as antialiased lines, not as an outline.
      contours.push_back(SplitContours(step.path, step.penWidth / 2 + 1));
    }
  }
  const int w = target.Width();
  const int strips = (w + kStripWidth - 1) / kStripWidth;
  const double work = double(w) * target.Height() * double(steps.size());
  ForEachBand(strips, work, [&](int from, int to) {
    for (int s = from; s < to; ++s)
      PaintStrip(steps, contours, target, s * kStripWidth, std::min(w, (s + 1) * kStripWidth));
  });
}

}  // namespace tessello
