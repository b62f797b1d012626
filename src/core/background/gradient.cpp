/*
 * Builds the gradient backgrounds from a 256-colour ramp and a table of 23 pattern sizes and
 * names. Each pattern pixel holds a ramp index from GradientPatternEntry, a distance or linear sum
 * in pixels that peaks at 255. MakeGradientPattern looks that index up in the ramp to paint the
 * bitmap. An index outside the table gets a 0 × 0 size, so its pattern bitmap is empty and its
 * name is an empty string.
 */
#include "core/background/gradient.h"

#include <algorithm>
#include <cmath>

namespace tessello {

namespace {

struct PatternInfo {
  int width;
  int height;
  const char* name;
};

// Indexed by pattern number; the names are UTF-8 text shown in this order on the background page.
constexpr PatternInfo kPatterns[kGradientPatternCount] = {
    {362, 362, "Радиальный центральный"},
    {362, 181, "Радиальный верхний"},
    {362, 181, "Радиальный нижний"},
    {181, 362, "Радиальный левый"},
    {181, 362, "Радиальный правый"},
    {181, 181, "Радиальный угловой 1"},
    {181, 181, "Радиальный угловой 2"},
    {181, 181, "Радиальный угловой 3"},
    {181, 181, "Радиальный угловой 4"},
    {256, 1, "Горизонтальный"},
    {1, 256, "Вертикальный"},
    {1, 512, "Отражённый горизонтальный"},
    {512, 1, "Отражённый вертикальный"},
    {128, 129, "Диагональный линейный 1"},
    {128, 129, "Диагональный линейный 2"},
    {256, 256, "Диагональный отражённый 1"},
    {256, 256, "Диагональный отражённый 2"},
    {129, 256, "Стрела направо"},
    {129, 256, "Стрела налево"},
    {256, 129, "Стрела вверх"},
    {256, 129, "Стрела вниз"},
    {256, 256, "В форме алмаза"},
    {256, 256, "В форме бабочки"},
};

// Distance from the middle of a 362-pixel side: 180 − v up to 180, v − 181 beyond.
int Fold(int v) { return v <= 180 ? 180 - v : v - 181; }

// A sum of two integer squares never has a root ending in exactly .5, so plain rounding is exact.
int Radius(int a, int b) { return int(std::lround(std::sqrt(double(a) * a + double(b) * b))); }

// Truncating division: from 200 to 100 at t = 1 gives 200 + (−100) / 255 = 200, and at t = 255 it
// gives exactly `to`.
int Channel(int from, int to, int t) { return from + t * (to - from) / 255; }

}  // namespace

GradientRamp MakeGradientRamp(Color32 startArgb, Color32 endArgb) {
  GradientRamp ramp;
  for (int t = 0; t < 256; ++t) {
    // Alpha is always 255, whatever the alpha of the two input colours.
    ramp[t] = Argb(255, uint8_t(Channel(RedOf(startArgb), RedOf(endArgb), t)),
                   uint8_t(Channel(GreenOf(startArgb), GreenOf(endArgb), t)),
                   uint8_t(Channel(BlueOf(startArgb), BlueOf(endArgb), t)));
  }
  return ramp;
}

void GradientPatternSize(int index, int& width, int& height) {
  // Negative indices and indices from kGradientPatternCount up both give 0 × 0, which
  // GradientPatternEntry and MakeGradientPattern rely on.
  if (index < 0 || index >= kGradientPatternCount) {
    width = height = 0;
    return;
  }
  width = kPatterns[index].width;
  height = kPatterns[index].height;
}

QString GradientPatternName(int index) {
  if (index < 0 || index >= kGradientPatternCount) return QString();
  return QString::fromUtf8(kPatterns[index].name);
}

// The radial cases reach 255 at the far corner: Radius(180, 180) = round(254.56) = 255. The linear
// cases are laid out so their sums also span 0 … 255, e.g. case 13 at (127, 128).
int GradientPatternEntry(int index, int x, int y) {
  int w, h;
  GradientPatternSize(index, w, h);
  // With an invalid index w = h = 0, so every position returns −1 here.
  if (x < 0 || y < 0 || x >= w || y >= h) return -1;
  switch (index) {
    case 0:
      return Radius(Fold(x), Fold(y));
    case 1:
      return Radius(Fold(x), y);
    case 2:
      return Radius(Fold(x), 180 - y);
    case 3:
      return Radius(x, Fold(y));
    case 4:
      return Radius(180 - x, Fold(y));
    case 5:
      return Radius(x, y);
    case 6:
      return Radius(180 - x, y);
    case 7:
      return Radius(x, 180 - y);
    case 8:
      return Radius(180 - x, 180 - y);
    case 9:
      return x;
    case 10:
      return y;
    case 11:
      return y < 256 ? 255 - y : y - 256;
    case 12:
      return x < 256 ? 255 - x : x - 256;
    case 13:
      return x + y;
    case 14:
      return y - x + 127;
    case 15:
      return x + y <= 254 ? 255 - x - y : x + y - 255;
    case 16:
      return std::abs(x - y);
    case 17:
      return y < 128 ? 255 - x - y : y - x;
    case 18:
      return y < 128 ? x - y + 127 : x + y - 128;
    case 19:
      return x < 128 ? 255 - x - y : x - y;
    case 20:
      return x < 128 ? y - x + 127 : x + y - 128;
    case 21:
      if (y < 128) return x < 128 ? 255 - x - y : x - y;
      return x < 128 ? y - x : x + y - 255;
    case 22:
      if (y < 128) return x < 128 ? x - y + 128 : 383 - x - y;
      return x < 128 ? x + y - 128 : y - x + 128;
  }
  return -1;
}

Bitmap32 MakeGradientPattern(int index, const GradientRamp& ramp) {
  int w, h;
  GradientPatternSize(index, w, h);
  // A 0 × 0 size for an invalid index yields the empty bitmap DrawFon checks for.
  Bitmap32 pattern(w, h);
  for (int y = 0; y < h; ++y) {
    Color32* row = pattern.ScanLine(y);
    for (int x = 0; x < w; ++x)
      row[x] = ramp[std::clamp(GradientPatternEntry(index, x, y), 0, 255)];
  }
  return pattern;
}

}  // namespace tessello
