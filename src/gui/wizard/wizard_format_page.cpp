/*
 * Builds the format page: a preset list, two side edits, unit and resolution lists, orientation
 * buttons and a grey frame with a white page shape inside it. A preset row sets the sides,
 * orientation, unit and resolution. Editing a side clamps its text and checks the orientation
 * button that fits the sides. Clicking an orientation button swaps the sides when they disagree
 * with it. Changes of the sides end in UpdateFormatPreview, which writes them into the wizard's
 * settings and fits the page shape into the frame, while the pixel size is computed only when
 * CanvasSize is asked.
 */
#include "gui/wizard/wizard_format_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/support/text_helpers.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/spin_edit.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {

// Fixed texts of the list; row i is applied from presets_[i], and ApplyPreset ignores any row
// beyond the preset table.
const char* const kPresetRows[] = {"Фото 10 x 15 см",
                                   "Фото 13 x 18 см",
                                   "Фото 15 x 21 см",
                                   "Фото 20 x 30 см",
                                   "Лист A4",
                                   "Лист A3",
                                   "Монитор 1024 x 768",
                                   "Монитор 1280 x 1024",
                                   "Монитор 1280 x 800",
                                   "Full HD видео 1920х1080"};
// The order must match PageUnit, because Unit() casts the current index straight to it.
const char* const kUnits[] = {"Мм", "См", "Пиксели", "Дюймы"};
// The index, not the text, is turned into dpi by DpiOfResolutionIndex and back by
// ResolutionIndexOfDpi.
const char* const kResolutions[] = {"72 dpi Стандартное", "96 dpi Экранное ", "200 dpi Среднее",
                                    "300 dpi Высокое", "600 dpi Премиум"};
constexpr int kMaxWidthField = 10500, kMaxHeightField = 7000;
constexpr QSize kPreviewFrame(180, 140);

// Labels get object names so the translation file can reach them; it cannot reach unnamed widgets.
QLabel* NamedLabel(const char* text, const char* name, QWidget* parent) {
  auto* label = new PlainLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

// The range starts at 1, so a side never goes below one unit through the edit.
SpinEdit* SideEdit(QWidget* parent, const char* name, int max) {
  auto* edit = new SpinEdit(1, max, 1, parent);
  edit->setObjectName(name);
  // Digits only, at most four typed; the arrows reach the whole range.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), edit));
  return edit;
}

}  // namespace

WizardFormatPage::WizardFormatPage(std::vector<Tformats> presets, CollageSettings* settings,
                                   QWidget* parent)
    : QWidget(parent), presets_(std::move(presets)), settings_(settings) {
  setObjectName("FormatSheet");
  presetList_ = new QListWidget(this);
  presetList_->setObjectName("PresetList");
  for (const char* row : kPresetRows) presetList_->addItem(QString::fromUtf8(row));
  // Marks the rows as fixed texts of the window, so translation treats them as items.
  presetList_->setProperty(kFixedItemsProperty, true);

  width_ = SideEdit(this, "UpDown1", kMaxWidthField);
  height_ = SideEdit(this, "UpDown2", kMaxHeightField);
  unitLabel_ = new PlainLabel(this);
  // It echoes the units list, so it is no text of its own: "out" keeps it out of the template.
  unitLabel_->setObjectName("outUnitLabel");
  units_ = new QComboBox(this);
  units_->setObjectName("ComboBoxUnits");
  for (const char* u : kUnits) units_->addItem(QString::fromUtf8(u));
  // Pixels is only the starting unit; the preset applied at the end of the constructor may change
  // it.
  units_->setCurrentIndex(int(PageUnit::Pixels));
  unitLabel_->setText(units_->currentText());
  resolution_ = new QComboBox(this);
  resolution_->setObjectName("ComboBox2");
  for (const char* r : kResolutions) resolution_->addItem(QString::fromUtf8(r));
  resolution_->setCurrentIndex(1);

  landscape_ = new QRadioButton("Альбомная", this);
  landscape_->setObjectName("orienRButton1");
  portrait_ = new QRadioButton("Книжная", this);
  portrait_->setObjectName("orientrButton2");
  auto* orientation = new QButtonGroup(this);
  orientation->addButton(landscape_);
  orientation->addButton(portrait_);
  // Landscape is the starting state that SetOrientation compares against.
  landscape_->setChecked(true);

  frame_ = new ShapeSwatch(this);
  frame_->setObjectName("Shape2");
  frame_->setFixedSize(kPreviewFrame);
  frame_->SetPen(QPen(QColor(160, 160, 160), 1));
  frame_->SetBrushColor(QColor(224, 224, 224));
  // A child of the frame, so the geometry UpdateFormatPreview gives it is in frame coordinates.
  page_ = new ShapeSwatch(frame_);
  page_->setObjectName("Shape3");
  page_->SetBrushColor(Qt::white);

  auto* size = new QGroupBox("Размер", this);
  size->setObjectName("PageSizeGroupBox");
  auto* grid = new QGridLayout(size);
  grid->addWidget(NamedLabel("Ширина:", "WidthLabel", size), 0, 0);
  grid->addWidget(width_, 0, 1);
  grid->addWidget(unitLabel_, 0, 2);
  grid->addWidget(NamedLabel("Высота:", "HeightLabel", size), 1, 0);
  grid->addWidget(height_, 1, 1);
  grid->addWidget(NamedLabel("Единицы:", "UnitsLabel", size), 2, 0);
  grid->addWidget(units_, 2, 1, 1, 2);
  grid->addWidget(NamedLabel("Разрешение:", "ResolutionLabel", size), 3, 0);
  grid->addWidget(resolution_, 3, 1, 1, 2);
  auto* orient = new QGroupBox("Ориентация", this);
  orient->setObjectName("OrientationGroupBox");
  auto* ol = new QHBoxLayout(orient);
  ol->addWidget(landscape_);
  ol->addWidget(portrait_);
  auto* right = new QVBoxLayout;
  right->addWidget(size);
  right->addWidget(orient);
  right->addWidget(frame_, 0, Qt::AlignHCenter);
  right->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(NamedLabel("Формат:", "FormatLabel", this));
  left->addWidget(presetList_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  // Both signals are connected so that clicking the row already current applies its preset again,
  // restoring values edited since.
  connect(presetList_, &QListWidget::currentRowChanged, this, &WizardFormatPage::ApplyPreset);
  connect(presetList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ApplyPreset(presetList_->row(item)); });
  // textChanged fires on each keystroke, so SideChanged sees half-typed values such as an empty
  // field.
  connect(width_, &QLineEdit::textChanged, this, [this] { SideChanged(width_); });
  connect(height_, &QLineEdit::textChanged, this, [this] { SideChanged(height_); });
  // A unit change only relabels; the numbers in the sides stay and are read in the new unit by
  // CanvasSize.
  connect(units_, &QComboBox::currentIndexChanged, this, &WizardFormatPage::ShowUnit);
  // clicked is emitted only for user clicks, not for setChecked, so selections made by the program
  // go through SetOrientation instead.
  connect(landscape_, &QRadioButton::clicked, this, [this] { SelectOrientation(false); });
  connect(portrait_, &QRadioButton::clicked, this, [this] { SelectOrientation(true); });

  // The list starts with no current row, so setting row 0 signals ApplyPreset; the explicit call
  // applies row 0 either way.
  presetList_->setCurrentRow(0);
  ApplyPreset(0);
}

