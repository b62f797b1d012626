/*
 * Builds the sun style's page: spin boxes for the ray count and ray length and two check boxes,
 * each bound to one schema field, and a ray-rotation bar that stores and shows through its own
 * formulas within kSunRayAngle.
 */
#include <QCheckBox>
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

SunPage::SunPage(SettingsBinder& binder) : StylePage("SunSheet", "sun", binder) {
  Form()->addRow("Количество лучей:", Spin("SunUDray", "raycnt"));
  Form()->addRow("Длина лучей:", Spin("SunUDring", "ringcnt"));
  Form()->addRow("Поворот лучей:",
                 Track("SunTBug", kSunRayAngle, SetSunRayAngle, SunRayAnglePosition));
  Form()->addRow(Check("SunCBCenter", "Центральное фото", true, "doubled"));
  Form()->addRow(Check("SunCBrot", "Поворачивать фотографии", true, "isrot"));
}

}  // namespace tessello
