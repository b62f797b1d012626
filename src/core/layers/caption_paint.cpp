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
void Unpremultiply(Bitmap32& target, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    Color32* row = target.ScanLine(y);
    for (int x = 0; x < target.Width(); ++x) {
      const Color32 c = row[x];
      const uint8_t a = AlphaOf(c);
      if (a != 0 && a != 255) row[x] = qUnpremultiply(c);
    }
  }
}

// A pen of a pixel or less is drawn as antialiased lines, each stepped from its start, so a line
// cut at a strip's edge would shift its pixels. Such a pen is drawn over the whole picture at
// once; it is cheap, unlike filling a wide pen's outline.
bool IsHairline(const CaptionPaintStep& step) { return step.penWidth > 0 && step.penWidth <= 1; }

// Columns x0..x1 of the bitmap as a premultiplied picture of their own.
QImage PremultipliedView(Bitmap32& target, int x0, int x1) {
  return QImage(reinterpret_cast<uchar*>(target.ScanLine(0) + x0), x1 - x0, target.Height(),
                qsizetype(target.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
}

void PaintHairline(const CaptionPaintStep& step, Bitmap32& target) {
  QImage whole = PremultipliedView(target, 0, target.Width());
  QPainter painter(&whole);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.strokePath(step.path,
                     QPen(step.brush, step.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Fills the areas of steps first..last-1 in the columns x0..x1. The strip is its own picture, so
// the rasteriser makes no cells for pixels outside it; the shift by whole pixels moves every
// coordinate exactly.
void PaintStrip(const std::vector<CaptionPaintStep>& steps,
                const std::vector<std::vector<Contour>>& contours, size_t first, size_t last,
                Bitmap32& target, int x0, int x1) {
  QImage strip = PremultipliedView(target, x0, x1);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(-x0, 0);
  for (size_t s = first; s < last; ++s) {
    QPainterPath part;
    part.setFillRule(Qt::WindingFill);
    for (const Contour& c : contours[s])
      if (c.right >= x0 && c.left <= x1) part.addPath(c.path);
    if (!part.isEmpty()) painter.fillPath(part, steps[s].brush);
  }
}

void PaintAreas(const std::vector<CaptionPaintStep>& steps,
                const std::vector<std::vector<Contour>>& contours, size_t first, size_t last,
                Bitmap32& target) {
  const int w = target.Width();
  const int strips = (w + kStripWidth - 1) / kStripWidth;
  const double work = double(w) * target.Height() * double(last - first);
  ForEachBand(strips, work, [&](int from, int to) {
    for (int s = from; s < to; ++s)
      PaintStrip(steps, contours, first, last, target, s * kStripWidth,
                 std::min(w, (s + 1) * kStripWidth));
  });
}

// The contours whose areas paint a step: the path's own for a fill, the outline of a wide pen
// (made once here, as Qt's engine makes it when stroking, instead of again in every strip), none
// for a hairline.
std::vector<Contour> AreaContours(const CaptionPaintStep& step) {
  if (IsHairline(step)) return {};
  if (step.penWidth <= 0) return SplitContours(step.path, 1);
  QPainterPathStroker pen;
  pen.setWidth(step.penWidth);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return SplitContours(pen.createStroke(step.path), 1);
}

}  // namespace

void PaintCaptionSteps(const std::vector<CaptionPaintStep>& steps, Bitmap32& target) {
  if (target.Empty() || steps.empty()) return;
  std::vector<std::vector<Contour>> contours;
  contours.reserve(steps.size());
  for (const CaptionPaintStep& step : steps) contours.push_back(AreaContours(step));
  for (size_t first = 0; first < steps.size();) {
    if (IsHairline(steps[first])) {
      PaintHairline(steps[first++], target);
      continue;
    }
    size_t last = first;
    while (last < steps.size() && !IsHairline(steps[last])) ++last;
    PaintAreas(steps, contours, first, last, target);
    first = last;
  }
  ForEachBand(target.Height(), double(target.Width()) * target.Height(),
              [&](int y0, int y1) { Unpremultiply(target, y0, y1); });
}

}  // namespace tessello
