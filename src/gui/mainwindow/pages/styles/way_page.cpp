/*
 * Builds the way style's page: two spin boxes for the counts, which store through their own
 * formulas and are shown from the "rows" and "cols" fields, and three bars for height, length and
 * offset. Each bar's store and show formulas take the maximum of its own range. The offset bar is
 * built before the length bar because the length's store formula captures it and reads its
 * position when it stores.
 */
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

WayPage::WayPage(SettingsBinder& binder) : StylePage("WaySheet", "way", binder) {
  // The counts also set the photo fractions of the way.
  Form()->addRow("Количество по горизонтали:",
                 Spin("WUDrow", kWayRows, SetWayRows, SettingsBinder::Shows("rows")));
  Form()->addRow("Количество по вертикали:",
                 Spin("WUDCol", kWayCols, SetWayCols, SettingsBinder::Shows("cols")));
  // The store and show formulas get kWayHeight.max, the same maximum as the bar's range, so a
  // position maps back to the position it came from.
  SlimTrackBar* height = Track(
      "WTBheigt", kWayHeight, [](CollageSettings& s, int p) { SetWayHeight(s, p, kWayHeight.max); },
      [](const CollageSettings& s) { return WayHeightPosition(s, kWayHeight.max); });
  // The length's formula reads the offset bar, so the offset bar is made first.
  SlimTrackBar* x1 = Track(
      "WTBx1", kWayFarEdgeX,
      [](CollageSettings& s, int p) { SetWayFarEdgeX(s, p, kWayFarEdgeX.max); },
      [](const CollageSettings& s) { return WayFarEdgeXPosition(s, kWayFarEdgeX.max); });
  SlimTrackBar* length = Track(
      "WTBlength", kWayLength,
      [x1](CollageSettings& s, int p) {
        // The offset bar is read at the moment the length is stored, so moving only the offset bar
        // does not store a new length.
        SetWayLength(s, p, kWayLength.max, x1->value(), x1->maximum());
      },
      [](const CollageSettings& s) { return WayLengthPosition(s, kWayLength.max); });
  // Rows are added after all bars exist, so the order on screen (height, length, offset) does not
  // follow the order the bars were built in.
  Form()->addRow("Высота:", height);
  Form()->addRow("Протяженность:", length);
  Form()->addRow("Смещение:", x1);
}

}  // namespace tessello
