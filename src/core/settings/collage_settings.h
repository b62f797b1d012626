#pragma once
// The collage settings record and the formulas that tie the main window's style controls to
// its fields. Window handlers read their control, call the matching function here, and set the
// document's Modified flag; the refresh of the window asks the position functions what each
// control shows.

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/support/win_color.h"

namespace tessello {

// Collage types (field INDEX). Any value other than 1..6 is built as an index grid.
namespace collage_type {
constexpr int Ellipse = 1, Way = 2, Room = 3, Sun = 4, Spiral = 5, Haos = 6, Index = 7;
constexpr int LeafFault = 8, Snake = 9, SimpleFoto = 10;

// The layout that builds a type.
constexpr int BuiltAs(int type) { return type >= Ellipse && type <= Haos ? type : Index; }
}  // namespace collage_type

// The seven layouts, by the captions of their pages.
struct CollageStyle {
  int type;
  const char* name;
};
inline constexpr CollageStyle kCollageStyles[] = {
    {collage_type::Ellipse, "ellipse"}, {collage_type::Way, "way"},
    {collage_type::Room, "room"},       {collage_type::Sun, "sun"},
    {collage_type::Spiral, "spiral"},   {collage_type::Haos, "haos"},
    {collage_type::Index, "index"},
};

// One collage's settings, in declaration order. Start values: everything zero except picn,
// picW and picH (the values a run starts with before any project exists).
struct CollageSettings {
  std::int32_t backgroundIndex = 0;  // 1 colour, 2 gradient, 3 texture, 4 picture file
  WinColor backgroundcolor1 = 0;
  WinColor backgroundcolor2 = 0;
  WinColor backgroundcolor3 = 0;
  std::int32_t backgroungGRType = 0;  // gradient style index (file key "backgroundGRType")
  QString BackgroundTexture;
  std::int32_t BackgroundTextureSize = 0;
  QString BackgroundImage;
  std::int16_t INDEX = 0;    // collage type
  std::int16_t tp = 0;       // template variant, templates only
  std::int32_t W = 0;        // canvas width in pixels
  std::int32_t H = 0;        // canvas height in pixels
  std::int32_t dpi = 0;      // page resolution chosen in the wizard, not stored
  float picW = 102.0f;       // photo width as a fraction of W
  float picH = 77.0f;        // photo height as a fraction of H
  std::int32_t picn = 20;    // number of photos; every build sets it
  std::int32_t invdeep = 0;  // opacity of the farthest ellipse photo
  std::int32_t sc = 0;       // ellipse depth / room back wall / simple size, percent
  std::int32_t part = 0;
  double ugmax = 0;  // ellipse start angle, radians
  double ug1 = 0;
  double ug = 0;    // spiral: radians; sun: degrees
  double drad = 0;  // spiral step factor
  double avug = 0;  // chaos base tilt, degrees
  double dug = 0;   // chaos tilt spread, degrees
  double dpos = 0;  // chaos position scatter, fraction
  double cx = 0;    // centre / vanishing point, fraction of W
  double cy = 0;    // centre / vanishing point, fraction of H
  std::int32_t maincnt = 0;
  std::int32_t ofsx = 0;  // horizontal gap
  std::int32_t ofsy = 0;  // vertical gap
  bool doubled = false;
  bool isrot = false;
  std::vector<QPoint> pts;              // not used, not stored
  QString maskname;                     // full path of the chaos mask, empty when none
  QRect r1, r2, r3;                     // not used, not stored
  std::int16_t rows = 0;                // photos across (way, room, index)
  std::int16_t cols = 0;                // photos down (way, room, index)
  std::int16_t ringcnt = 0;             // sun: photos per ray
  std::int16_t raycnt = 0;              // sun: number of rays
  std::int32_t x1 = 0, y1 = 0, w1 = 0;  // way: far edge left, top, width in percent
  std::int32_t x2 = 0, y2 = 0, w2 = 0;  // way: near edge left, bottom, width in percent
  double picsc = 0;                     // ellipse radius as a fraction of the canvas
  bool OptimalPhotoForSpiral = false;
  bool ConturEnabled = false;
  std::int32_t ConturW = 0;  // contour width, percent of the photo width
  WinColor ConturColor = 0;
  bool ShadowEnabled = false;
  std::int32_t ShadowW = 0;  // shadow size in pixels
  WinColor ShadowColor = 0;
  bool CenterPhoto = false;

