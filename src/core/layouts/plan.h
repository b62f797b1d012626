#pragma once
// A collage build in two steps: a generator turns the settings, the photo count and the random
// generator into a plan (pure geometry, plain data), and the shared executor
// (core/engine/plan_executor.h) carries the plan out: it loads and decorates the photos (ahead,
// on worker threads), tests the layer limit and the stop flag, reports progress and appends the
// layers in plan order.
//
// Every geometric value a generator decides is in the plan; every pixel operation is done by the
// executor. Sizes that only exist after decoration (a contour drawn around a photo grows it, a
// shadow grows it to the right and down) are worked out by the executor from the rules given
// here: a rotated layer's bounds come from the decorated cell.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/masks/collage_mask.h"
#include "core/raster/bitmap32.h"
#include "core/raster/geometry.h"
#include "core/support/status.h"

namespace tessello {

struct CollageSettings;
class Random;

// Contour and shadow of one bitmap, with the values taken from the settings by the generator.
struct Decoration {
  bool contour = false;
  int contourPercent = 0;             // ConturW: frame width in percent of the (target) width
  Color32 contourColor = 0xFF000000;  // opaque ARGB
  // Target size of the contour: both above 0 puts the photo inside a frame of exactly this size;
  // 0 adds the frame around the bitmap (it grows by twice the frame width).
  int contourTargetW = 0, contourTargetH = 0;
  bool shadow = false;
  int shadowSize = 0;  // ShadowW: blur radius; the shadow is shifted by twice this
  Color32 shadowColor = 0xFF000000;
  bool operator==(const Decoration&) const = default;
};

// How one photo becomes a decorated bitmap:
//  1. GetPhotoFileName(photo) is loaded with the size hint (a JPEG decodes already reduced to a
//     scale close to, not below, the hint);
//  2. with width and height above 0 the picture is stretched (draft resampler) into a bitmap of
//     that size, or with `fill` its window of the cell's proportions is; with 0 the picture
//     keeps its loaded size;
//  3. opaque: every alpha becomes 255;
//  4. the decoration: contour first, then shadow;
//  5. clearFrame: the outermost one-pixel frame becomes fully transparent (colours kept).
struct PhotoCell {
  int photo = 0;     // index into the photo list; wraps round the list, never negative
  int sizeHint = 0;  // larger side of the target cell, in pixels
  int width = 0, height = 0;
  bool opaque = true;
  Decoration decoration;
  bool clearFrame = false;
  // The photo keeps its proportions and fills the cell: the cell shows the window `crop` of it
  // (fractions of its width and height; the executor recentres a window of other proportions).
  // An empty window is chosen from the photo when the cell is made (core/crops).
  bool fill = false;
  QRectF crop;
  // The person chose the window, so a rebuild with the same photo keeps it.
  bool cropChosen = false;
  bool operator==(const PhotoCell&) const = default;
};

// A photo turned by `degrees` (counter-clockwise on screen) about the middle of the decorated
// cell and centred on (centerX, centerY) of the canvas. The executor makes the rotated photo
// layer: bitmap of the rotated bounds, cell frame cleared first (unless clearLayerFrame, which
// clears the layer bitmap's frame after drawing instead), Tag = round(degrees), location the
// centre +- half the rotated bounds of the decorated cell.
struct Rotation {
  double degrees = 0;
  double centerX = 0, centerY = 0;
  bool clearLayerFrame = false;
  bool operator==(const Rotation&) const = default;
};

// A projective warp: the source rectangle's corners (top-left, top-right, bottom-right,
// bottom-left) go to `to`; each target pixel samples the source at its inversely mapped point,
// bilinear, with everything outside the source transparent.
struct Warp {
  double srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
  std::array<QPointF, 4> to{};
  bool operator==(const Warp&) const = default;
};

// One photo drawn into a composite canvas.
struct SubCell {
  PhotoCell cell;
  QRect target;      // stretched into this rectangle of the canvas (blend)
  int progress = 0;  // progress position reported when this photo is done
  bool operator==(const SubCell&) const = default;
};

// A layer put together from many photos on one flat canvas, then (optionally) warped: the wave's
// strip, a room wall.
struct Composite {
  int canvasWidth = 0, canvasHeight = 0;
  // The canvas of the previous composite item is reused as it stands (not cleared) when the size
  // matches; otherwise a new transparent canvas is made. A room's five walls share one.
  bool reuseCanvas = false;
  std::vector<SubCell> cells;
  bool clearFrame = false;              // canvas frame made transparent after the photos
  std::optional<Warp> warp;             // none: the layer bitmap is a copy of the canvas
  int layerWidth = 0, layerHeight = 0;  // size of the warped layer bitmap
  bool operator==(const Composite&) const = default;
};

struct PlanItem {
  // Skip: the steps before an item (limit, stop, progress, pump) without making a layer, for a
  // place the layout leaves empty.
  enum class Kind { Photo, Composite, Skip };
  Kind kind = Kind::Photo;

