/*
 * Builds and runs the caption-editing panel. The constructor builds the controls, connects each
 * control's change to ScheduleTextUpdate and listens to the document's selection and resize
 * notices and to the history's aboutToStep. ShowTextLayerInPanel copies the selected TextLayer
 * into the controls with updating_ set, so those changes schedule nothing. A user's change marks
 * the layers edited and restarts a 100 ms single-shot timer. When it fires, UpdateSelectedText
 * writes Values() into the layer as one history change, redraws the layer at its natural size and
 * emits layerRedrawn with the layer's old rectangle.
 */
#include "gui/mainwindow/pages/text_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/text_layer.h"
#include "core/locale/messages.h"
#include "core/undo/undo_history.h"
#include "gui/background/texture_picker_dialog.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/mainwindow/pages/page_controls.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

// Every change restarts the timer, so five bar steps 30 ms apart give a single update 100 ms after
// the last one.
constexpr int kUpdateDelayMs = 100;

// A swatch shows a layer colour without its alpha; a layer colour from a swatch is opaque.
QColor SwatchColor(Color32 c) { return QColor::fromRgb(QRgb(c & 0x00FFFFFFu)); }
// SwatchColor drops the top byte, so 0x80FF0000 shows as 0xFF0000; LayerColor ORs 0xFF000000 back
// in, so that swatch is stored as 0xFFFF0000.
Color32 LayerColor(const QColor& c) { return Color32(c.rgb()) | 0xFF000000u; }

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new PlainLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

// Serves both QPushButton and QToolButton; a checkable button toggles and keeps its state.
template <class Button>
Button* NewButton(QWidget* parent, const char* name, const QString& caption, bool checkable) {
  auto* button = new Button(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setCheckable(checkable);
  return button;
}

}  // namespace

