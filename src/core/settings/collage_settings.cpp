#include "core/settings/collage_settings.h"

#include <algorithm>
#include <numbers>

#include "core/settings/settings_schema.h"
#include "core/support/rounding.h"

namespace tessello {

CollageSettings ReadDefaultCollageset() {
  CollageSettings s;
  for (const SettingField& f : SettingFields()) f.SetDefault(s);
  return s;
}

namespace controls {

namespace {
constexpr double kPi = std::numbers::pi;

// A count of photos across sets the photo height of its own style, and a count down the photo
// width, while the canvas has that side. A count of zero leaves the fraction alone.
void SetRowsFraction(CollageSettings& s, int style) {
  if (s.H > 0 && s.INDEX == style && s.rows > 0) s.picH = static_cast<float>(1.0 / s.rows);
}
void SetColsFraction(CollageSettings& s, int style) {
  if (s.W > 0 && s.INDEX == style && s.cols > 0) s.picW = static_cast<float>(1.0 / s.cols);
}
std::int16_t ToCount(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

int ClampToRange(int value, ControlRange r) { return std::clamp(value, r.min, r.max); }

void ElTBinvdeepChange(CollageSettings& s, int p) { s.sc = RoundHalfEven(p * 50.0 / 255.0 + 50.0); }
void ElUDugChange(CollageSettings& s, int v) { s.ugmax = v * kPi / 180.0; }
void ELTBradChange(CollageSettings& s, int p) { s.picsc = p / 100.0; }
void ELTBcxChange(CollageSettings& s, int p) { s.cx = p / 100.0; }
void ElTBcyChange(CollageSettings& s, int p) { s.cy = p / 100.0; }

void WUDrowChange(CollageSettings& s, int v) {
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Way);
}
void WUDColChange(CollageSettings& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Way);
}
void WTBheigtChange(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  s.y2 = RoundHalfEven(p * 50.0 / max + 50.0);
  s.y1 = RoundHalfEven(50.0 - p * 50.0 / max);
}
void WTBlengthChange(CollageSettings& s, int p, int max, int q, int qmax) {
  if (max <= 0) return;
  s.w1 = RoundHalfEven(p * 100.0 / max);
  s.w2 = 100;
  if (qmax > 0) s.x1 = RoundHalfEven(q * (100.0 - s.w1) / qmax);
}
void WTBx1Change(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  s.x1 = RoundHalfEven(p * (100.0 - s.w1) / max);
  s.x2 = 0;
}

void RoomTBscChange(CollageSettings& s, int p) { s.sc = p; }
void RoomTBcxChange(CollageSettings& s, int p) { s.cx = p / 100.0; }
void RoomTBcyChange(CollageSettings& s, int p) { s.cy = p / 100.0; }
void RoomRowsEditChange(CollageSettings& s, int v) {
  s.rows = ToCount(v);
  SetRowsFraction(s, collage_type::Room);
}
void RoomColsEditChange(CollageSettings& s, int v) {
  s.cols = ToCount(v);
  SetColsFraction(s, collage_type::Room);
}
void RoomOfsYChange(CollageSettings& s, int v) { s.ofsy = v; }
void RoomOfsXChange(CollageSettings& s, int v) { s.ofsx = v; }

void SunUDrayChange(CollageSettings& s, int v) { s.raycnt = ToCount(v); }
void SunUDringChange(CollageSettings& s, int v) { s.ringcnt = ToCount(v); }
void SunTBugChange(CollageSettings& s, int p) { s.ug = p; }
void SunCBCenterClick(CollageSettings& s, bool checked) { s.doubled = checked; }
void SunCBrotClick(CollageSettings& s, bool checked) { s.isrot = checked; }

void SpiralRGClick(CollageSettings& s, int itemIndex) { s.doubled = itemIndex == 1; }
void SpiralTBrotChange(CollageSettings& s, int p) { s.ug = p / 180.0 * kPi; }
void SpiralTBdrChange(CollageSettings& s, int p) { s.drad = p / 1000.0; }
void SpiralCBisrotClick(CollageSettings& s, bool checked) { s.isrot = checked; }
void SpiralOptimalBoxClick(CollageSettings& s, bool checked) { s.OptimalPhotoForSpiral = checked; }

void HaosUDugChange(CollageSettings& s, int v) { s.avug = v; }
void HaosTBdugChange(CollageSettings& s, int p) { s.dug = p; }
void HaosTBdposChange(CollageSettings& s, int p) { s.dpos = p / 100.0; }

void IndexUDrowChange(CollageSettings& s, int v) {
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Index);
}
void IndexUDcolChange(CollageSettings& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Index);
}
void IndexUDofsyChange(CollageSettings& s, int v) { s.ofsy = v; }
void IndexUDofsxChange(CollageSettings& s, int v) { s.ofsx = v; }
void IndexCBpropClick(CollageSettings& s, bool checked) { s.doubled = checked; }
void IndexCentralPhotoBoxClick(CollageSettings& s, bool checked) { s.CenterPhoto = checked; }

