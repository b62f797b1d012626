#include <QCheckBox>
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

SunPage::SunPage(SettingsBinder& binder) : StylePage("SunSheet", "sun", binder) {
  Form()->addRow("Количество лучей:", Spin("SunUDray", kSunUDray, SunUDrayChange,
                                           [](const TCollageset& s) { return int(s.raycnt); }));
  Form()->addRow("Длина лучей:", Spin("SunUDring", kSunUDring, SunUDringChange,
                                      [](const TCollageset& s) { return int(s.ringcnt); }));
  Form()->addRow("Поворот лучей:", Track("SunTBug", kSunTBug, SunTBugChange, SunTBugPosition));
  Form()->addRow(Check("SunCBCenter", "Центральное фото", true, SunCBCenterClick,
                       [](const TCollageset& s) { return s.doubled; }));
  Form()->addRow(Check("SunCBrot", "Поворачивать фотографии", true, SunCBrotClick,
                       [](const TCollageset& s) { return s.isrot; }));
}

}  // namespace tessello
