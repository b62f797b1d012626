#include "core/crops/crop_window.h"

#include <algorithm>
#include <cmath>

#include "core/crops/face_search.h"
#include "core/imageio/picture_reader.h"

namespace tessello {

QRectF WindowAround(QPointF centre, double photoAspect, double cellAspect) {
  if (!(photoAspect > 0) || !(cellAspect > 0)) return QRectF(0, 0, 1, 1);
  // In fractions, a window of the cell's proportions is w x 1 with w * photoAspect = cellAspect
  // (a narrower cell), or 1 x h with photoAspect / h = cellAspect (a wider one).
  const double w = std::min(1.0, cellAspect / photoAspect);
  const double h = std::min(1.0, photoAspect / cellAspect);
  const double cx = std::isfinite(centre.x()) ? centre.x() : 0.5;
  const double cy = std::isfinite(centre.y()) ? centre.y() : 0.5;
  const double left = std::clamp(cx - w / 2, 0.0, 1.0 - w);
  const double top = std::clamp(cy - h / 2, 0.0, 1.0 - h);
  return QRectF(left, top, w, h);
}

namespace {

// A span [start, end) along the window's free side.
struct Span {
  double start, end, weight;
};

// Where a window of `length` starts along its free side so that it holds the spans [from, to),
// centred on them as nearly as the photo allows.
double StartHolding(double from, double to, double length) {
  return std::clamp((from + to) / 2 - length / 2, 0.0, 1.0 - length);
}

// The neighbouring spans of the largest total weight that fit in `length` together, as
// [from, to); none fit when every single one is longer.
std::optional<std::pair<double, double>> LargestGroup(std::vector<Span> spans, double length) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  std::optional<std::pair<double, double>> best;
  double bestWeight = -1;
  for (size_t i = 0; i < spans.size(); ++i) {
    double end = spans[i].end, weight = 0;
    for (size_t j = i; j < spans.size(); ++j) {
      end = std::max(end, spans[j].end);
      if (end - spans[i].start > length + 1e-9) break;
      weight += spans[j].weight;
      if (weight > bestWeight) {
        bestWeight = weight;
        best = std::make_pair(spans[i].start, end);
      }
    }
  }
  return best;
}

// The faces as spans along the free side, grown by `margin` of their size on each side (hair
// and chin lie outside the detector's box).
std::vector<Span> FaceSpans(const std::vector<QRectF>& faces, bool alongX, double margin) {
  std::vector<Span> spans;
  for (const QRectF& f : faces) {
    const double a = alongX ? f.left() : f.top(), b = alongX ? f.right() : f.bottom();
    const double grow = (b - a) * margin;
    spans.push_back({std::max(0.0, a - grow), std::min(1.0, b + grow), f.width() * f.height()});
  }
  return spans;
}

// Where along the free side the picture's detail (the sum of its gradients) is largest in a
// window of `length`; the middle when no position holds clearly more than the middle does.
double MostDetailedStart(const Bitmap32& picture, bool alongX, double length) {
  const double middle = (1.0 - length) / 2;
  const int w = picture.Width(), h = picture.Height();
  if (w < 3 || h < 3) return middle;
  // The detail profile along the free side, at most 256 steps, from every other pixel.
  const int n = std::min(alongX ? w : h, 256);
  std::vector<double> profile(size_t(n) + 1, 0.0);
  auto luma = [](Color32 c) { return 77 * RedOf(c) + 150 * GreenOf(c) + 29 * BlueOf(c); };
  const int stepX = std::max(1, w / 512), stepY = std::max(1, h / 512);
  for (int y = 1; y + 1 < h; y += stepY) {
    const Color32* up = picture.ScanLine(y - 1);
    const Color32* row = picture.ScanLine(y);
    const Color32* down = picture.ScanLine(y + 1);
    for (int x = 1; x + 1 < w; x += stepX) {
      const double g =
          std::abs(luma(row[x + 1]) - luma(row[x - 1])) + std::abs(luma(down[x]) - luma(up[x]));
      const int at = alongX ? x * n / w : y * n / h;
      profile[size_t(at) + 1] += g;
    }
  }
  for (int i = 1; i <= n; ++i) profile[size_t(i)] += profile[size_t(i) - 1];  // running sums
  const double total = profile[size_t(n)];
  if (!(total > 0)) return middle;
  const int span = std::clamp(int(std::lround(length * n)), 1, n);
  auto detailAt = [&](int start) { return profile[size_t(start + span)] - profile[size_t(start)]; };
  const int middleStart = (n - span) / 2;
  int best = middleStart;
  for (int s = 0; s + span <= n; ++s)
    if (detailAt(s) > detailAt(best)) best = s;
  // A region only a little busier than the middle is noise, not a subject.
  if (detailAt(best) < 1.1 * detailAt(middleStart)) return middle;
  return std::clamp(double(best) / n, 0.0, 1.0 - length);
}

}  // namespace

