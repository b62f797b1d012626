/*
 * Builds the three colour swatches of the background page and reads their brush colours back as
 * Windows colour values, converting each way through the ARGB colour the swatch holds.
 */
#include "gui/wizard/wizard_background_page.h"

#include <QHBoxLayout>

#include "gui/controls/shape_swatch.h"

namespace tessello {

namespace {
// Light green, pale orange and dark brown, as Windows colour values.
constexpr WinColor kSwatches[3] = {0xC0DCC0, 0xFFDF9D, 0x804000};
}  // namespace

WizardBackgroundPage::WizardBackgroundPage(QWidget* parent) : QWidget(parent) {
  setObjectName("BackgroundSheet");
  auto* layout = new QHBoxLayout(this);
  for (int i = 0; i < 3; ++i) {
    swatches_[i] = new ShapeSwatch(this);
    // Names run one-based, WizShape1 to WizShape3, while the swatches_ index runs 0 to 2.
    swatches_[i]->setObjectName(QString("WizShape%1").arg(i + 1));
    swatches_[i]->SetBrushColor(QColor::fromRgba(WinColorToArgb(kSwatches[i])));
    swatches_[i]->setFixedSize(24, 24);
    layout->addWidget(swatches_[i]);
  }
  layout->addStretch(1);
}

// Indexes swatches_ directly, so swatch must be 0, 1 or 2.
WinColor WizardBackgroundPage::Color(int swatch) const {
  return ArgbToWinColor(swatches_[swatch]->BrushColor().rgba());
}

}  // namespace tessello
