#include "core/settings/collage_settings.h"

#include <algorithm>
#include <numbers>

#include "core/settings/settings_schema.h"
#include "core/support/rounding.h"

namespace tessello {

TCollageset ReadDefaultCollageset() {
  TCollageset s;
  for (const SettingField& f : SettingFields()) f.SetDefault(s);
  return s;
}

namespace controls {

namespace {
constexpr double kPi = std::numbers::pi;

// A count of photos across sets the photo height of its own style, and a count down the photo
// width, while the canvas has that side. A count of zero leaves the fraction alone.
void SetRowsFraction(TCollageset& s, int style) {
  if (s.H > 0 && s.INDEX == style && s.rows > 0) s.picH = static_cast<float>(1.0 / s.rows);
}
void SetColsFraction(TCollageset& s, int style) {
  if (s.W > 0 && s.INDEX == style && s.cols > 0) s.picW = static_cast<float>(1.0 / s.cols);
}
std::int16_t ToCount(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

int ClampToRange(int value, ControlRange r) { return std::clamp(value, r.min, r.max); }

void ElTBinvdeepChange(TCollageset& s, int p) { s.sc = RoundHalfEven(p * 50.0 / 255.0 + 50.0); }
void ElUDugChange(TCollageset& s, int v) { s.ugmax = v * kPi / 180.0; }
void ELTBradChange(TCollageset& s, int p) { s.picsc = p / 100.0; }
void ELTBcxChange(TCollageset& s, int p) { s.cx = p / 100.0; }
void ElTBcyChange(TCollageset& s, int p) { s.cy = p / 100.0; }

void WUDrowChange(TCollageset& s, int v) {
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Way);
}
void WUDColChange(TCollageset& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Way);
}
void WTBheigtChange(TCollageset& s, int p, int max) {
  if (max <= 0) return;
  s.y2 = RoundHalfEven(p * 50.0 / max + 50.0);
  s.y1 = RoundHalfEven(50.0 - p * 50.0 / max);
}
void WTBlengthChange(TCollageset& s, int p, int max, int q, int qmax) {
  if (max <= 0) return;
  s.w1 = RoundHalfEven(p * 100.0 / max);
  s.w2 = 100;
  if (qmax > 0) s.x1 = RoundHalfEven(q * (100.0 - s.w1) / qmax);
}
void WTBx1Change(TCollageset& s, int p, int max) {
  if (max <= 0) return;
  s.x1 = RoundHalfEven(p * (100.0 - s.w1) / max);
  s.x2 = 0;
}

void RoomTBscChange(TCollageset& s, int p) { s.sc = p; }
void RoomTBcxChange(TCollageset& s, int p) { s.cx = p / 100.0; }
void RoomTBcyChange(TCollageset& s, int p) { s.cy = p / 100.0; }
void RoomRowsEditChange(TCollageset& s, int v) {
  s.rows = ToCount(v);
  SetRowsFraction(s, collage_type::Room);
}
void RoomColsEditChange(TCollageset& s, int v) {
  s.cols = ToCount(v);
  SetColsFraction(s, collage_type::Room);
}
void RoomOfsYChange(TCollageset& s, int v) { s.ofsy = v; }
void RoomOfsXChange(TCollageset& s, int v) { s.ofsx = v; }

void SunUDrayChange(TCollageset& s, int v) { s.raycnt = ToCount(v); }
void SunUDringChange(TCollageset& s, int v) { s.ringcnt = ToCount(v); }
void SunTBugChange(TCollageset& s, int p) { s.ug = p; }
void SunCBCenterClick(TCollageset& s, bool checked) { s.doubled = checked; }
void SunCBrotClick(TCollageset& s, bool checked) { s.isrot = checked; }

void SpiralRGClick(TCollageset& s, int itemIndex) { s.doubled = itemIndex == 1; }
void SpiralTBrotChange(TCollageset& s, int p) { s.ug = p / 180.0 * kPi; }
void SpiralTBdrChange(TCollageset& s, int p) { s.drad = p / 1000.0; }
void SpiralCBisrotClick(TCollageset& s, bool checked) { s.isrot = checked; }
void SpiralOptimalBoxClick(TCollageset& s, bool checked) { s.OptimalPhotoForSpiral = checked; }

void HaosUDugChange(TCollageset& s, int v) { s.avug = v; }
void HaosTBdugChange(TCollageset& s, int p) { s.dug = p; }
void HaosTBdposChange(TCollageset& s, int p) { s.dpos = p / 100.0; }

void IndexUDrowChange(TCollageset& s, int v) {
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Index);
}
void IndexUDcolChange(TCollageset& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Index);
}
void IndexUDofsyChange(TCollageset& s, int v) { s.ofsy = v; }
void IndexUDofsxChange(TCollageset& s, int v) { s.ofsx = v; }
void IndexCBpropClick(TCollageset& s, bool checked) { s.doubled = checked; }
void IndexCentralPhotoBoxClick(TCollageset& s, bool checked) { s.CenterPhoto = checked; }