TextPage::TextPage(CollageDocument& doc, UndoHistory& history, FileDialogs& dialogs,
                   TexturePickerDialog& picker, RunPicker runPicker, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      history_(history),
      dialogs_(dialogs),
      picker_(picker),
      runPicker_(std::move(runPicker)) {
  setObjectName("TextSheet");
  timer_.setObjectName("UpdateTextTimer");
  // Single-shot with start() restarting it, so a series of changes ends in exactly one timeout.
  timer_.setSingleShot(true);
  timer_.setInterval(kUpdateDelayMs);
  connect(&timer_, &QTimer::timeout, this, &TextPage::UpdateSelectedText);
  // The controls must exist before ConnectChanges wires their signals.
  BuildControls();
  ConnectChanges();
  connect(&doc_.Notifier(), &DocumentNotifier::selectionChanged, this,
          &TextPage::ShowTextLayerInPanel);
  // The new height goes through the size box, whose change schedules the update.
  connect(&doc_.Notifier(), &DocumentNotifier::textLayerResized, this, [this] {
    TextLayer* layer = SelectedText();
    if (!layer) return;
    // QSpinBox emits valueChanged only when the value differs, so an unchanged height schedules
    // nothing and join stays false unless an earlier change is still pending.
    sizeEdit_->setValue(layer->FontHeight);
    // The redraw this schedules completes the resize, and is undone with it.
    joinNextUpdate_ = timer_.isActive();
  });
  // A caption change still waiting for its redraw becomes its own step before an undo or redo.
  connect(&history_, &UndoHistory::aboutToStep, this, &TextPage::FlushPendingUpdate);
  // Fills the panel from the selection at start, or disables it when the selection is not a
  // caption.
  ShowTextLayerInPanel();
}

void TextPage::BuildControls() {
  auto* column = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  addButton_ = NewButton<QPushButton>(this, "AddTextButton", "Добавить текст", false);
  deleteButton_ = NewButton<QPushButton>(this, "DeleteTextButton", "Удалить текст", false);
  buttons->addWidget(addButton_);
  buttons->addWidget(deleteButton_);
  column->addLayout(buttons);

  auto* textGroup = new QGroupBox("Текст:", this);
  textGroup->setObjectName("TextGroup");
  // Labels go in column 0 and their controls span columns 1 and 2.
  auto* textRows = new QGridLayout(textGroup);
  textEdit_ = new QLineEdit(textGroup);
  textEdit_->setObjectName("TextEdit");
  textRows->addWidget(textEdit_, 0, 0, 1, 3);
  auto* fontLabel = NewLabel(textGroup, "TextFontLabel", "Шрифт:");
  // The installed families, as fontconfig gives them; names are data, not texts to translate.
  fontBox_ = new QFontComboBox(textGroup);
  fontBox_->setObjectName("TextFontBox");
  fontBox_->setMaxVisibleItems(16);
  textRows->addWidget(fontLabel, 1, 0);
  textRows->addWidget(fontBox_, 1, 1, 1, 2);
  auto* sizeLabel = NewLabel(textGroup, "TextSizeLabel", "Размер:");
  sizeEdit_ = new QSpinBox(textGroup);
  sizeEdit_->setObjectName("TextSizeEdit");
  sizeEdit_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // One arrow click changes the height by 5.
  sizeEdit_->setSingleStep(5);
  boldButton_ = NewButton<QToolButton>(textGroup, "TextBoldButton", "Ж", true);
  italicButton_ = NewButton<QToolButton>(textGroup, "TextItalicButton", "К", true);
  QFont bold = boldButton_->font();
  bold.setBold(true);
  boldButton_->setFont(bold);
  QFont italic = italicButton_->font();
  italic.setItalic(true);
  italicButton_->setFont(italic);
  auto* styles = new QHBoxLayout;
  styles->addWidget(sizeEdit_, 1);
  styles->addWidget(boldButton_);
  styles->addWidget(italicButton_);
  textRows->addWidget(sizeLabel, 2, 0);
  textRows->addLayout(styles, 2, 1, 1, 2);
  auto* skewLabel = NewLabel(textGroup, "TextSkewLabel", "Наклон:");
  skewBar_ = new SlimTrackBar(0, 6, 3, textGroup);
  skewBar_->setObjectName("TextSkewBar");
  textRows->addWidget(skewLabel, 3, 0);
  textRows->addWidget(skewBar_, 3, 1, 1, 2);
  shadowBox_ = new QCheckBox("Показывать тень", textGroup);
  shadowBox_->setObjectName("TextShadowBox");
  textRows->addWidget(shadowBox_, 4, 0, 1, 3);
  column->addWidget(textGroup);

  auto* fillGroup = new QGroupBox("Заливка:", this);
  fillGroup->setObjectName("TextFillGroup");
  auto* fillRows = new QVBoxLayout(fillGroup);
  auto* kinds = new QHBoxLayout;
  fillButtons_ = new QButtonGroup(this);
  const char* const names[] = {"TextFillButton1", "TextFillButton2", "TextFillButton3"};
  const char* const captions[] = {"Цвет", "Градиент", "Текстура"};
  for (int i = 0; i < 3; ++i) {
    auto* button = NewButton<QPushButton>(fillGroup, names[i], captions[i], true);
    fillButtons_->addButton(button, i);
    kinds->addWidget(button);
  }
  // Starts on the gradient kind before any layer is shown; SetValues later checks the layer's own
  // kind.
  fillButtons_->button(bgGradient)->setChecked(true);
  fillRows->addLayout(kinds);
  auto* swatches = new QHBoxLayout;
  colorSwatch_ = NewSwatch(fillGroup, "TextColorShape1");
  secondColorSwatch_ = NewSwatch(fillGroup, "TextColorShape2");
  colorSwatch_->SetBrushColor(Qt::white);
  secondColorSwatch_->SetBrushColor(Qt::yellow);
  gradientBox_ = new QComboBox(fillGroup);
  gradientBox_->setObjectName("TextGradientBox");
  gradientBox_->addItems({"Пользовательский", "Луч света", "Радуга"});
  swatches->addWidget(colorSwatch_);
  swatches->addWidget(secondColorSwatch_);
  swatches->addWidget(gradientBox_, 1);
  fillRows->addLayout(swatches);
  textureButton_ =
      NewButton<QPushButton>(fillGroup, "TextTextureButton", "Выбрать текстуру", false);
  // The texture button appears only for the texture kind (see onFillKindClicked).
  textureButton_->hide();
  // The edit is never added to a layout or shown; it only holds the texture path that Values()
  // reads and that onFillKindClicked checks.
  textureEdit_ = new QLineEdit(fillGroup);
  textureEdit_->setObjectName("TextTextureEdit");
  textureEdit_->hide();
  fillRows->addWidget(textureButton_);
  column->addWidget(fillGroup);

  auto* outline = new QGridLayout;
  auto* conturLabel1 = NewLabel(this, "TextConturLabel1", "Толщина контура:");
  conturBar_ = new SlimTrackBar(0, 16, 0, this);
  conturBar_->setObjectName("TextConturBar");
  auto* conturLabel2 = NewLabel(this, "TextConturLabel2", "Цвет контура:");
  conturColor_ = NewSwatch(this, "TextConturColor");
  conturColor_->SetBrushColor(Qt::gray);
  auto* rotateLabel = NewLabel(this, "TextRotateLabel", "Поворот текста:");
  rotateBar_ = new SlimTrackBar(-180, 180, 0, this);
  rotateBar_->setObjectName("TextRotateBar");
  rotateBar_->setTickPosition(QSlider::TicksBelow);
  // One tick every 18 steps of the rotation bar's value.
  rotateBar_->setTickInterval(18);
  resetRotateButton_ = NewButton<QPushButton>(this, "TextResetRotateButton", "Сброс", false);
  outline->addWidget(conturLabel1, 0, 0);
  outline->addWidget(conturBar_, 0, 1, 1, 2);
  outline->addWidget(conturLabel2, 1, 0);
  outline->addWidget(conturColor_, 1, 1);
  outline->addWidget(rotateLabel, 2, 0);
  outline->addWidget(rotateBar_, 2, 1);
  outline->addWidget(resetRotateButton_, 2, 2);
  column->addLayout(outline);
  column->addStretch(1);

  // Every control except the Add button, which stays enabled when no caption is selected.
  editing_ = {deleteButton_, textGroup,      textEdit_,    fontLabel,     fontBox_,
              sizeLabel,     sizeEdit_,      boldButton_,  italicButton_, skewLabel,
              skewBar_,      shadowBox_,     fillGroup,    colorSwatch_,  secondColorSwatch_,
              gradientBox_,  textureButton_, textureEdit_, conturLabel1,  conturBar_,
              conturLabel2,  conturColor_,   rotateLabel,  rotateBar_,    resetRotateButton_};
  // The fill buttons are made in a loop without fields of their own, so they are taken from the
  // group.
  for (QAbstractButton* b : fillButtons_->buttons()) editing_ << b;
}

void TextPage::ConnectChanges() {
  auto change = [this] { ScheduleTextUpdate(); };
  connect(textEdit_, &QLineEdit::textChanged, this, change);
  connect(boldButton_, &QToolButton::clicked, this, change);
  connect(italicButton_, &QToolButton::clicked, this, change);
  connect(shadowBox_, &QCheckBox::clicked, this, change);
  connect(skewBar_, &QSlider::valueChanged, this, change);
  connect(sizeEdit_, &QSpinBox::valueChanged, this, change);
  connect(fontBox_, &QComboBox::currentIndexChanged, this, change);
  connect(conturBar_, &QSlider::valueChanged, this, change);
  connect(rotateBar_, &QSlider::valueChanged, this, change);
  // A real click passes the button's id (0 colour, 1 gradient, 2 texture), the only path that can
  // ask for a texture.
  connect(fillButtons_, &QButtonGroup::idClicked, this, &TextPage::onFillKindClicked);
  // -1 matches no kind, so picking a preset refreshes visibility but never opens the texture
  // picker.
  connect(gradientBox_, &QComboBox::currentIndexChanged, this, [this] { onFillKindClicked(-1); });
  // The swatch is captured by value, so each of the three handlers edits its own swatch.
  for (ShapeSwatch* swatch : {colorSwatch_, secondColorSwatch_, conturColor_})
    connect(swatch, &ShapeSwatch::MouseDown, this,
            [this, swatch] { onColorSwatchPressed(swatch); });
  connect(textureButton_, &QPushButton::clicked, this, &TextPage::ChooseTexture);
  connect(resetRotateButton_, &QPushButton::clicked, this, &TextPage::onResetRotationClicked);
  connect(addButton_, &QPushButton::clicked, this, &TextPage::onAddTextClicked);
  connect(deleteButton_, &QPushButton::clicked, this, &TextPage::onDeleteTextClicked);
}

// Null when nothing is selected or the selection is not a TextLayer.
TextLayer* TextPage::SelectedText() const { return dynamic_cast<TextLayer*>(doc_.Selection()); }

void TextPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refills on every showing, so the page matches the selection of that moment.
  ShowTextLayerInPanel();
}

