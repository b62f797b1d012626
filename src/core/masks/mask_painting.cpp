/*
 * Implements the mask editor's tools directly on the 32-bit pixels of a Bitmap32. Line and fill
 * paint the drawing colour forced opaque and track the box of the pixels they actually altered,
 * while clearing and inversion report the whole canvas. Fill borders compare only red, green and
 * blue, so a pixel's alpha never decides whether it stops a fill.
 */
#include "core/masks/mask_painting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessello {

namespace {

constexpr Color32 Opaque(Color32 c) { return c | 0xFF000000u; }
constexpr bool SameRgb(Color32 a, Color32 b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

QRect Bounds(const Bitmap32& b) { return QRect(0, 0, b.Width(), b.Height()); }

}  // namespace

QRect DrawMaskLine(Bitmap32& canvas, QPoint from, QPoint to, int width, Color32 colour) {
  if (canvas.Empty()) return QRect();
  // Half a pixel at least: thinner would miss pixels the segment crosses.
  const double r = std::max(0.5, width / 2.0);
  // Width 3 gives r = 1.5, r2 = 2.25 and a reach of 2, so the box covers every pixel the disc
  // around either end can touch.
  const int reach = int(std::ceil(r));
  const QRect box =
      QRect(QPoint(std::min(from.x(), to.x()) - reach, std::min(from.y(), to.y()) - reach),
            QPoint(std::max(from.x(), to.x()) + reach, std::max(from.y(), to.y()) + reach))
          .intersected(Bounds(canvas));
  if (box.isEmpty()) return QRect();
  const double ax = from.x(), ay = from.y();
  const double dx = to.x() - ax, dy = to.y() - ay;
  const double length2 = dx * dx + dy * dy;
  const double r2 = r * r;
  const Color32 c = Opaque(colour);
  int minX = box.right() + 1, maxX = -1, minY = box.bottom() + 1, maxY = -1;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    Color32* row = canvas.ScanLine(y);
    for (int x = box.left(); x <= box.right(); ++x) {
      // Distance from the pixel to the nearest point of the segment.
      double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
      if (ex * ex + ey * ey > r2) continue;
      // Only pixels whose full value, alpha included, differs count as changed, so redrawing over
      // an earlier stroke returns an empty rectangle.
      if (row[x] != c) {
        row[x] = c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

QRect FloodFillToBorder(Bitmap32& canvas, QPoint start, Color32 colour) {
  if (!Bounds(canvas).contains(start)) return QRect();
  const Color32 c = Opaque(colour);
  if (SameRgb(canvas.Pixel(start.x(), start.y()), c)) return QRect();
  const int w = canvas.Width(), h = canvas.Height();
  int minX = start.x(), maxX = start.x(), minY = start.y(), maxY = start.y();
  // Scanline fill: each seed fills its whole run, then seeds the runs above and below it.
  std::vector<QPoint> seeds{start};
  while (!seeds.empty()) {
    const QPoint s = seeds.back();
    seeds.pop_back();
    Color32* row = canvas.ScanLine(s.y());
    // A seed may lie in a run another seed has filled since it was pushed; skipping it keeps each
    // run filled once.
    if (SameRgb(row[s.x()], c)) continue;
    int left = s.x(), right = s.x();
    while (left > 0 && !SameRgb(row[left - 1], c)) --left;
    while (right < w - 1 && !SameRgb(row[right + 1], c)) ++right;
    std::fill(row + left, row + right + 1, c);
    minX = std::min(minX, left);
    maxX = std::max(maxX, right);
    minY = std::min(minY, s.y());
    maxY = std::max(maxY, s.y());
    for (const int ny : {s.y() - 1, s.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      const Color32* next = canvas.ScanLine(ny);
      bool inRun = false;
      // One seed per run of open pixels directly above or below [left, right] is enough, since
      // that seed's own scan reaches the rest of its run; diagonal neighbours are never seeded.
      for (int x = left; x <= right; ++x) {
        const bool open = !SameRgb(next[x], c);
        if (open && !inRun) seeds.push_back(QPoint(x, ny));
        inRun = open;
      }
    }
  }
  return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

QRect FillMask(Bitmap32& canvas, Color32 colour) {
  canvas.Fill(colour);
  return Bounds(canvas);
}

QRect InvertMask(Bitmap32& canvas) {
  Color32* p = canvas.Bits();
  const size_t n = size_t(canvas.Width()) * size_t(canvas.Height());
  // Walks Width × Height pixels as one block; an opaque black pixel becomes white with alpha 0.
  for (size_t i = 0; i < n; ++i) p[i] = ~p[i];
  return Bounds(canvas);
}

}  // namespace tessello
