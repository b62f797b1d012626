#include <QFormLayout>
#include <QLineEdit>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

HaosPage::HaosPage(SettingsBinder& binder)
    : StylePage("HaosSheet", "haos", binder), maskEdit_(new QLineEdit(this)) {
  Form()->addRow("Угол наклона:", Spin("HaosUDug", "avug"));
  Form()->addRow("Колебание:", Track("HaosTBdug", "dug"));
  Form()->addRow("Смещение:", Track("HaosTBdpos", "dpos"));
  maskEdit_->setObjectName("HaosEdit1");
  maskEdit_->setVisible(false);
  Binder().ShowText(maskEdit_, "maskname");
}

}  // namespace tessello
