/*
 * Lays out the chaos style's tilt angle, swing and shift controls, then a mask shape group built
 * from the document, program folder and UI host.
 */
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"
#include "gui/masks/mask_shape_group.h"

namespace tessello {

HaosPage::HaosPage(SettingsBinder& binder, CollageDocument& doc, const QString& programFolder,
                   UiHost& ui)
    : StylePage("HaosSheet", "haos", binder),
      maskGroup_(new MaskShapeGroup(doc, programFolder, &ui, this)) {
  Form()->addRow("Угол наклона:", Spin("HaosUDug", "avug"));
  Form()->addRow("Колебание:", Track("HaosTBdug", "dug"));
  Form()->addRow("Смещение:", Track("HaosTBdpos", "dpos"));
  Form()->addRow(maskGroup_);
  // The mask group stores through handlers of its own; this entry only makes Show refresh it, and
  // it ignores the record it is passed.
  Binder().ShowWith([this](const CollageSettings&) { maskGroup_->ShowMask(); });
}

}  // namespace tessello
