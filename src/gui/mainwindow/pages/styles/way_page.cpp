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
  TSlimTrackBar* height = Track(
      "WTBheigt", kWTBheigt, [](TCollageset& s, int p) { WTBheigtChange(s, p, kWTBheigt.max); },
      [](const TCollageset& s) { return WTBheigtPosition(s, kWTBheigt.max); });
  // The length's formula reads the offset bar, so the offset bar is made first.
  TSlimTrackBar* x1 = Track(
      "WTBx1", kWTBx1, [](TCollageset& s, int p) { WTBx1Change(s, p, kWTBx1.max); },
      [](const TCollageset& s) { return WTBx1Position(s, kWTBx1.max); });
  TSlimTrackBar* length = Track(
      "WTBlength", kWTBlength,
      [x1](TCollageset& s, int p) {
        WTBlengthChange(s, p, kWTBlength.max, x1->value(), x1->maximum());
      },
      [](const TCollageset& s) { return WTBlengthPosition(s, kWTBlength.max); });
  Form()->addRow("Высота:", height);
  Form()->addRow("Протяженность:", length);
  Form()->addRow("Смещение:", x1);
}

}  // namespace tessello