// -1 when no fill button is checked.
int TextPage::Fill() const { return fillButtons_->checkedId(); }

TextPanelValues TextPage::Values() const {
  TextPanelValues v;
  v.text = textEdit_->text();
  // With no matching face (index -1) the name is empty rather than the greyed placeholder text.
  v.fontName = fontBox_->currentIndex() >= 0 ? fontBox_->currentText() : QString();
  v.fontHeight = sizeEdit_->value();
  v.bold = boldButton_->isChecked();
  v.italic = italicButton_->isChecked();
  v.skewPosition = skewBar_->value();
  v.shadow = shadowBox_->isChecked();
  // With no kind checked, 0xFF is passed on instead of -1.
  v.fill = TextFill(Fill() < 0 ? 0xFF : Fill());
  v.color1 = LayerColor(colorSwatch_->BrushColor());
  v.color2 = LayerColor(secondColorSwatch_->BrushColor());
  v.gradIndex = gradientBox_->currentIndex();
  v.texture = textureEdit_->text();
  v.conturPosition = conturBar_->value();
  v.conturColor = LayerColor(conturColor_->BrushColor());
  v.angle = rotateBar_->value();
  return v;
}

void TextPage::SetValues(const TextPanelValues& v) {
  textEdit_->setText(v.text);
  // A face this machine lacks (a project from another system) stays the layer's name: the box
  // shows it greyed and keeps no choice, so the file is not rewritten to the face drawn instead.
  fontBox_->lineEdit()->setPlaceholderText(v.fontName);
  // MatchFixedString is an exact, case-insensitive match; a missing face gives -1 and leaves the
  // box without a choice.
  fontBox_->setCurrentIndex(fontBox_->findText(v.fontName, Qt::MatchFixedString));
  sizeEdit_->setValue(v.fontHeight);
  boldButton_->setChecked(v.bold);
  italicButton_->setChecked(v.italic);
  skewBar_->setValue(v.skewPosition);
  shadowBox_->setChecked(v.shadow);
  // Set before SelectFill, so a layer whose texture file exists does not open the picker when its
  // texture kind is selected.
  textureEdit_->setText(v.texture);
  colorSwatch_->SetBrushColor(SwatchColor(v.color1));
  secondColorSwatch_->SetBrushColor(SwatchColor(v.color2));
  SelectFill(v.fill);
  gradientBox_->setCurrentIndex(v.gradIndex);
  // Runs even when the kind did not change, so visibility also follows the gradient preset just
  // set.
  onFillKindClicked(-1);
  conturBar_->setValue(v.conturPosition);
  conturColor_->SetBrushColor(SwatchColor(v.conturColor));
  rotateBar_->setValue(v.angle);
}