void LeafTBscChange(TCollageset& s, int p) { s.sc = p; }
void LeafTBPartChange(TCollageset& s, int p, int max) {
  if (max <= 0) return;
  s.part = RoundHalfEven(p * 4.0 / max + 1.0);
}
void LeafTBugChange(TCollageset& s, int p) { s.ug = p * kPi / 180.0; }
void SimTBsizeChange(TCollageset& s, int p) { s.sc = p; }

void ConturCheckBoxClick(TCollageset& s, bool checked) { s.ConturEnabled = checked; }
void ConturSizeBarChange(TCollageset& s, int p) {
  s.ConturEnabled = true;
  s.ConturW = p;
}
void ConturColorChosen(TCollageset& s, WinColor c) {
  s.ConturEnabled = true;
  s.ConturColor = c;
}
void ShadowCheckBoxClick(TCollageset& s, bool checked) { s.ShadowEnabled = checked; }
void ShadowSizeBarChange(TCollageset& s, int p) {
  s.ShadowEnabled = true;
  s.ShadowW = p;
}
void ShadowColorChosen(TCollageset& s, WinColor c) {
  s.ShadowEnabled = true;
  s.ShadowColor = c;
}

PicEditValues PicSizeBarChange(TCollageset& s, int p) {
  PicEditValues e;
  e.width = RoundHalfEven(s.W * (p / 100.0));
  e.height = RoundHalfEven(s.H * (p / 100.0));
  s.picW = static_cast<float>(p / 100.0);
  s.picH = static_cast<float>(p / 100.0);
  return e;
}

// Without a canvas side there is no fraction to compute; the field keeps its value.
int PicWEditChange(TCollageset& s, int value) {
  if (s.W > 0) s.picW = static_cast<float>(static_cast<double>(value) / s.W);
  return PicSizeBarPosition(s);
}
int PicHEditChange(TCollageset& s, int value) {
  if (s.H > 0) s.picH = static_cast<float>(static_cast<double>(value) / s.H);
  return PicSizeBarPosition(s);
}

int PicWEditValue(const TCollageset& s) { return RoundHalfEven(s.W * static_cast<double>(s.picW)); }
int PicHEditValue(const TCollageset& s) { return RoundHalfEven(s.H * static_cast<double>(s.picH)); }
int PicSizeBarPosition(const TCollageset& s) {
  return RoundHalfEven((static_cast<double>(s.picW) + static_cast<double>(s.picH)) / 2.0 * 100.0);
}
int ElTBinvdeepPosition(const TCollageset& s) { return RoundHalfEven((s.sc - 50) * 255.0 / 50.0); }
int ElUDugValue(const TCollageset& s) { return RoundHalfEven(s.ugmax * 180.0 / kPi); }
int ELTBradPosition(const TCollageset& s) { return RoundHalfEven(s.picsc * 100.0); }
int CxPosition(const TCollageset& s) { return RoundHalfEven(s.cx * 100.0); }
int CyPosition(const TCollageset& s) { return RoundHalfEven(s.cy * 100.0); }
int SpiralTBrotPosition(const TCollageset& s) { return RoundHalfEven(s.ug / kPi * 180.0); }
int SpiralTBdrPosition(const TCollageset& s) { return RoundHalfEven(s.drad * 1000.0); }
int SpiralRGItemIndex(const TCollageset& s) { return s.doubled ? 1 : 0; }
int HaosUDugValue(const TCollageset& s) { return RoundHalfEven(s.avug); }
int HaosTBdugPosition(const TCollageset& s) { return RoundHalfEven(s.dug); }
int HaosTBdposPosition(const TCollageset& s) { return RoundHalfEven(100.0 * s.dpos); }
int SunTBugPosition(const TCollageset& s) { return RoundHalfEven(s.ug); }

int WTBheigtPosition(const TCollageset& s, int max) {
  return RoundHalfEven((s.y2 - 50) * static_cast<double>(max) / 50.0);
}
int WTBlengthPosition(const TCollageset& s, int max) {
  return RoundHalfEven(s.w1 * static_cast<double>(max) / 100.0);
}
int WTBx1Position(const TCollageset& s, int max) {
  if (s.w1 >= 100) return 0;
  return RoundHalfEven(s.x1 * static_cast<double>(max) / (100.0 - s.w1));
}
int LeafTBPartPosition(const TCollageset& s, int max) {
  return RoundHalfEven((s.part - 1) * static_cast<double>(max) / 4.0);
}
int LeafTBugPosition(const TCollageset& s) { return RoundHalfEven(s.ug * 180.0 / kPi); }

}  // namespace controls
}  // namespace tessello
