/*
 * Holds the text controls of the mask editor and turns edits into a single delayed signal. Every
 * control's change signal leads to ScheduleTextUpdate, which restarts a 100 ms single-shot timer;
 * only when it fires is UpdateText emitted, so a burst of typing produces one signal. ApplyTo
 * copies the controls into a TextLayer. UpdatePanelText goes the other way, filling the controls
 * from a layer. While it runs, filling_ keeps those programmatic changes from scheduling an
 * update. The size field is clamped as it is typed, and the colour swatch toggles the text colour
 * on each press.
 */
#include "gui/masks/mask_text_panel.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "core/layers/text_layer.h"
#include "core/masks/mask_painting.h"
#include "core/support/text_helpers.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {
// These bounds serve both the size spin edit and the clamping of typed sizes.
constexpr int kMinSize = 6, kMaxSize = 2500;
}  // namespace

MaskTextPanel::MaskTextPanel(QWidget* parent) : QGroupBox("Параметры текста:", parent) {
  setObjectName("SettingsBox2");
  auto label = [this](const char* name, const char* caption) {
    auto* l = new PlainLabel(QString::fromUtf8(caption), this);
    l->setObjectName(name);
    return l;
  };
  text_ = new QLineEdit(this);
  text_->setObjectName("TextEdit");
  font_ = new QFontComboBox(this);
  font_->setObjectName("TextFontBox");
  font_->setMaxVisibleItems(20);
  size_ = new SpinEdit(kMinSize, kMaxSize, 100, this);
  size_->setObjectName("TextSizeEdit");
  size_->SetIncrement(5);
  bold_ = new QToolButton(this);
  bold_->setObjectName("TextBoldButton");
  bold_->setText("Ж");
  bold_->setToolTip("Полужирный");
  QFont f = bold_->font();
  f.setBold(true);
  bold_->setFont(f);
  italic_ = new QToolButton(this);
  italic_->setObjectName("TextItalicButton");
  italic_->setText("К");
  italic_->setToolTip("Курсив");
  f = italic_->font();
  f.setItalic(true);
  italic_->setFont(f);
  // Being checkable makes the buttons emit toggled, which schedules an update.
  for (QToolButton* b : {bold_, italic_}) b->setCheckable(true);
  colour_ = new ShapeSwatch(this);
  colour_->setObjectName("TextColorShape");
  colour_->setFixedSize(40, 20);
  // Rotation in degrees from −180 to 180, starting at 0.
  rotate_ = new SlimTrackBar(-180, 180, 0, this);
  rotate_->setObjectName("TextRotateBar");
  resetRotate_ = new QToolButton(this);
  resetRotate_->setObjectName("TextResetRotateButton");
  resetRotate_->setText("Сброс");
  timer_ = new QTimer(this);
  timer_->setObjectName("UpdateTextTimer");
  timer_->setInterval(100);
  // Single-shot, and start() restarts a running timer: after changes at 0, 50 and 120 ms,
  // UpdateText fires once, at 220 ms.
  timer_->setSingleShot(true);
  // Sets textColor_ and the swatch together, so the two agree from the start.
  SetTextColor(kWinBlack);

  auto* g = new QGridLayout(this);
  g->addWidget(label("Label5", "Текст:"), 0, 0);
  g->addWidget(text_, 0, 1, 1, 3);
  g->addWidget(label("Label6", "Шрифт:"), 1, 0);
  g->addWidget(font_, 1, 1, 1, 3);
  g->addWidget(label("Label7", "Размер:"), 2, 0);
  g->addWidget(size_, 2, 1);
  g->addWidget(bold_, 2, 2);
  g->addWidget(italic_, 2, 3);
  g->addWidget(label("Label8", "Цвет:"), 3, 0);
  g->addWidget(colour_, 3, 1);
  g->addWidget(label("Label9", "Поворот:"), 4, 0);
  g->addWidget(rotate_, 4, 1, 1, 2);
  g->addWidget(resetRotate_, 4, 3);
  g->setColumnStretch(1, 1);

  connect(text_, &QLineEdit::textChanged, this, &MaskTextPanel::ScheduleTextUpdate);
  connect(font_, &QComboBox::currentIndexChanged, this, &MaskTextPanel::ScheduleTextUpdate);
  // Size edits go through onTextSizeEdited so that the text is clamped before the update is
  // scheduled.
  connect(size_, &QLineEdit::textChanged, this, &MaskTextPanel::onTextSizeEdited);
  connect(bold_, &QToolButton::toggled, this, &MaskTextPanel::ScheduleTextUpdate);
  connect(italic_, &QToolButton::toggled, this, &MaskTextPanel::ScheduleTextUpdate);
  connect(rotate_, &QSlider::valueChanged, this, &MaskTextPanel::ScheduleTextUpdate);
  connect(colour_, &ShapeSwatch::MouseDown, this, &MaskTextPanel::onColorSwatchPressed);
  connect(resetRotate_, &QToolButton::clicked, this, &MaskTextPanel::onResetRotationClicked);
  connect(timer_, &QTimer::timeout, this, [this] {
    timer_->stop();
    emit UpdateText();
  });
}