void TextPage::SelectFill(int kind) {
  // A kind outside the group's ids gives null, and the previous button stays checked.
  QAbstractButton* button = fillButtons_->button(kind);
  // Choosing a kind from code acts like the user's click, but only when the kind changes.
  if (!button || button->isChecked()) return;
  button->setChecked(true);
  onFillKindClicked(kind);
}

void TextPage::ShowTextLayerInPanel() {
  // While set, every change signal raised by SetValues is ignored by ScheduleTextUpdate.
  updating_ = true;
  TextLayer* layer = SelectedText();
  // Without a caption the controls keep their last values and are only disabled.
  for (QWidget* w : editing_) w->setEnabled(layer != nullptr);
  // The layer's values are read together with the panel's current ones into the set the controls
  // show.
  if (layer) SetValues(TextPanelFromLayer(*layer, Values()));
  updating_ = false;
}

void TextPage::ScheduleTextUpdate() {
  // Changes raised while the panel is being filled are not edits.
  if (updating_) return;
  // A series of changes is one step of the history, undone to how the project was before it.
  if (!timer_.isActive()) modifiedBeforeChanges_ = doc_.Modified;
  timer_.start();
  // The project is marked edited at once, not when the timer fires.
  doc_.Edited(DocumentPart::Layers);
}

void TextPage::FlushPendingUpdate() {
  // Nothing happens when no update is pending.
  if (timer_.isActive()) UpdateSelectedText();
}

