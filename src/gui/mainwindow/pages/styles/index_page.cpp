/*
 * Builds the index grid controls: column and row counts with their own store formulas, vertical
 * and horizontal gap boxes, and three check boxes bound to fields. Checking the fill box disables
 * the proportions box.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>

#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

IndexPage::IndexPage(SettingsBinder& binder) : StylePage("IndexSheet", "index", binder) {
  // The counts also set the photo fractions of the index grid.
  Form()->addRow("Количество по горизонтали:",
                 Spin("IndexUDrow", kIndexRows, SetIndexRows, SettingsBinder::Shows("rows")));
  Form()->addRow("Количество по вертикали:",
                 Spin("IndexUDcol", kIndexCols, SetIndexCols, SettingsBinder::Shows("cols")));
  auto* gaps = new QGroupBox("Отступ (в %):", this);
  gaps->setObjectName("IndexOffsetGroupBox");
  auto* rows = new QFormLayout(gaps);
  rows->addRow("По вертикали:", Spin("IndexUDofsy", "ofsy"));
  rows->addRow("По горизонтали:", Spin("IndexUDofsx", "ofsx"));
  Form()->addRow(gaps);
  QCheckBox* keep = Check("IndexCBprop", "Сохранять пропорции фотографий", true, "doubled");
  Form()->addRow(keep);
  // A filled cell keeps the proportions whatever the other box says.
  QCheckBox* fill = Check("IndexCBfill", "Заполнять ячейки (обрезать фото)", false, "fillCells");
  Form()->addRow(fill);
  // Keeps the proportions box's enabled state in step with each toggle of the fill box, including
  // toggles caused by Show.
  connect(fill, &QCheckBox::toggled, keep, [keep](bool filled) { keep->setEnabled(!filled); });
  // Sets the starting state once, because toggled fires only when the state changes.
  keep->setEnabled(!fill->isChecked());
  Form()->addRow(Check("IndexCentralPhotoBox", "Центральное фото", true, "CenterPhoto"));
}

}  // namespace tessello
