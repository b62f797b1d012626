/*
 * Builds the mosaic style's controls: the gap between photos, bound to the "gap" field, and a
 * shuffle button whose click is passed on as shuffleRequested.
 */
#include <QFormLayout>
#include <QPushButton>

#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

MosaicPage::MosaicPage(SettingsBinder& binder) : StylePage("MosaicSheet", "mosaic", binder) {
  Form()->addRow("Промежуток между фото (пикс.):", Spin("MosaicGapEdit", "gap"));
  auto* shuffle = new QPushButton("Перемешать", this);
  shuffle->setObjectName("MosaicShuffleButton");
  Form()->addRow(shuffle);
  connect(shuffle, &QPushButton::clicked, this, &MosaicPage::shuffleRequested);
}

}  // namespace tessello
