/*
 * Implements the default settings record and the formulas between the main window's style controls
 * and the CollageSettings fields. ReadDefaultCollageset starts from the record's start values and
 * lets every schema row write its own default, so defaults live in one table. Each Set function
 * turns a track bar position or spin value into the field's unit (percent to fraction, degrees to
 * radians) and stores it. The matching position function runs the formula backwards with
 * half-to-even rounding, so a refresh shows the position the handler stored. Photo size fractions
 * follow a row or column count only when the record's current style is the page that changed it.
 */
#include "core/settings/collage_settings.h"

#include <algorithm>
#include <numbers>

#include "core/settings/settings_schema.h"
#include "core/support/rounding.h"

namespace tessello {

CollageSettings ReadDefaultCollageset() {
  CollageSettings s;
  // Each row writes its default by its own type; members with no row in the table, such as dpi,
  // templateVariant, pts and r1..r3, keep the record's start values.
  for (const SettingField& f : SettingFields()) f.SetDefault(s);
  return s;
}

namespace controls {

namespace {
constexpr double kPi = std::numbers::pi;

// A count of photos across sets the photo height of its own style, and a count down the photo
// width, while the canvas has that side. A count of zero leaves the fraction alone.
void SetRowsFraction(CollageSettings& s, int style) {
  // The count sets the fraction, not the canvas side: rows 4 gives picH 0.25. A zero side or a
  // zero count leaves the old fraction, and a record of another style is not touched at all.
  if (s.H > 0 && s.collageType == style && s.rows > 0) s.picH = static_cast<float>(1.0 / s.rows);
}
void SetColsFraction(CollageSettings& s, int style) {
  if (s.W > 0 && s.collageType == style && s.cols > 0) s.picW = static_cast<float>(1.0 / s.cols);
}
// Clamps to the int16 range before narrowing, so a very large spin value saturates at 32767
// instead of wrapping.
std::int16_t ToCount(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

int ClampToRange(int value, ControlRange r) { return std::clamp(value, r.min, r.max); }

void SetEllipseDepth(CollageSettings& s, int p) {
  // Maps the bar's 1..255 onto a scale of about 50..100: p 128 gives 128 * 50 / 255 + 50 = 75.1,
  // stored as 75.
  s.scale = RoundHalfEven(p * 50.0 / 255.0 + 50.0);
}
void SetEllipseStartAngle(CollageSettings& s, int v) { s.startAngle = v * kPi / 180.0; }
void SetEllipseRadius(CollageSettings& s, int p) { s.ellipseRadius = p / 100.0; }
void SetEllipseCentreX(CollageSettings& s, int p) { s.cx = p / 100.0; }
void SetEllipseCentreY(CollageSettings& s, int p) { s.cy = p / 100.0; }

void SetWayRows(CollageSettings& s, int v) {
  // The way and index pages raise a count below 1 to 1; the room page does not.
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Way);
}
void SetWayCols(CollageSettings& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Way);
}
void SetWayHeight(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  // The near and far edges sit symmetric about half the height: with max 100 and p 60, y2 is 80
  // and y1 is 20. A max of 0 or below changes nothing.
  s.y2 = RoundHalfEven(p * 50.0 / max + 50.0);
  s.y1 = RoundHalfEven(50.0 - p * 50.0 / max);
}
void SetWayLength(CollageSettings& s, int p, int max, int q, int qmax) {
  if (max <= 0) return;
  // The near edge always spans the full width. x1 is recomputed from the far edge bar so the far
  // edge stays within the width left over: p 70 of 100 gives w1 70, then q 50 of 100 gives x1 = 50
  // * 30 / 100 = 15.
  s.w1 = RoundHalfEven(p * 100.0 / max);
  s.w2 = 100;
  if (qmax > 0) s.x1 = RoundHalfEven(q * (100.0 - s.w1) / qmax);
}
void SetWayFarEdgeX(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  // Reads w1 as it stands, so the result depends on the last length set: p 50 of 100 with w1 70
  // gives x1 15. The near edge's left end is reset to 0.
  s.x1 = RoundHalfEven(p * (100.0 - s.w1) / max);
  s.x2 = 0;
}

void SetRoomBackWall(CollageSettings& s, int p) { s.scale = p; }
void SetRoomVanishingX(CollageSettings& s, int p) { s.cx = p / 100.0; }
void SetRoomVanishingY(CollageSettings& s, int p) { s.cy = p / 100.0; }
// A count of 0 is stored as it is and then leaves picH unchanged, since SetRowsFraction skips a
// zero count.
void SetRoomRows(CollageSettings& s, int v) {
  s.rows = ToCount(v);
  SetRowsFraction(s, collage_type::Room);
}
void SetRoomCols(CollageSettings& s, int v) {
  s.cols = ToCount(v);
  SetColsFraction(s, collage_type::Room);
}
void SetRoomGapY(CollageSettings& s, int v) { s.gapY = v; }
void SetRoomGapX(CollageSettings& s, int v) { s.gapX = v; }

void SetSunRayCount(CollageSettings& s, int v) { s.rayCount = ToCount(v); }
void SetSunPhotosPerRay(CollageSettings& s, int v) { s.photosPerRay = ToCount(v); }
void SetSunRayAngle(CollageSettings& s, int p) { s.angle = p; }
void SetSunCentralPhoto(CollageSettings& s, bool checked) { s.doubled = checked; }
void SetSunRotatePhotos(CollageSettings& s, bool checked) { s.rotatePhotos = checked; }

// Item 1 of the direction list sets doubled; every other index clears it.
void SetSpiralDirection(CollageSettings& s, int itemIndex) { s.doubled = itemIndex == 1; }
void SetSpiralStartAngle(CollageSettings& s, int p) { s.angle = p / 180.0 * kPi; }
void SetSpiralStep(CollageSettings& s, int p) { s.radiusStep = p / 1000.0; }
void SetSpiralRotatePhotos(CollageSettings& s, bool checked) { s.rotatePhotos = checked; }
void SetSpiralOptimalCount(CollageSettings& s, bool checked) { s.OptimalPhotoForSpiral = checked; }

void SetChaosAngle(CollageSettings& s, int v) { s.averageAngle = v; }
void SetChaosAngleSpread(CollageSettings& s, int p) { s.angleSpread = p; }
void SetChaosPositionSpread(CollageSettings& s, int p) { s.positionSpread = p / 100.0; }

void SetIndexRows(CollageSettings& s, int v) {
  s.rows = ToCount(std::max(v, 1));
  SetRowsFraction(s, collage_type::Index);
}
void SetIndexCols(CollageSettings& s, int v) {
  s.cols = ToCount(std::max(v, 1));
  SetColsFraction(s, collage_type::Index);
}
void SetIndexGapY(CollageSettings& s, int v) { s.gapY = v; }
void SetIndexGapX(CollageSettings& s, int v) { s.gapX = v; }
void SetIndexKeepProportions(CollageSettings& s, bool checked) { s.doubled = checked; }
void SetIndexCentralPhoto(CollageSettings& s, bool checked) { s.CenterPhoto = checked; }

void SetLeafScale(CollageSettings& s, int p) { s.scale = p; }
void SetLeafFraction(CollageSettings& s, int p, int max) {
  if (max <= 0) return;
  // Maps the bar onto 1..5: p 10 of 20 gives 10 * 4 / 20 + 1 = 3.
  s.fraction = RoundHalfEven(p * 4.0 / max + 1.0);
}
void SetLeafAngle(CollageSettings& s, int p) { s.angle = p * kPi / 180.0; }
void SetSimpleSize(CollageSettings& s, int p) { s.scale = p; }

void SetContourEnabled(CollageSettings& s, bool checked) { s.ConturEnabled = checked; }
void SetContourWidth(CollageSettings& s, int p) {
  // Moving the width bar also switches the contour on, as the bar ticks its check box.
  s.ConturEnabled = true;
  s.ConturW = p;
}
void SetContourColor(CollageSettings& s, WinColor c) {
  s.ConturEnabled = true;
  s.ConturColor = c;
}
void SetShadowEnabled(CollageSettings& s, bool checked) { s.ShadowEnabled = checked; }
void SetShadowSize(CollageSettings& s, int p) {
  s.ShadowEnabled = true;
  s.ShadowW = p;
}
void SetShadowColor(CollageSettings& s, WinColor c) {
  s.ShadowEnabled = true;
  s.ShadowColor = c;
}

PhotoPixelSize SetPhotoSize(CollageSettings& s, int p) {
  PhotoPixelSize e;
  // p is a percent of each canvas side: W 1024 and p 15 give round(153.6) = 154 pixels wide, and
  // both fractions become 0.15.
  e.width = RoundHalfEven(s.W * (p / 100.0));
  e.height = RoundHalfEven(s.H * (p / 100.0));
  s.picW = static_cast<float>(p / 100.0);
  s.picH = static_cast<float>(p / 100.0);
  return e;
}

// Without a canvas side there is no fraction to compute; the field keeps its value.
int SetPhotoWidthPixels(CollageSettings& s, int value) {
  // The fraction is value / W: 256 on a 1024 wide canvas gives picW 0.25. The returned bar
  // position averages both fractions, so it moves by half the change.
  if (s.W > 0) s.picW = static_cast<float>(static_cast<double>(value) / s.W);
  return PhotoSizePosition(s);
}
int SetPhotoHeightPixels(CollageSettings& s, int value) {
  if (s.H > 0) s.picH = static_cast<float>(static_cast<double>(value) / s.H);
  return PhotoSizePosition(s);
}

int PhotoWidthPixels(const CollageSettings& s) {
  return RoundHalfEven(s.W * static_cast<double>(s.picW));
}
int PhotoHeightPixels(const CollageSettings& s) {
  return RoundHalfEven(s.H * static_cast<double>(s.picH));
}
int PhotoSizePosition(const CollageSettings& s) {
  // The single bar shows the mean of the two fractions in percent: picW 0.25 and picH 0.15 give
  // 20.
  return RoundHalfEven((static_cast<double>(s.picW) + static_cast<double>(s.picH)) / 2.0 * 100.0);
}
int EllipseDepthPosition(const CollageSettings& s) {
  // Inverse of SetEllipseDepth: scale 75 gives 25 * 255 / 50 = 127.5, rounded half to even to 128,
  // the position that stored it.
  return RoundHalfEven((s.scale - 50) * 255.0 / 50.0);
}
int EllipseStartAngleValue(const CollageSettings& s) {
  return RoundHalfEven(s.startAngle * 180.0 / kPi);
}
int EllipseRadiusPosition(const CollageSettings& s) {
  return RoundHalfEven(s.ellipseRadius * 100.0);
}
int CentreXPosition(const CollageSettings& s) { return RoundHalfEven(s.cx * 100.0); }
int CentreYPosition(const CollageSettings& s) { return RoundHalfEven(s.cy * 100.0); }
int SpiralStartAnglePosition(const CollageSettings& s) {
  return RoundHalfEven(s.angle / kPi * 180.0);
}
int SpiralStepPosition(const CollageSettings& s) { return RoundHalfEven(s.radiusStep * 1000.0); }
int SpiralDirectionIndex(const CollageSettings& s) { return s.doubled ? 1 : 0; }
int ChaosAngleValue(const CollageSettings& s) { return RoundHalfEven(s.averageAngle); }
int ChaosAngleSpreadPosition(const CollageSettings& s) { return RoundHalfEven(s.angleSpread); }
int ChaosPositionSpreadPosition(const CollageSettings& s) {
  return RoundHalfEven(100.0 * s.positionSpread);
}
int SunRayAnglePosition(const CollageSettings& s) { return RoundHalfEven(s.angle); }

int WayHeightPosition(const CollageSettings& s, int max) {
  // Reads y2 only, as SetWayHeight sets y1 as its mirror: y2 80 with max 100 gives 60.
  return RoundHalfEven((s.y2 - 50) * static_cast<double>(max) / 50.0);
}
int WayLengthPosition(const CollageSettings& s, int max) {
  return RoundHalfEven(s.w1 * static_cast<double>(max) / 100.0);
}
int WayFarEdgeXPosition(const CollageSettings& s, int max) {
  // A far edge as wide as the canvas leaves x1 no room, so the bar shows 0 instead of dividing by
  // zero.
  if (s.w1 >= 100) return 0;
  return RoundHalfEven(s.x1 * static_cast<double>(max) / (100.0 - s.w1));
}
int LeafFractionPosition(const CollageSettings& s, int max) {
  // fraction 3 with max 20 gives (3 - 1) * 20 / 4 = 10, the inverse of SetLeafFraction.
  return RoundHalfEven((s.fraction - 1) * static_cast<double>(max) / 4.0);
}
int LeafAnglePosition(const CollageSettings& s) { return RoundHalfEven(s.angle * 180.0 / kPi); }

}  // namespace controls
}  // namespace tessello
