/*
 * Maps the settings' collage type to its layout function. Also builds the decoration every layout
 * shares from the settings, turning its Windows colour values into ARGB.
 */
#include "core/layouts/layouts.h"

#include "core/layouts/index_grid.h"
#include "core/layouts/mosaic.h"
#include "core/layouts/styles.h"
#include "core/settings/collage_settings.h"
#include "core/support/win_color.h"

namespace tessello {

LayoutGenerator GeneratorForType(int type) {
  switch (type) {
    case 1:
      return &EllipseCollage;
    case 2:
      return &WayCollage;
    case 3:
      return &RoomCollage;
    case 4:
      return &SunCollage;
    case 5:
      return &SpiralCollage;
    case 6:
      return &HaosCollage;
    case 11:
      return &MosaicCollage;
    default:
      // Type 0, the types 7 to 10 and any unknown value all use the index grid.
      return &IndexCollage;
  }
}

Decoration DecorationFromSettings(const CollageSettings& s) {
  Decoration d;
  d.contour = s.ConturEnabled;
  // The contour width is passed on as the settings' percentage, unconverted.
  d.contourPercent = s.ConturW;
  d.contourColor = WinColorToArgb(s.ConturColor);
  d.shadow = s.ShadowEnabled;
  d.shadowSize = s.ShadowW;
  d.shadowColor = WinColorToArgb(s.ShadowColor);
  return d;
}

}  // namespace tessello