QRectF ChooseWindow(const std::vector<QRectF>& faces, const Bitmap32& picture, double cellAspect) {
  if (picture.Empty()) return QRectF(0, 0, 1, 1);
  const double photoAspect = double(picture.Width()) / picture.Height();
  QRectF window = CentreWindow(photoAspect, cellAspect);
  const bool alongX = window.width() < 1.0;
  const double length = alongX ? window.width() : window.height();
  if (length >= 1.0) return window;
  auto placed = [&](double start) {
    if (alongX)
      window.moveLeft(start);
    else
      window.moveTop(start);
    return window;
  };
  if (!faces.empty()) {
    const std::vector<Span> exact = FaceSpans(faces, alongX, 0.0);
    const double from = std::min_element(exact.begin(), exact.end(), [](auto& a, auto& b) {
                          return a.start < b.start;
                        })->start;
    const double to = std::max_element(exact.begin(), exact.end(), [](auto& a, auto& b) {
                        return a.end < b.end;
                      })->end;
    if (to - from <= length) {
      // Every face fits; with room to spare, their hair and chins too.
      const std::vector<Span> grown = FaceSpans(faces, alongX, 0.25);
      double gFrom = 1, gTo = 0;
      for (const Span& s : grown) gFrom = std::min(gFrom, s.start), gTo = std::max(gTo, s.end);
      const double start = StartHolding(gTo - gFrom <= length ? gFrom : from,
                                        gTo - gFrom <= length ? gTo : to, length);
      // Growing may push the window past an exact box near the photo's edge; the boxes win.
      return placed(std::clamp(start, to - length, from));
    }
    if (const auto group = LargestGroup(exact, length))
      return placed(StartHolding(group->first, group->second, length));
    // Not even one face fits: the strongest face's middle.
    const Span& first = exact.front();
    return placed(StartHolding(first.start, first.end, length));
  }
  return placed(MostDetailedStart(picture, alongX, length));
}

QRectF ChooseCropWindow(const Bitmap32& picture, double cellAspect) {
  if (picture.Empty()) return QRectF(0, 0, 1, 1);
  const double photoAspect = double(picture.Width()) / picture.Height();
  const QRectF centre = CentreWindow(photoAspect, cellAspect);
  if (std::min(centre.width(), centre.height()) >= 1.0 - kNegligibleTrim) return centre;
  return ChooseWindow(FindFaces(picture), picture, cellAspect);
}

int CropSearchSizeHint() { return kFaceSearchShortSide; }

Result<QRectF> ChooseCropWindow(const QString& file, double cellAspect) {
  DecodeOptions options;
  options.sizeHint = CropSearchSizeHint();
  Result<Picture> picture = LoadPicture(file, options);
  if (!picture.ok()) return picture.status();
  return ChooseCropWindow(picture->bitmap, cellAspect);
}

}  // namespace tessello