QWidget* WizardFormatPage::PagePreview() const { return page_; }

bool WizardFormatPage::Portrait() const { return portrait_->isChecked(); }

PageUnit WizardFormatPage::Unit() const { return PageUnit(units_->currentIndex()); }

int WizardFormatPage::Dpi() const { return DpiOfResolutionIndex(resolution_->currentIndex()); }

PixelSize WizardFormatPage::CanvasSize() const {
  return WizardCanvasSize(width_->Value(), height_->Value(), Unit(), Dpi());
}

void WizardFormatPage::ShowUnit() { unitLabel_->setText(units_->currentText()); }

void WizardFormatPage::ApplyPreset(int row) {
  // Also rejects -1, which currentRowChanged sends when the list has no current row.
  if (row < 0 || row >= int(presets_.size())) return;
  const Tformats& preset = presets_[size_t(row)];
  width_->SetValue(preset.w);
  height_->SetValue(preset.h);
  // The sides are set before the orientation, so the swap check meets the preset's own pair and
  // leaves it as it is.
  SetOrientation(preset.orientation == 1);
  // A unit the lookup does not find, shown by a negative index, keeps the current unit.
  if (const int unit = PageUnitIndexOf(preset.units); unit >= 0) units_->setCurrentIndex(unit);
  // Called directly because currentIndexChanged does not fire when the index stays the same.
  ShowUnit();
  resolution_->setCurrentIndex(ResolutionIndexOfDpi(preset.razreshenie));
  UpdateFormatPreview();
}

void WizardFormatPage::SelectOrientation(bool portrait) {
  (portrait ? portrait_ : landscape_)->setChecked(true);
  SwapSidesIfNeeded();
}

void WizardFormatPage::SetOrientation(bool portrait) {
  // No change means no swap: typing 800 × 600 while landscape is checked returns here.
  if (Portrait() == portrait) return;
  SelectOrientation(portrait);
}

void WizardFormatPage::SwapSidesIfNeeded() {
  const int w = width_->Value(), h = height_->Value();
  // Portrait wants h ≥ w and landscape wants w ≥ h, so a square never swaps. For example, portrait
  // with w 1500 and h 1000 becomes w 1000 and h 1500.
  if (Portrait() ? !(h < w) : !(w < h)) return;
  {
    // Both sides change as one; their handlers would judge the half-swapped pair.
    const QSignalBlocker bw(width_), bh(height_);
    width_->SetValue(h);
    height_->SetValue(w);
  }
  UpdateFormatPreview();
}

void WizardFormatPage::SideChanged(SpinEdit* edit) {
  // The rewrite is done with the edit's signals blocked, so it does not re-enter this handler.
  const QString clamped = ClampIntText(edit->text(), edit->Minimum(), edit->Maximum());
  if (clamped != edit->text()) {
    const QSignalBlocker block(edit);
    edit->setText(clamped);
  }
  // An empty or zero field, as while typing, leaves the orientation and the preview alone.
  if (clamped.isEmpty() || clamped.toInt() == 0) return;
  // A square counts as portrait. Because the orientation is taken from the sides themselves, the
  // swap never fires from typing: with h 700 and w 500, portrait is checked and the sides stay.
  SetOrientation(!(height_->Value() < width_->Value()));
  UpdateFormatPreview();
}

void WizardFormatPage::UpdateFormatPreview() {
  // These are the sides in field units, not pixels; Finish later overwrites them with CanvasSize.
  settings_->W = width_->Value();
  settings_->H = height_->Value();
  const QRect page =
      FormatPreviewRect(frame_->width(), frame_->height(), settings_->W, settings_->H);
  page_->setGeometry(page);
  // An empty rectangle hides the page shape rather than drawing it.
  page_->setVisible(!page.isEmpty());
}

}  // namespace tessello
