/*
 * Builds the spiral style's page: a box of two radio buttons that chooses the direction through
 * the binder's choice formulas, then a rotation bar with its own store and show formulas, a step
 * bar ranged by the schema, and two check boxes that each edit one schema field. Every control is
 * made and bound first, then added as a row of the page's form.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

SpiralPage::SpiralPage(SettingsBinder& binder) : StylePage("SpiralSheet", "spiral", binder) {
  auto* direction = new QGroupBox("Направление спирали:", this);
  direction->setObjectName("SpiralRG");
  auto* column = new QVBoxLayout(direction);
  auto* items = new QButtonGroup(direction);
  items->setObjectName("SpiralRGItems");
  const char* const captions[] = {"По часовой стрелке", "Против часовой стрелки"};
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(captions[i], direction);
    item->setObjectName(QString("SpiralRGItem%1").arg(i));
    // Each button's id is its index in captions, so the first caption has id 0 and the second id
    // 1; these ids are the values the group reports.
    items->addButton(item, i);
    column->addWidget(item);
  }
  // Checked before the group is bound, so the page starts on the second caption.
  items->button(1)->setChecked(true);
  Binder().Choice(items, SetSpiralDirection, SpiralDirectionIndex);
  Form()->addRow(direction);
  Form()->addRow("Поворот:", Track("SpiralTBrot", kSpiralStartAngle, SetSpiralStartAngle,
                                   SpiralStartAnglePosition));
  // This overload takes its range from the schema's control for "drad" and binds the bar to that
  // same field.
  Form()->addRow("Шаг:", Track("SpiralTBdr", "drad"));
  Form()->addRow(Check("SpiralCBisrot", "Поворачивать фотографии", true, "isrot"));
  Form()->addRow(
      Check("SpiralOptimalBox", "Оптимальное кол-во фотографий", true, "OptimalPhotoForSpiral"));
}

}  // namespace tessello
