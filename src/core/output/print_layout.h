#pragma once
// Where the collage goes on a printed page: the page's orientation follows the canvas, and the
// user sizes the picture (fitted to the page, at its print size, or by a percentage of the fitted
// size) and anchors it to a side, a corner or the centre of the printable area.

#include <QPageLayout>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <Qt>

namespace tessello {

struct CollageSettings;

// The resolution a collage prints at when nothing chose one.
constexpr int kDefaultPrintDpi = 300;

// The collage's dots per inch: the wizard's choice, else kDefaultPrintDpi.
int PrintDpi(const CollageSettings& settings);

// Landscape when the canvas is wider than high; a square canvas prints portrait.
QPageLayout::Orientation PrintOrientation(int canvasWidth, int canvasHeight);

// The largest rectangle of the picture's proportions inside area, centred in it (enlarging or
// reducing). Empty for an empty picture or area.
QRectF FitCentred(const QSizeF& picture, const QRectF& area);

struct PrintPlacement {
  enum class Scale { FitPage, PrintSize, Percent };
  Scale scale = Scale::FitPage;
  int percent = 100;  // Percent: of the size that fits the page
  int dpi = 300;      // PrintSize: picture pixels per printed inch
  Qt::Alignment align = Qt::AlignCenter;
};

// The rectangle, in points (1/72 inch) from the top-left corner of the printable area of
// areaPoints, that a picture of picture pixels is printed into. A picture larger than the area
// overlaps its edges on the sides the alignment leaves free.
QRectF PlacePicture(const QSizeF& areaPoints, const QSize& picture,
                    const PrintPlacement& placement);

}  // namespace tessello
