/*
 * Lays out the ellipse style's controls: depth, rotation angle, radius, and a horizontal and
 * vertical offset group. Most are bound to one schema field by name; depth has its own range,
 * store formula and position formula.
 */
#include <QFormLayout>
#include <QGroupBox>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

EllipsePage::EllipsePage(SettingsBinder& binder) : StylePage("EllipseSheet", "ellipse", binder) {
  Form()->addRow("Глубина коллажа:",
                 Track("ElTBinvdeep", kEllipseDepth, SetEllipseDepth, EllipseDepthPosition));
  Form()->addRow("Угол поворота:", Spin("ElUDug", "ugmax"));
  Form()->addRow("Радиус:", Track("ELTBrad", "picsc"));
  auto* offset = new QGroupBox("Смещение", this);
  offset->setObjectName("ElOffsetGroupBox");
  auto* rows = new QFormLayout(offset);
  rows->addRow("По горизонтали:", Track("ELTBcx", "cx"));
  rows->addRow("По вертикали:", Track("ElTBcy", "cy"));
  Form()->addRow(offset);
}

}  // namespace tessello
