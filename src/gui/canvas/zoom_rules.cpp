/*
 * Pure functions that turn the zoom factor into what the bar shows and back.
 */
#include "gui/canvas/zoom_rules.h"

#include <algorithm>

#include "core/support/rounding.h"

namespace tessello::zoom {

int Percent(float z) { return RoundHalfEven(float(z * 100.0f)); }

float StepIn(float z, float factor) {
  if (!(z < kMax)) return z;
  float n = std::min(z / factor, kMax);
  // From 0.01 with factor 0.85, 0.01/0.85 ≈ 0.0118 still shows 1 %, so the step goes to 0.02
  // instead.
  if (Percent(n) <= Percent(z)) n = std::min(float(Percent(z) + 1) / 100.0f, kMax);
  return n;
}

float StepOut(float z, float factor) {
  if (!(z > 0)) return z;
  float n = std::max(z * factor, kMin);
  // From 0.02 with factor 0.95, 0.019 still shows 2 %, so the step goes to 0.01; at 1 % the result
  // is held at kMin.
  if (Percent(n) >= Percent(z) && Percent(z) > 1) n = float(Percent(z) - 1) / 100.0f;
  return std::max(n, kMin);
}

int SliderPosition(float z) {
  const float p = z * 100.0f;
  // Above 100 %, the slider's positive half covers 100–500 %: 250 % gives 150/400·20 = 7.5, which
  // rounds to 8. Below 100 %, 50 % gives −10.
  if (p > 100.0f) return RoundHalfEven(double((p - 100.0f) / 400.0f * kSliderMax));
  return RoundHalfEven(double(p / 100.0f * kSliderMax - kSliderMax));
}

int SliderPercent(int s) {
  const int m = kSliderMax;
  double pct = s > 0 ? 400.0 / m * s + 100.0 : 100.0 / m * (s + m);
  if (pct <= 0) pct = 1;
  return RoundHalfEven(pct);
}

std::optional<int> ParseBoxText(const QString& text) {
  QString t = text;
  t.remove('%');
  t.remove(' ');
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const int v = t.toInt(&ok);
  return ok ? v : -1;
}

std::optional<float> FitZoom(int vw, int vh, int cw, int ch) {
  if (cw <= 0 || ch <= 0) return std::nullopt;
  const float a = float(vw) / float(cw);
  const float b = float(vh) / float(ch);
  return 0.95f * (a >= b ? b : a);
}

}  // namespace tessello::zoom