void TextPage::onFillKindClicked(int kind) {
  const int fill = Fill();
  // Preset 0 of the box is the custom gradient: colour shows the first swatch, a custom gradient
  // both swatches and the box, presets 1 and 2 only the box, and texture only its button.
  const bool custom = fill == bgGradient && gradientBox_->currentIndex() == 0;
  secondColorSwatch_->setVisible(custom);
  colorSwatch_->setVisible(fill == bgColor || custom);
  gradientBox_->setVisible(fill == bgGradient);
  textureButton_->setVisible(fill == bgTexture);
  // Only a click on the texture button asks for a file, and only when the stored path is not an
  // existing file.
  if (kind == bgTexture && !QFileInfo(textureEdit_->text()).isFile()) ChooseTexture();
  ScheduleTextUpdate();
}

void TextPage::onColorSwatchPressed(ShapeSwatch* swatch) {
  const std::optional<QColor> c = dialogs_.Color(swatch->BrushColor());
  // A cancelled dialog leaves the colour and the layer unchanged.
  if (!c) return;
  swatch->SetBrushColor(*c);
  ScheduleTextUpdate();
  doc_.Edited(DocumentPart::Layers);
}

void TextPage::ChooseTexture() {
  // The size list is hidden only while this picker runs and is shown again afterwards, whatever
  // the result.
  picker_.SetSizeListVisible(false);
  if (runPicker_(picker_)) {
    const QString file = picker_.SelectedFile();
    // An empty choice or a path that is not an existing file leaves the texture unchanged.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
      textureEdit_->setText(file);
      ScheduleTextUpdate();
      doc_.Edited(DocumentPart::Layers);
    }
  }
  picker_.SetSizeListVisible(true);
}

void TextPage::onResetRotationClicked() {
  // setValue emits only when the bar was not already at 0; otherwise only the edit mark is set.
  rotateBar_->setValue(0);
  doc_.Edited(DocumentPart::Layers);
}

void TextPage::UpdateSelectedText() {
  // Stopping here lets a direct call from FlushPendingUpdate cancel the timeout still to come.
  timer_.stop();
  // The join flag is read and cleared, so it applies to this one update only.
  const bool join = std::exchange(joinNextUpdate_, false);
  TextLayer* layer = SelectedText();
  // With no caption selected, the pending changes are dropped.
  if (!layer) return;
  // The old rectangle is kept so it can be sent with layerRedrawn.
  const FloatRect before = layer->location;
  UndoHistory::Change change = history_.Begin(*layer, true);
  // The modified state is the one recorded at the start of the series, not the current one.
  change.modifiedBefore = modifiedBeforeChanges_;
  ApplyTextPanel(Values(), *layer);
  // draw sets w and h; the location is then fitted to them.
  layer->draw();
  // The caption shows at its natural size, anchored at its top-left corner.
  layer->location.right = layer->location.left + float(layer->w);
  // Example: left 100, top 50 and a 240×60 render give right 340 and bottom 110.
  layer->location.bottom = layer->location.top + float(layer->h);
  // When join is set, this change merges with the previous step, as after a resize.
  history_.Commit(std::move(change), join);
  emit layerRedrawn(layer, before);
}

void TextPage::onAddTextClicked() {
  CollageDocument& doc = doc_;
  auto caption = std::make_unique<TextLayer>();
  caption->Text = MessageText("CAPTION_TEXT_DEF");
  SetNewCaptionDefaults(*caption, doc.canvas.Height());
  caption->draw();
  // The halving happens before the conversion to float: with integer sizes, a 1000-wide canvas and
  // a 301-wide caption give left 349.
  const float left = float((doc.canvas.Width() - caption->w) / 2);
  const float top = float((doc.canvas.Height() - caption->h) / 2);
  caption->location = {left, top, left + float(caption->w), top + float(caption->h)};
  // The new layer goes through the history so adding it can be undone; the window selects it on
  // layerAdded.
  emit layerAdded(history_.AddLayer(std::move(caption), true));
  // Focus moves to the text box so typing at once replaces the default caption.
  textEdit_->setFocus();
}

void TextPage::onDeleteTextClicked() {
  // Only a selected caption is deleted; the window performs the deletion.
  if (SelectedText()) emit deleteRequested();
}

}  // namespace tessello
