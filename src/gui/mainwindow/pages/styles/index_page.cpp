#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>

#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

IndexPage::IndexPage(SettingsBinder& binder) : StylePage("IndexSheet", "index", binder) {
  Form()->addRow("Количество по горизонтали:",
                 Spin("IndexUDrow", kIndexUDrow, IndexUDrowChange,
                      [](const TCollageset& s) { return int(s.rows); }));
  Form()->addRow("Количество по вертикали:",
                 Spin("IndexUDcol", kIndexUDcol, IndexUDcolChange,
                      [](const TCollageset& s) { return int(s.cols); }));
  auto* gaps = new QGroupBox("Отступ (в %):", this);
  auto* rows = new QFormLayout(gaps);
  rows->addRow("По вертикали:", Spin("IndexUDofsy", kIndexUDofsy, IndexUDofsyChange,
                                     [](const TCollageset& s) { return int(s.ofsy); }));
  rows->addRow("По горизонтали:", Spin("IndexUDofsx", kIndexUDofsx, IndexUDofsxChange,
                                       [](const TCollageset& s) { return int(s.ofsx); }));
  Form()->addRow(gaps);
  Form()->addRow(Check("IndexCBprop", "Сохранять пропорции фотографий", true, IndexCBpropClick,
                       [](const TCollageset& s) { return s.doubled; }));
  Form()->addRow(Check("IndexCentralPhotoBox", "Центральное фото", true, IndexCentralPhotoBoxClick,
                       [](const TCollageset& s) { return s.CenterPhoto; }));
}

}  // namespace tessello
