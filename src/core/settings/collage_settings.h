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

// Collage types (field collageType). Any value other than 1..6 and 11 is built as an index grid.
namespace collage_type {
constexpr int Ellipse = 1, Way = 2, Room = 3, Sun = 4, Spiral = 5, Haos = 6, Index = 7;
constexpr int LeafFault = 8, Snake = 9, SimpleFoto = 10, Mosaic = 11;

// The layout that builds a type.
constexpr int BuiltAs(int type) {
  return (type >= Ellipse && type <= Haos) || type == Mosaic ? type : Index;
}

// The type a file names: a mosaic is stored as an index grid with a key saying it is a mosaic,
// so a program that knows no mosaic still opens the project, by its saved layers, as a grid.
constexpr int StoredAs(int type) { return type == Mosaic ? Index : type; }
}  // namespace collage_type

// The layouts, by the captions of their pages.
struct CollageStyle {
  int type;
  const char* name;
};
inline constexpr CollageStyle kCollageStyles[] = {
    {collage_type::Ellipse, "ellipse"}, {collage_type::Way, "way"},
    {collage_type::Room, "room"},       {collage_type::Sun, "sun"},
    {collage_type::Spiral, "spiral"},   {collage_type::Haos, "haos"},
    {collage_type::Index, "index"},     {collage_type::Mosaic, "mosaic"},
};

// The name of a layout type ("index" for a type built as the index grid).
constexpr const char* CollageStyleName(int type) {
  for (const CollageStyle& s : kCollageStyles)
    if (s.type == collage_type::BuiltAs(type)) return s.name;
  return "index";
}

// One collage's settings, in declaration order. Start values: everything zero except photoCount,
// picW and picH (the values a run starts with before any project exists). Where a member's file
// key differs from its name, the comment gives the key first; the schema maps the two.
struct CollageSettings {
  std::int32_t backgroundIndex = 0;  // 1 colour, 2 gradient, 3 texture, 4 picture file
  WinColor backgroundcolor1 = 0;
  WinColor backgroundcolor2 = 0;
  WinColor backgroundcolor3 = 0;
  std::int32_t backgroundGradientType = 0;  // "backgroundGRType": gradient style index
  QString BackgroundTexture;
  std::int32_t BackgroundTextureSize = 0;
  QString BackgroundImage;
  std::int16_t collageType = 0;      // "type" in the section "Collage"
  std::int16_t templateVariant = 0;  // "tp": template variant, templates only
  std::int32_t W = 0;                // canvas width in pixels
  std::int32_t H = 0;                // canvas height in pixels
  std::int32_t dpi = 0;              // page resolution chosen in the wizard, not stored
  float picW = 102.0f;               // photo width as a fraction of W
  float picH = 77.0f;                // photo height as a fraction of H
  std::int32_t photoCount = 20;      // "picn": number of photos; every build sets it
  std::int32_t farthestOpacity = 0;  // "invdeep": opacity of the farthest ellipse photo
  std::int32_t scale = 0;            // "sc": ellipse depth / room back wall / simple size, percent
  std::int32_t fraction = 0;         // "part": set by the leaf-fault page, 1..5; read by no layout
  double startAngle = 0;             // "ugmax": ellipse start angle, radians
  double unusedAngle = 0;            // "ug1": stored, read by no layout
  double angle = 0;                  // "ug": spiral start angle in radians; sun ray turn in degrees
  double radiusStep = 0;             // "drad": spiral step factor
  double averageAngle = 0;           // "avug": chaos base tilt, degrees
  double angleSpread = 0;            // "dug": chaos tilt spread, degrees
  double positionSpread = 0;         // "dpos": chaos position scatter, fraction
  double cx = 0;                     // centre / vanishing point, fraction of W
  double cy = 0;                     // centre / vanishing point, fraction of H
  std::int32_t mainCount = 0;        // "maincnt": stored, read by no layout
  std::int32_t gapX = 0;             // "ofsx": horizontal gap
  std::int32_t gapY = 0;             // "ofsy": vertical gap
  bool doubled = false;
  bool rotatePhotos = false;            // "isrot": photos turned along the sun's rays or the spiral
  std::vector<QPoint> pts;              // not used, not stored
  QString maskname;                     // full path of the chaos mask, empty when none
  QRect r1, r2, r3;                     // not used, not stored
  std::int16_t rows = 0;                // photos across (way, room, index)
  std::int16_t cols = 0;                // photos down (way, room, index)
  std::int16_t photosPerRay = 0;        // "ringcnt": sun: photos per ray
  std::int16_t rayCount = 0;            // "raycnt": sun: number of rays
  std::int32_t x1 = 0, y1 = 0, w1 = 0;  // way: far edge left, top, width in percent
  std::int32_t x2 = 0, y2 = 0, w2 = 0;  // way: near edge left, bottom, width in percent
  double ellipseRadius = 0;             // "picsc": ellipse radius as a fraction of the canvas
  bool OptimalPhotoForSpiral = false;
  bool ConturEnabled = false;
  std::int32_t ConturW = 0;  // contour width, percent of the photo width
  WinColor ConturColor = 0;
  bool ShadowEnabled = false;
  std::int32_t ShadowW = 0;  // shadow size in pixels
  WinColor ShadowColor = 0;
  bool CenterPhoto = false;
  // "fillcells": the index grid's photos fill their cells, cut to the cells' proportions (it
  // wins over `doubled`, which older readers take as the nearest of their two ways).
  bool fillCells = false;
  std::int32_t mosaicGap = 0;   // "gap": mosaic: pixels between photos and at the canvas edges
  std::int32_t mosaicSeed = 0;  // "seed": mosaic: which arrangement of the photos