  // Before the item: the progress position (when progress >= 0) and a message pump (where the
  // Stop button is pressed), then the layer limit test (when checkLimit), then the stop flag. A
  // composite runs its sub-cells first (stop flag, draw, progress, pump each) and tests the limit
  // and the stop flag before it makes its layer.
  bool checkLimit = true;
  int progress = -1;

  PhotoCell cell;              // Kind::Photo
  Composite composite;         // Kind::Composite
  Decoration layerDecoration;  // applied to a composite's layer bitmap (shadow)

  // Placement: a rotated photo layer, or the bitmap stretched to `location`.
  std::optional<Rotation> rotation;
  FloatRect location;
  // The photo keeps its proportions inside `location`: with a = loaded width / height and
  // r = location width / height, r > a fills the height centred across, otherwise the width
  // centred down.
  bool keepPhotoAspect = false;
  uint8_t masterAlpha = 255;
  bool cropped = true;
  bool withFileName = true;  // the layer's FileName is the photo's path
  bool operator==(const PlanItem&) const = default;
};

// A message box shown before the first item (e.g. an unreadable mask); the build goes on.
struct PlanMessage {
  QString text;
  int flags = 0;  // mb:: flags
  bool operator==(const PlanMessage&) const = default;
};

struct Plan {
  int progressMax = 100;
  std::vector<PlanMessage> messages;
  std::vector<PlanItem> items;
  // Layer limit test before the first item and after the last one.
  bool checkLimitAtStart = false;
  bool checkLimitAtEnd = false;
};

// What a layout takes from files. Layouts read no files: the engine reads these before the
// layout runs and hands them over as data.
// What the engine read of one photo for a layout that takes its proportions.
struct PhotoShape {
  double aspect = 0;  // width / height; 0 when the photo could not be read
  int weight = 1;     // its area relative to an ordinary photo's (a photo marked large); 0 leaves
                      // the photo out (the build could not read it)
  bool operator==(const PhotoShape&) const = default;
};

struct LayoutFiles {
  // The chaos collage's mask; the all-inside fallback when its file could not be used, which
  // maskRead says (the engine asks before building without the shape).
  CollageMask mask;
  Status maskRead;
  // The mosaic's photos, one per photo of the list, in list order.
  std::vector<PhotoShape> photos;
};

// What a layout generator is: the settings, the photo count (at least 1), the program-wide
// random generator and the files it takes in; a plan out, or the failure when none can be made
// (e.g. a grid of 0 rows from a file: the build then makes no layer). Random numbers are drawn in
// the order the layout gives; a layout that reseeds calls random.Randomize().
using LayoutGenerator = Result<Plan> (*)(const CollageSettings& settings, int photoCount,
                                         Random& random, const LayoutFiles& files);

// Where a photo of aspect a (width / height) lies when it keeps its proportions inside `cell`.
inline FloatRect FitAspect(const FloatRect& cell, double a) {
  const double x0 = cell.left, y0 = cell.top, x1 = cell.right, y1 = cell.bottom;
  const double xc = (x0 + x1) / 2, yc = (y0 + y1) / 2;
  const double r = (x1 - x0) / (y1 - y0);
  if (r > a)
    return FloatRect{float(xc - a * (y1 - y0) / 2), float(y0), float(xc + a * (y1 - y0) / 2),
                     float(y1)};
  return FloatRect{float(x0), float(yc - (x1 - x0) / 2 / a), float(x1),
                   float(yc + (x1 - x0) / 2 / a)};
}

// The decoration the settings ask for, without a contour target (callers set it when the frame
// goes inside the cell).
Decoration DecorationFromSettings(const CollageSettings& settings);

}  // namespace tessello
