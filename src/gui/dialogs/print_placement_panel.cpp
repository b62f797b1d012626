/*
 * Builds a one-row panel of two combo boxes and a spin box that edit a PrintPlacement, each combo
 * index standing for the row of the same index in a fixed table. The constructor fills the boxes
 * from the tables, picking the row whose value matches the starting placement, then calls Read
 * once and routes every later edit to it. Read copies the controls back into placement_, enables
 * the percentage only for the percent scale, and emits changed, which is how the preview hears of
 * each edit.
 */
#include "gui/dialogs/print_placement_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {

struct ScaleRow {
  PrintPlacement::Scale scale;
  const char* caption;
};
// Combo index i means row i here, both when the box is filled and when Read maps it back, so the
// two can never disagree.
const ScaleRow kScales[] = {
    {PrintPlacement::Scale::FitPage, "Вписать в страницу"},
    {PrintPlacement::Scale::PrintSize, "Размер печати"},
    {PrintPlacement::Scale::Percent, "Масштаб от страницы"},
};

struct AlignRow {
  Qt::Alignment align;
  const char* caption;
};
// A placement whose align matches no row here shows the first row, and Read then writes that row's
// alignment back into placement_.
const AlignRow kAligns[] = {
    {Qt::AlignCenter, "По центру"},
    {Qt::AlignTop | Qt::AlignLeft, "Вверху слева"},
    {Qt::AlignTop | Qt::AlignHCenter, "Вверху по центру"},
    {Qt::AlignTop | Qt::AlignRight, "Вверху справа"},
    {Qt::AlignVCenter | Qt::AlignLeft, "Слева по центру"},
    {Qt::AlignVCenter | Qt::AlignRight, "Справа по центру"},
    {Qt::AlignBottom | Qt::AlignLeft, "Внизу слева"},
    {Qt::AlignBottom | Qt::AlignHCenter, "Внизу по центру"},
    {Qt::AlignBottom | Qt::AlignRight, "Внизу справа"},
};

}  // namespace

PrintPlacementPanel::PrintPlacementPanel(const PrintPlacement& placement) : placement_(placement) {
  setObjectName("PrintPlacementPanel");
  setWindowTitle("Размещение на странице");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 2, 6, 2);

  scale_ = new QComboBox(this);
  scale_->setObjectName("PrintScaleBox");
  for (const ScaleRow& r : kScales) {
    scale_->addItem(QString::fromUtf8(r.caption));
    // Selects the item just added; when no row matches, the box keeps index 0, which the first
    // addItem made current.
    if (r.scale == placement.scale) scale_->setCurrentIndex(scale_->count() - 1);
  }
  percent_ = new QSpinBox(this);
  percent_->setObjectName("PrintPercentEdit");
  // setValue clamps to this range, so a starting percent of 0 shows and is stored as 1.
  percent_->setRange(1, 1000);
  percent_->setSuffix(" %");
  percent_->setValue(placement.percent);
  align_ = new QComboBox(this);
  align_->setObjectName("PrintAlignBox");
  for (const AlignRow& r : kAligns) {
    align_->addItem(QString::fromUtf8(r.caption));
    if (r.align == placement.align) align_->setCurrentIndex(align_->count() - 1);
  }

  auto* scaleLabel = new PlainLabel("Размер:", this);
  scaleLabel->setObjectName("PrintScaleLabel");
  auto* alignLabel = new PlainLabel("Положение:", this);
  alignLabel->setObjectName("PrintAlignLabel");
  row->addWidget(scaleLabel);
  row->addWidget(scale_);
  row->addWidget(percent_);
  row->addSpacing(12);
  row->addWidget(alignLabel);
  row->addWidget(align_);
  row->addStretch(1);
  TranslateForm(this);

  // Runs before any connection, so placement_ already agrees with the controls, and this first
  // changed reaches no outside receiver, which cannot connect before construction ends.
  Read();
  connect(scale_, &QComboBox::currentIndexChanged, this, &PrintPlacementPanel::Read);
  connect(percent_, &QSpinBox::valueChanged, this, &PrintPlacementPanel::Read);
  connect(align_, &QComboBox::currentIndexChanged, this, &PrintPlacementPanel::Read);
}

void PrintPlacementPanel::Read() {
  // An empty box reports -1; std::max turns that into row 0, which each table has.
  placement_.scale = kScales[std::max(0, scale_->currentIndex())].scale;
  placement_.percent = percent_->value();
  placement_.align = kAligns[std::max(0, align_->currentIndex())].align;
  percent_->setEnabled(placement_.scale == PrintPlacement::Scale::Percent);
  emit changed();
}

}  // namespace tessello