  bool operator==(const CollageSettings&) const = default;
};

// The values a project or template file gives to settings it does not name; the command line
// uses them for fields it is not told (INDEX is 0 here, tp, dpi and the unused fields zero).
CollageSettings ReadDefaultCollageset();

// The control <-> field formulas of the main window's style pages. Positions p are those of a
// track bar, v the value of a spin edit (already clamped by ClampIntText), max a track bar's
// maximum. Every "Change" function stores into the record exactly what the control's handler
// stores; the caller then sets Modified.
namespace controls {

struct ControlRange {
  int min, max, initial;
};

// Ranges and initial positions of the style controls.
constexpr ControlRange kElTBinvdeep{1, 255, 128};
constexpr ControlRange kElUDug{0, 360, 1};
constexpr ControlRange kELTBrad{10, 100, 80};
constexpr ControlRange kELTBcx{0, 100, 50};
constexpr ControlRange kElTBcy{0, 100, 50};
constexpr ControlRange kWUDrow{1, 25, 1};
constexpr ControlRange kWUDCol{1, 25, 1};
constexpr ControlRange kWTBheigt{10, 100, 100};
constexpr ControlRange kWTBlength{10, 100, 70};
constexpr ControlRange kWTBx1{0, 100, 50};
constexpr ControlRange kRoomTBsc{10, 80, 60};
constexpr ControlRange kRoomTBcx{0, 100, 50};
constexpr ControlRange kRoomTBcy{0, 100, 50};
constexpr ControlRange kRoomRowsEdit{1, 25, 1};
constexpr ControlRange kRoomColsEdit{1, 25, 1};
constexpr ControlRange kRoomOfsY{0, 15, 0};
constexpr ControlRange kRoomOfsX{0, 15, 0};
constexpr ControlRange kSunUDray{1, 24, 1};
constexpr ControlRange kSunUDring{1, 10, 1};
constexpr ControlRange kSunTBug{0, 360, 0};
constexpr ControlRange kSpiralTBrot{0, 360, 0};
constexpr ControlRange kSpiralTBdr{10, 100, 50};
constexpr ControlRange kHaosUDug{-180, 180, -180};
constexpr ControlRange kHaosTBdug{0, 180, 0};
constexpr ControlRange kHaosTBdpos{0, 100, 0};
constexpr ControlRange kIndexUDrow{1, 25, 1};
constexpr ControlRange kIndexUDcol{1, 25, 1};
constexpr ControlRange kIndexUDofsy{0, 15, 0};
constexpr ControlRange kIndexUDofsx{0, 15, 0};
constexpr ControlRange kLeafTBsc{1, 200, 50};
constexpr ControlRange kLeafTBPart{1, 20, 1};
constexpr ControlRange kLeafTBug{0, 360, 0};
constexpr ControlRange kSimTBsize{1, 100, 100};
constexpr ControlRange kPicSizeBar{1, 20, 15};
constexpr ControlRange kPicWEdit{1, 3200, 1};
constexpr ControlRange kPicHEdit{1, 2400, 1};
constexpr ControlRange kConturSizeBar{1, 15, 10};
constexpr ControlRange kShadowSizeBar{2, 15, 10};

// A value limited to a control's range, as a control shows a value outside it.
int ClampToRange(int value, ControlRange r);

// Ellipse page.
void ElTBinvdeepChange(CollageSettings& s, int p);  // sc := round(p*50/255 + 50)
void ElUDugChange(CollageSettings& s, int v);       // ugmax := v*pi/180
void ELTBradChange(CollageSettings& s, int p);      // picsc := p/100
void ELTBcxChange(CollageSettings& s, int p);       // cx := p/100
void ElTBcyChange(CollageSettings& s, int p);       // cy := p/100

// Way page.
void WUDrowChange(CollageSettings& s, int v);
void WUDColChange(CollageSettings& s, int v);
void WTBheigtChange(CollageSettings& s, int p, int max);
// q and qmax are the position and maximum of WTBx1.
void WTBlengthChange(CollageSettings& s, int p, int max, int q, int qmax);
void WTBx1Change(CollageSettings& s, int p, int max);

// Room page.
void RoomTBscChange(CollageSettings& s, int p);
void RoomTBcxChange(CollageSettings& s, int p);
void RoomTBcyChange(CollageSettings& s, int p);
void RoomRowsEditChange(CollageSettings& s, int v);
void RoomColsEditChange(CollageSettings& s, int v);
void RoomOfsYChange(CollageSettings& s, int v);
void RoomOfsXChange(CollageSettings& s, int v);

// Sun page.
void SunUDrayChange(CollageSettings& s, int v);
void SunUDringChange(CollageSettings& s, int v);
void SunTBugChange(CollageSettings& s, int p);  // degrees
void SunCBCenterClick(CollageSettings& s, bool checked);
void SunCBrotClick(CollageSettings& s, bool checked);

// Spiral page.
void SpiralRGClick(CollageSettings& s, int itemIndex);
void SpiralTBrotChange(CollageSettings& s, int p);  // radians
void SpiralTBdrChange(CollageSettings& s, int p);
void SpiralCBisrotClick(CollageSettings& s, bool checked);
void SpiralOptimalBoxClick(CollageSettings& s, bool checked);

// Chaos page.
void HaosUDugChange(CollageSettings& s, int v);
void HaosTBdugChange(CollageSettings& s, int p);
void HaosTBdposChange(CollageSettings& s, int p);

// Index grid page.
void IndexUDrowChange(CollageSettings& s, int v);
void IndexUDcolChange(CollageSettings& s, int v);
void IndexUDofsyChange(CollageSettings& s, int v);
void IndexUDofsxChange(CollageSettings& s, int v);
void IndexCBpropClick(CollageSettings& s, bool checked);
void IndexCentralPhotoBoxClick(CollageSettings& s, bool checked);

// Pages without a generator ("leaffault", "simple foto").
void LeafTBscChange(CollageSettings& s, int p);
void LeafTBPartChange(CollageSettings& s, int p, int max);
void LeafTBugChange(CollageSettings& s, int p);
void SimTBsizeChange(CollageSettings& s, int p);

// Contour and shadow groups. The size bars tick their check box, which enables the effect.
void ConturCheckBoxClick(CollageSettings& s, bool checked);
void ConturSizeBarChange(CollageSettings& s, int p);
void ConturColorChosen(CollageSettings& s, WinColor c);
void ShadowCheckBoxClick(CollageSettings& s, bool checked);
void ShadowSizeBarChange(CollageSettings& s, int p);
void ShadowColorChosen(CollageSettings& s, WinColor c);

// Photo size group. The bar sets both fractions to p percent and returns what the two edits
// show; the edits set one fraction from a pixel value and return the bar's new position.
struct PicEditValues {
  int width = 0, height = 0;
};
PicEditValues PicSizeBarChange(CollageSettings& s, int p);
int PicWEditChange(CollageSettings& s, int value);
int PicHEditChange(CollageSettings& s, int value);

// What each control shows for the record (before its own range clamp).
int PicWEditValue(const CollageSettings& s);        // round(W * picW)
int PicHEditValue(const CollageSettings& s);        // round(H * picH)
int PicSizeBarPosition(const CollageSettings& s);   // round((picW + picH) / 2 * 100)
int ElTBinvdeepPosition(const CollageSettings& s);  // round((sc - 50) * 255 / 50)
int ElUDugValue(const CollageSettings& s);          // round(ugmax * 180 / pi)
int ELTBradPosition(const CollageSettings& s);      // round(picsc * 100)
int CxPosition(const CollageSettings& s);           // ELTBcx, RoomTBcx: round(cx * 100)
int CyPosition(const CollageSettings& s);           // ElTBcy, RoomTBcy: round(cy * 100)
int SpiralTBrotPosition(const CollageSettings& s);  // round(ug / pi * 180)
int SpiralTBdrPosition(const CollageSettings& s);   // round(drad * 1000)
int SpiralRGItemIndex(const CollageSettings& s);    // 1 when doubled
int HaosUDugValue(const CollageSettings& s);        // round(avug)
int HaosTBdugPosition(const CollageSettings& s);    // round(dug)
int HaosTBdposPosition(const CollageSettings& s);   // round(100 * dpos)
int SunTBugPosition(const CollageSettings& s);      // round(ug)
// The way bars have no stored position: these invert their formulas.
int WTBheigtPosition(const CollageSettings& s, int max);
int WTBlengthPosition(const CollageSettings& s, int max);
int WTBx1Position(const CollageSettings& s, int max);
int LeafTBPartPosition(const CollageSettings& s, int max);
int LeafTBugPosition(const CollageSettings& s);

}  // namespace controls
}  // namespace tessello