void LeafTBscChange(CollageSettings& s, int p) { s.sc = p; }
void LeafTBPartChange(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  s.part = RoundHalfEven(p * 4.0 / max + 1.0);
}
void LeafTBugChange(CollageSettings& s, int p) { s.ug = p * kPi / 180.0; }
void SimTBsizeChange(CollageSettings& s, int p) { s.sc = p; }

void ConturCheckBoxClick(CollageSettings& s, bool checked) { s.ConturEnabled = checked; }
void ConturSizeBarChange(CollageSettings& s, int p) {
  s.ConturEnabled = true;
  s.ConturW = p;
}
void ConturColorChosen(CollageSettings& s, WinColor c) {
  s.ConturEnabled = true;
  s.ConturColor = c;
}
void ShadowCheckBoxClick(CollageSettings& s, bool checked) { s.ShadowEnabled = checked; }
void ShadowSizeBarChange(CollageSettings& s, int p) {
  s.ShadowEnabled = true;
  s.ShadowW = p;
}
void ShadowColorChosen(CollageSettings& s, WinColor c) {
  s.ShadowEnabled = true;
  s.ShadowColor = c;
}

PicEditValues PicSizeBarChange(CollageSettings& s, int p) {
  PicEditValues e;
  e.width = RoundHalfEven(s.W * (p / 100.0));
  e.height = RoundHalfEven(s.H * (p / 100.0));
  s.picW = static_cast<float>(p / 100.0);
  s.picH = static_cast<float>(p / 100.0);
  return e;
}

// Without a canvas side there is no fraction to compute; the field keeps its value.
int PicWEditChange(CollageSettings& s, int value) {
  if (s.W > 0) s.picW = static_cast<float>(static_cast<double>(value) / s.W);
  return PicSizeBarPosition(s);
}
int PicHEditChange(CollageSettings& s, int value) {
  if (s.H > 0) s.picH = static_cast<float>(static_cast<double>(value) / s.H);
  return PicSizeBarPosition(s);
}

int PicWEditValue(const CollageSettings& s) {
  return RoundHalfEven(s.W * static_cast<double>(s.picW));
}
int PicHEditValue(const CollageSettings& s) {
  return RoundHalfEven(s.H * static_cast<double>(s.picH));
}
int PicSizeBarPosition(const CollageSettings& s) {
  return RoundHalfEven((static_cast<double>(s.picW) + static_cast<double>(s.picH)) / 2.0 * 100.0);
}
int ElTBinvdeepPosition(const CollageSettings& s) {
  return RoundHalfEven((s.sc - 50) * 255.0 / 50.0);
}
int ElUDugValue(const CollageSettings& s) { return RoundHalfEven(s.ugmax * 180.0 / kPi); }
int ELTBradPosition(const CollageSettings& s) { return RoundHalfEven(s.picsc * 100.0); }
int CxPosition(const CollageSettings& s) { return RoundHalfEven(s.cx * 100.0); }
int CyPosition(const CollageSettings& s) { return RoundHalfEven(s.cy * 100.0); }
int SpiralTBrotPosition(const CollageSettings& s) { return RoundHalfEven(s.ug / kPi * 180.0); }
int SpiralTBdrPosition(const CollageSettings& s) { return RoundHalfEven(s.drad * 1000.0); }
int SpiralRGItemIndex(const CollageSettings& s) { return s.doubled ? 1 : 0; }
int HaosUDugValue(const CollageSettings& s) { return RoundHalfEven(s.avug); }
int HaosTBdugPosition(const CollageSettings& s) { return RoundHalfEven(s.dug); }
int HaosTBdposPosition(const CollageSettings& s) { return RoundHalfEven(100.0 * s.dpos); }
int SunTBugPosition(const CollageSettings& s) { return RoundHalfEven(s.ug); }

int WTBheigtPosition(const CollageSettings& s, int max) {
  return RoundHalfEven((s.y2 - 50) * static_cast<double>(max) / 50.0);
}
int WTBlengthPosition(const CollageSettings& s, int max) {
  return RoundHalfEven(s.w1 * static_cast<double>(max) / 100.0);
}
int WTBx1Position(const CollageSettings& s, int max) {
  if (s.w1 >= 100) return 0;
  return RoundHalfEven(s.x1 * static_cast<double>(max) / (100.0 - s.w1));
}
int LeafTBPartPosition(const CollageSettings& s, int max) {
  return RoundHalfEven((s.part - 1) * static_cast<double>(max) / 4.0);
}
int LeafTBugPosition(const CollageSettings& s) { return RoundHalfEven(s.ug * 180.0 / kPi); }

}  // namespace controls
}  // namespace tessello
