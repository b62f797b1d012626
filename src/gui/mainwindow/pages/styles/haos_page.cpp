#include <QFormLayout>
#include <QLineEdit>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

HaosPage::HaosPage(SettingsBinder& binder)
    : StylePage("HaosSheet", "haos", binder), maskEdit_(new QLineEdit(this)) {
  Form()->addRow("Угол наклона:", Spin("HaosUDug", kHaosUDug, HaosUDugChange, HaosUDugValue));
  Form()->addRow("Колебание:", Track("HaosTBdug", kHaosTBdug, HaosTBdugChange, HaosTBdugPosition));
  Form()->addRow("Смещение:",
                 Track("HaosTBdpos", kHaosTBdpos, HaosTBdposChange, HaosTBdposPosition));
  maskEdit_->setObjectName("HaosEdit1");
  maskEdit_->setVisible(false);
  Binder().ShowText(maskEdit_, [](const TCollageset& s) { return s.maskname; });
}

}  // namespace tessello
