#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

WayPage::WayPage(SettingsBinder& binder) : StylePage("WaySheet", "way", binder) {
  // The counts also set the photo fractions of the way.
  Form()->addRow("Количество по горизонтали:",
                 Spin("WUDrow", kWUDrow, WUDrowChange, SettingsBinder::Shows("rows")));
  Form()->addRow("Количество по вертикали:",
                 Spin("WUDCol", kWUDCol, WUDColChange, SettingsBinder::Shows("cols")));
  SlimTrackBar* height = Track(
      "WTBheigt", kWTBheigt, [](CollageSettings& s, int p) { WTBheigtChange(s, p, kWTBheigt.max); },
      [](const CollageSettings& s) { return WTBheigtPosition(s, kWTBheigt.max); });
  // The length's formula reads the offset bar, so the offset bar is made first.
  SlimTrackBar* x1 = Track(
      "WTBx1", kWTBx1, [](CollageSettings& s, int p) { WTBx1Change(s, p, kWTBx1.max); },
      [](const CollageSettings& s) { return WTBx1Position(s, kWTBx1.max); });
  SlimTrackBar* length = Track(
      "WTBlength", kWTBlength,
      [x1](CollageSettings& s, int p) {
        WTBlengthChange(s, p, kWTBlength.max, x1->value(), x1->maximum());
      },
      [](const CollageSettings& s) { return WTBlengthPosition(s, kWTBlength.max); });
  Form()->addRow("Высота:", height);
  Form()->addRow("Протяженность:", length);
  Form()->addRow("Смещение:", x1);
}

}  // namespace tessello