  bool operator==(const CollageSettings&) const = default;
};

// The values a project or template file gives to settings it does not name; the command line
// uses them for fields it is not told (collageType is 0 here, templateVariant, dpi and the unused
// fields zero).
CollageSettings ReadDefaultCollageset();

// The control <-> field formulas of the main window's style pages. Positions p are those of a
// track bar, v the value of a spin edit (already clamped by ClampIntText), max a track bar's
// maximum. Every "Set" function stores into the record exactly what the control's handler
// stores; the caller then sets Modified.
namespace controls {

struct ControlRange {
  int min, max, initial;
};

// Ranges and initial positions of the style controls.
constexpr ControlRange kEllipseDepth{1, 255, 128};
constexpr ControlRange kEllipseStartAngle{0, 360, 1};
constexpr ControlRange kEllipseRadius{10, 100, 80};
constexpr ControlRange kEllipseCentreX{0, 100, 50};
constexpr ControlRange kEllipseCentreY{0, 100, 50};
constexpr ControlRange kWayRows{1, 25, 1};
constexpr ControlRange kWayCols{1, 25, 1};
constexpr ControlRange kWayHeight{10, 100, 100};
constexpr ControlRange kWayLength{10, 100, 70};
constexpr ControlRange kWayFarEdgeX{0, 100, 50};
constexpr ControlRange kRoomBackWall{10, 80, 60};
constexpr ControlRange kRoomVanishingX{0, 100, 50};
constexpr ControlRange kRoomVanishingY{0, 100, 50};
constexpr ControlRange kRoomRows{1, 25, 1};
constexpr ControlRange kRoomCols{1, 25, 1};
constexpr ControlRange kRoomGapY{0, 15, 0};
constexpr ControlRange kRoomGapX{0, 15, 0};
constexpr ControlRange kSunRayCount{1, 24, 1};
constexpr ControlRange kSunPhotosPerRay{1, 10, 1};
constexpr ControlRange kSunRayAngle{0, 360, 0};
constexpr ControlRange kSpiralStartAngle{0, 360, 0};
constexpr ControlRange kSpiralStep{10, 100, 50};
constexpr ControlRange kChaosAngle{-180, 180, -180};
constexpr ControlRange kChaosAngleSpread{0, 180, 0};
constexpr ControlRange kChaosPositionSpread{0, 100, 0};
constexpr ControlRange kIndexRows{1, 25, 1};
constexpr ControlRange kIndexCols{1, 25, 1};
constexpr ControlRange kIndexGapY{0, 15, 0};
constexpr ControlRange kIndexGapX{0, 15, 0};
constexpr ControlRange kLeafScale{1, 200, 50};
constexpr ControlRange kLeafFraction{1, 20, 1};
constexpr ControlRange kLeafAngle{0, 360, 0};
constexpr ControlRange kSimpleSize{1, 100, 100};
constexpr ControlRange kPhotoSize{1, 20, 15};
constexpr ControlRange kPhotoWidthPixels{1, 3200, 1};
constexpr ControlRange kPhotoHeightPixels{1, 2400, 1};
constexpr ControlRange kContourWidth{1, 15, 10};
constexpr ControlRange kShadowSize{2, 15, 10};
constexpr ControlRange kMosaicGap{0, 200, 8};

// A value limited to a control's range, as a control shows a value outside it.
int ClampToRange(int value, ControlRange r);

// Ellipse page.
void SetEllipseDepth(CollageSettings& s, int p);       // scale := round(p*50/255 + 50)
void SetEllipseStartAngle(CollageSettings& s, int v);  // startAngle := v*pi/180
void SetEllipseRadius(CollageSettings& s, int p);      // ellipseRadius := p/100
void SetEllipseCentreX(CollageSettings& s, int p);     // cx := p/100
void SetEllipseCentreY(CollageSettings& s, int p);     // cy := p/100

// Way page.
void SetWayRows(CollageSettings& s, int v);
void SetWayCols(CollageSettings& s, int v);
void SetWayHeight(CollageSettings& s, int p, int max);
// q and qmax are the position and maximum of the far edge bar.
void SetWayLength(CollageSettings& s, int p, int max, int q, int qmax);
void SetWayFarEdgeX(CollageSettings& s, int p, int max);

// Room page.
void SetRoomBackWall(CollageSettings& s, int p);
void SetRoomVanishingX(CollageSettings& s, int p);
void SetRoomVanishingY(CollageSettings& s, int p);
void SetRoomRows(CollageSettings& s, int v);
void SetRoomCols(CollageSettings& s, int v);
void SetRoomGapY(CollageSettings& s, int v);
void SetRoomGapX(CollageSettings& s, int v);

// Sun page.
void SetSunRayCount(CollageSettings& s, int v);
void SetSunPhotosPerRay(CollageSettings& s, int v);
void SetSunRayAngle(CollageSettings& s, int p);  // degrees
void SetSunCentralPhoto(CollageSettings& s, bool checked);
void SetSunRotatePhotos(CollageSettings& s, bool checked);

// Spiral page.
void SetSpiralDirection(CollageSettings& s, int itemIndex);
void SetSpiralStartAngle(CollageSettings& s, int p);  // radians
void SetSpiralStep(CollageSettings& s, int p);
void SetSpiralRotatePhotos(CollageSettings& s, bool checked);
void SetSpiralOptimalCount(CollageSettings& s, bool checked);

// Chaos page.
void SetChaosAngle(CollageSettings& s, int v);
void SetChaosAngleSpread(CollageSettings& s, int p);
void SetChaosPositionSpread(CollageSettings& s, int p);

// Index grid page.
void SetIndexRows(CollageSettings& s, int v);
void SetIndexCols(CollageSettings& s, int v);
void SetIndexGapY(CollageSettings& s, int v);
void SetIndexGapX(CollageSettings& s, int v);
void SetIndexKeepProportions(CollageSettings& s, bool checked);
void SetIndexCentralPhoto(CollageSettings& s, bool checked);

// Pages without a generator ("leaffault", "simple foto").
void SetLeafScale(CollageSettings& s, int p);
void SetLeafFraction(CollageSettings& s, int p, int max);
void SetLeafAngle(CollageSettings& s, int p);
void SetSimpleSize(CollageSettings& s, int p);

// Contour and shadow groups. The size bars tick their check box, which enables the effect.
void SetContourEnabled(CollageSettings& s, bool checked);
void SetContourWidth(CollageSettings& s, int p);
void SetContourColor(CollageSettings& s, WinColor c);
void SetShadowEnabled(CollageSettings& s, bool checked);
void SetShadowSize(CollageSettings& s, int p);
void SetShadowColor(CollageSettings& s, WinColor c);

// Photo size group. The bar sets both fractions to p percent and returns what the two edits
// show; the edits set one fraction from a pixel value and return the bar's new position.
struct PhotoPixelSize {
  int width = 0, height = 0;
};
PhotoPixelSize SetPhotoSize(CollageSettings& s, int p);
int SetPhotoWidthPixels(CollageSettings& s, int value);
int SetPhotoHeightPixels(CollageSettings& s, int value);

// What each control shows for the record (before its own range clamp).
int PhotoWidthPixels(const CollageSettings& s);             // round(W * picW)
int PhotoHeightPixels(const CollageSettings& s);            // round(H * picH)
int PhotoSizePosition(const CollageSettings& s);            // round((picW + picH) / 2 * 100)
int EllipseDepthPosition(const CollageSettings& s);         // round((scale - 50) * 255 / 50)
int EllipseStartAngleValue(const CollageSettings& s);       // round(startAngle * 180 / pi)
int EllipseRadiusPosition(const CollageSettings& s);        // round(ellipseRadius * 100)
int CentreXPosition(const CollageSettings& s);              // ellipse and room: round(cx * 100)
int CentreYPosition(const CollageSettings& s);              // ellipse and room: round(cy * 100)
int SpiralStartAnglePosition(const CollageSettings& s);     // round(angle / pi * 180)
int SpiralStepPosition(const CollageSettings& s);           // round(radiusStep * 1000)
int SpiralDirectionIndex(const CollageSettings& s);         // 1 when doubled
int ChaosAngleValue(const CollageSettings& s);              // round(averageAngle)
int ChaosAngleSpreadPosition(const CollageSettings& s);     // round(angleSpread)
int ChaosPositionSpreadPosition(const CollageSettings& s);  // round(100 * positionSpread)
int SunRayAnglePosition(const CollageSettings& s);          // round(angle)
// The way bars have no stored position: these invert their formulas.
int WayHeightPosition(const CollageSettings& s, int max);
int WayLengthPosition(const CollageSettings& s, int max);
int WayFarEdgeXPosition(const CollageSettings& s, int max);
int LeafFractionPosition(const CollageSettings& s, int max);
int LeafAnglePosition(const CollageSettings& s);

}  // namespace controls
}  // namespace tessello
