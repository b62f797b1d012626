/*
 * Maps the wizard's unit and resolution lists to values, turns typed page sizes into canvas
 * pixels, and fits the format preview in its frame.
 */
#include "core/project/presets.h"

#include <cmath>
#include <limits>

#include "core/support/rounding.h"

namespace tessello {

int PageUnitIndexOf(const QString& u) {
  if (u == QLatin1String("px")) return int(PageUnit::Pixels);
  if (u == QLatin1String("mm")) return int(PageUnit::Millimetres);
  if (u == QLatin1String("sm")) return int(PageUnit::Centimetres);
  if (u == QLatin1String("inch")) return int(PageUnit::Inches);
  return -1;
}

int DpiOfResolutionIndex(int index) {
  static const int dpis[] = {72, 96, 200, 300, 600};
  // An index out of range gives 600, the same last entry that ResolutionIndexOfDpi picks for an
  // unlisted dpi.
  return index >= 0 && index < 5 ? dpis[index] : 600;
}

int ResolutionIndexOfDpi(int dpi) {
  switch (dpi) {
    case 72:
      return 0;
    case 96:
      return 1;
    case 200:
      return 2;
    case 300:
      return 3;
    default:
      return 4;
  }
}

int PageSizeToPixels(double f, PageUnit unit, int dpi) {
  double px = f;
  switch (unit) {
    case PageUnit::Millimetres:
      // Example: 210 mm at 300 dpi is 210 × 300 / 25.4 = 2480.3, truncated to 2480.
      px = f * dpi / 25.4;
      break;
    case PageUnit::Centimetres:
      px = f * dpi / 2.54;
      break;
    case PageUnit::Pixels:
      px = f;
      break;
    case PageUnit::Inches:
      px = f * dpi;
      break;
  }
  // NaN or infinity gives 0. Large values are clamped before the cast, because converting a double
  // outside int's range to int is undefined.
  if (!std::isfinite(px)) return 0;
  px = std::trunc(px);
  if (px >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (px <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(px);
}

PixelSize WizardCanvasSize(double fw, double fh, PageUnit unit, int dpi) {
  PixelSize s{PageSizeToPixels(fw, unit, dpi), PageSizeToPixels(fh, unit, dpi)};
  // Proportions are not kept: 8000 × 100 becomes 7800 × 5200.
  if (s.w > kMaxWizardWidth || s.h > kMaxWizardHeight) s = {kMaxWizardWidth, kMaxWizardHeight};
  return s;
}

QRect FormatPreviewRect(int frameW, int frameH, int W, int H) {
  if (W <= 0 || H <= 0 || frameW <= 0 || frameH <= 0) return {};
  const double aspect = double(H) / W;
  int w, h;
  // The frame is relatively taller than the page, so width limits. Example: a 200 × 200 frame and
  // a 1600 × 1200 page give an aspect of 0.75, w 180, h 135, placed at (10, 32).
  if (double(frameH) / frameW > aspect) {
    w = RoundHalfEven(0.9 * frameW);
    h = RoundHalfEven(0.9 * frameW * aspect);
  } else {
    h = RoundHalfEven(0.9 * frameH);
    w = RoundHalfEven(0.9 * frameH / aspect);
  }
  return QRect((frameW - w) / 2, (frameH - h) / 2, w, h);
}

}  // namespace tessello