void MaskTextPanel::ScheduleTextUpdate() {
  // Changes made by UpdatePanelText do not restart the timer.
  if (!filling_) timer_->start();
}

void MaskTextPanel::onTextSizeEdited() {
  // The typed size is replaced by ClampIntText's result for the 6..2500 range whenever the two
  // differ.
  const QString clamped = ClampIntText(size_->text(), kMinSize, kMaxSize);
  if (clamped != size_->text()) {
    // The blocker keeps this rewrite from re-entering onTextSizeEdited through textChanged.
    const QSignalBlocker block(size_);
    size_->setText(clamped);
  }
  ScheduleTextUpdate();
}

void MaskTextPanel::onColorSwatchPressed() {
  // Each press swaps the colour through ToggledMaskColor and schedules the change.
  SetTextColor(ToggledMaskColor(textColor_));
  ScheduleTextUpdate();
}

// setValue emits valueChanged only when the value was not 0 already, and that signal schedules the
// update.
void MaskTextPanel::onResetRotationClicked() { rotate_->setValue(0); }

void MaskTextPanel::SetTextColor(WinColor c) {
  textColor_ = c;
  // The swatch is painted with the ARGB form of the Windows-style colour.
  colour_->SetBrushColor(QColor::fromRgb(WinColorToArgb(c)));
}

void MaskTextPanel::UpdatePanelText(const TextLayer& layer) {
  // filling_ is set for the whole fill, so none of the control signals below schedules an update.
  filling_ = true;
  text_->setText(layer.Text);
  // A face the system has under another name (Arial as Liberation Sans) shows that name, as
  // the caption is drawn in it.
  int font = font_->findText(layer.FontName, Qt::MatchFixedString);
  // When neither name is listed, findText returns −1 and the box shows no font; ApplyTo then keeps
  // the layer's own name.
  if (font < 0)
    font = font_->findText(QFontInfo(QFont(layer.FontName)).family(), Qt::MatchFixedString);
  font_->setCurrentIndex(font);
  size_->setText(QString::number(layer.FontHeight));
  // Each button is checked from its own style bit.
  bold_->setChecked(layer.style & fsBold);
  italic_->setChecked(layer.style & fsItalic);
  SetTextColor(ArgbToWinColor(layer.BackColor));
  rotate_->setValue(layer.Angle);
  filling_ = false;
}

void MaskTextPanel::ApplyTo(TextLayer& layer) const {
  layer.Text = text_->text();
  // With no font of the layer's name installed the box shows none; the name is kept then.
  if (!font_->currentText().isEmpty()) layer.FontName = font_->currentText();
  int height = 0;
  // An unparsable or non-positive size leaves FontHeight as it was.
  if (ParseInt32(size_->text(), &height) && height > 0) layer.FontHeight = height;
  layer.BackColor = WinColorToArgb(textColor_);
  // Only the bold and italic bits are replaced; any other style bits of the layer are kept.
  layer.style = (layer.style & ~(fsBold | fsItalic)) | (bold_->isChecked() ? fsBold : 0) |
                (italic_->isChecked() ? fsItalic : 0);
  layer.Angle = rotate_->value();
}

}  // namespace tessello
