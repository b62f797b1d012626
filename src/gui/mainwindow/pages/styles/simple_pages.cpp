// The pages of the styles without a generator. The main window's refresh does not show their
// settings, so their controls keep what the user set.
#include <QCheckBox>
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

LeafPage::LeafPage(SettingsBinder& binder) : StylePage("LeafSheet", "leaffault", binder) {
  Form()->addRow("Размер:", Track("LeafTBsc", kLeafScale, SetLeafScale, {}));
  Form()->addRow(
      "Наклон:",
      Track("LeafTBPart", kLeafFraction,
            [](CollageSettings& s, int p) { SetLeafFraction(s, p, kLeafFraction.max); }, {}));
  Form()->addRow("Вращение:", Track("LeafTBug", kLeafAngle, SetLeafAngle, {}));
}

SnakePage::SnakePage(SettingsBinder& binder) : StylePage("SnakeSheet", "snake", binder) {}

SimplePage::SimplePage(SettingsBinder& binder) : StylePage("SimpleSheet", "simple foto", binder) {
  Form()->addRow("Размер:", Track("SimTBsize", kSimpleSize, SetSimpleSize,
                                  [](const CollageSettings& s) { return int(s.scale); }));
  // The box stores nothing, though ticking it marks the project modified.
  Form()->addRow(
      Check("CheckBox6", "Сохранять пропорции", true, [](CollageSettings&, bool) {}, {}));
}

}  // namespace tessello
