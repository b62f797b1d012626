/*
 * A modal editor for a mask bitmap, canvas_, shown in a CanvasView with a zoom bar. The pen and
 * fill tools paint straight into canvas_ from press to release. Each stroke becomes one history
 * step, built from a copy of the canvas taken at the press and the union of the changed
 * rectangles. The text tool keeps one caption as a TextLayer in layers_ and shows it as the view's
 * frame child. The caption reaches canvas_ only when CommitText flattens it in, and that also
 * makes a history step. Fill, clear and invert record steps the same way, and Save writes canvas_
 * as a new user mask.
 */
#include "gui/masks/mask_editor_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_reader.h"
#include "core/layers/text_layer.h"
#include "core/masks/mask_painting.h"
#include "core/masks/mask_store.h"
#include "core/support/rounding.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/selection_rules.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/masks/mask_text_panel.h"
#include "gui/support/language_pictures.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {

// The blank canvas has this size and is white until LoadMask replaces it.
constexpr int kBlankWidth = 800, kBlankHeight = 600;
constexpr Color32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

FloatRect ToFloatRect(const QRect& r) {
  // QRect's right and bottom are inclusive, so 1 is added to get the far edges: QRect(10, 10, 5,
  // 5) has right() 14 and becomes right 15.
  return FloatRect{float(r.left()), float(r.top()), float(r.right() + 1), float(r.bottom() + 1)};
}

// The canvas pixels a layer's location touches.
QRect PixelsOf(const FloatRect& r) {
  // Rounds outward so that every partly covered pixel is included: left 10.5 and right 20.2 become
  // pixels 10 through 21.
  return QRect(QPoint(int(std::floor(r.left)), int(std::floor(r.top))),
               QPoint(int(std::ceil(r.right)), int(std::ceil(r.bottom))));
}

QToolButton* ToolButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QString::fromUtf8(caption));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Text-only buttons that stretch across the panel's width.
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

}  // namespace

MaskEditorDialog::MaskEditorDialog(UiHost* ui, QWidget* owner) : QDialog(owner), ui_(ui) {
  setObjectName("MskForm");
  setWindowTitle("Редактор форм");
  canvas_.SetSize(kBlankWidth, kBlankHeight, kWhite);

  view_ = new CanvasView(this);
  view_->SetPixelated(true);
  view_->SetBackground(&canvas_);
  view_->layerCount = [this] { return layers_.Count(); };
  view_->layerAt = [this](int i) { return layers_.At(i); };
  // The view draws canvas_ as its background and gets the caption layers through these callbacks.
  view_->hitTest = [this](float x, float y) { return layers_.HitTest(x, y); };
  view_->onMouseDown = [this](Layer* layer, Qt::MouseButton button) {
    // The view passes the layer under the press, so a null layer means the press missed the
    // caption.
    onCanvasPressed(button, layer != nullptr);
  };
  view_->onMouseMove = [this](const QPointF& p, Qt::MouseButtons b) { onCanvasMoved(p, b); };
  view_->onMouseUp = [this](Qt::MouseButton) { onCanvasReleased(); };
  view_->onFrameResizing = [](DragKind kind, const FloatRect& old, FloatRect& proposed) {
    // Resizing the caption's frame goes through ApplyAspectRule, which may change the proposed
    // rectangle.
    ApplyAspectRule(kind, old, proposed);
  };
  view_->onFrameMouseUp = [this] { onTextFrameReleased(); };
  // The filter catches Delete on the view to remove the caption.
  view_->installEventFilter(this);
  zoomBar_ = new ZoomBar(view_, this);
  zoomBar_->setObjectName("ZoomPanel");
  zoomBar_->Scale100Button()->setObjectName("Scale100Button");
  view_->onZoomWheel = [this](bool up) { zoomBar_->WheelZoom(up); };
  view_->onResize = [this] { zoomBar_->onViewResized(); };

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addWidget(view_, 1);
  left->addWidget(zoomBar_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(CreateSidePanel());
  resize(1040, 720);

  TranslateForm(this);
  cancel_->setText(Msg("CAPTION_CANCEL"));
  ApplyTextStylePictures(textPanel_->TextBoldButton(), textPanel_->TextItalicButton(),
                         CurrentLanguageId());
  // The pen button is checked at this point, so this shows the pen settings and sets the cross
  // cursor.
  onToolClicked();
  zoomBar_->FitToWindow();
  UpdateUndoButtons();
}

MaskEditorDialog::~MaskEditorDialog() {
  // The view must not reach the layers while they are destroyed.
  view_->SetFrameChild(nullptr);
  view_->layerCount = nullptr;
}

QWidget* MaskEditorDialog::CreateSidePanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("SidePanel");
  panel->setFixedWidth(250);

  auto* toolsBox = new QGroupBox("Инструменты:", panel);
  toolsBox->setObjectName("ToolsBox");
  penButton_ = ToolButton(toolsBox, "PenButton", "Карандаш");
  brushButton_ = ToolButton(toolsBox, "BrushButton", "Заливка");
  textButton_ = ToolButton(toolsBox, "TextButton", "Добавить текст");
  // A QButtonGroup is exclusive by default, so only one tool is checked at a time.
  tools_ = new QButtonGroup(this);
  for (QToolButton* b : {penButton_, brushButton_, textButton_}) {
    b->setCheckable(true);
    tools_->addButton(b);
  }
  penButton_->setChecked(true);
  // buttonClicked also fires for the tool that is already checked. A second click on the text tool
  // therefore commits the caption and adds a fresh one.
  connect(tools_, &QButtonGroup::buttonClicked, this, [this] { onToolClicked(); });
  auto* fillBlack = ToolButton(toolsBox, "FillBlackButton", "Очистить черным цветом");
  auto* fillWhite = ToolButton(toolsBox, "FillWhiteButton", "Очистить белым цветом");
  auto* invert = ToolButton(toolsBox, "InvertButton", "Инвертировать");
  connect(fillBlack, &QToolButton::clicked, this, &MaskEditorDialog::onFillBlackClicked);
  connect(fillWhite, &QToolButton::clicked, this, &MaskEditorDialog::onFillWhiteClicked);
  connect(invert, &QToolButton::clicked, this, &MaskEditorDialog::onInvertClicked);

  undo_ = new QAction("Отменить", this);
  undo_->setObjectName("UndoAction");
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undo_->setToolTip("Отменить (Ctrl+Z)");
  redo_ = new QAction("Повторить", this);
  redo_->setObjectName("RedoAction");
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  redo_->setToolTip("Повторить (Ctrl+Y)");
  // Added to the dialog, the shortcuts work wherever the focus is inside it.
  addAction(undo_);
  addAction(redo_);
  connect(undo_, &QAction::triggered, this, &MaskEditorDialog::onUndoClicked);
  connect(redo_, &QAction::triggered, this, &MaskEditorDialog::onRedoClicked);
  auto* undoButton = ToolButton(toolsBox, "UndoButton", "");
  // The buttons take their text, tooltip and enabled state from the actions.
  undoButton->setDefaultAction(undo_);
  auto* redoButton = ToolButton(toolsBox, "RedoButton", "");
  redoButton->setDefaultAction(redo_);

  auto* tg = new QGridLayout(toolsBox);
  tg->addWidget(penButton_, 0, 0, 1, 2);
  tg->addWidget(brushButton_, 1, 0, 1, 2);
  tg->addWidget(textButton_, 2, 0, 1, 2);
  tg->addWidget(fillBlack, 3, 0, 1, 2);
  tg->addWidget(fillWhite, 4, 0, 1, 2);
  tg->addWidget(invert, 5, 0, 1, 2);
  tg->addWidget(undoButton, 6, 0);
  tg->addWidget(redoButton, 6, 1);

  penSettingsBox_ = new QGroupBox("Параметры:", panel);
  penSettingsBox_->setObjectName("SettingsBox1");
  widthLabel_ = new PlainLabel("Размер:", penSettingsBox_);
  widthLabel_->setObjectName("PenWidthLabel");
  // The pen width runs from 1 to 100 and starts at penWidth_.
  penWidthBar_ = new SlimTrackBar(1, 100, penWidth_, penSettingsBox_);
  penWidthBar_->setObjectName("PenWidthBar");
  widthValue_ = new PlainLabel(QString::number(penWidth_), penSettingsBox_);
  // Shows a number, not a text to translate.
  widthValue_->setObjectName("outPenWidth");
  widthValue_->setMinimumWidth(28);
  connect(penWidthBar_, &QSlider::valueChanged, this, &MaskEditorDialog::onPenWidthChanged);
  auto* colorLabel = new PlainLabel("Цвет:", penSettingsBox_);
  colorLabel->setObjectName("ColorLabel");
  colorShape_ = new ShapeSwatch(penSettingsBox_);
  colorShape_->setObjectName("ColorShape");
  colorShape_->setFixedSize(40, 20);
  colorShape_->SetBrushColor(Qt::black);
  connect(colorShape_, &ShapeSwatch::MouseDown, this, &MaskEditorDialog::onColorSwatchPressed);
  auto* sg = new QGridLayout(penSettingsBox_);
  sg->addWidget(widthLabel_, 0, 0);
  sg->addWidget(penWidthBar_, 0, 1);
  sg->addWidget(widthValue_, 0, 2);
  sg->addWidget(colorLabel, 1, 0);
  sg->addWidget(colorShape_, 1, 1, Qt::AlignLeft);

  textPanel_ = new MaskTextPanel(panel);
  connect(textPanel_, &MaskTextPanel::UpdateText, this, &MaskEditorDialog::UpdateSelectedText);

  auto* save = new QPushButton("Сохранить", panel);
  save->setObjectName("BitBtn2");
  save->setDefault(true);
  connect(save, &QPushButton::clicked, this, &MaskEditorDialog::onSaveClicked);
  cancel_ = new QPushButton(Msg("CAPTION_CANCEL"), panel);
  cancel_->setObjectName("CancelButton");
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(cancel_);

  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(toolsBox);
  // The two parameter groups take turns in one place.
  v->addWidget(penSettingsBox_);
  v->addWidget(textPanel_);
  v->addStretch(1);
  v->addLayout(buttons);
  return panel;
}

TextLayer* MaskEditorDialog::EditedText() const {
  // In this dialog the frame child is only ever null or the caption made by AddText, so the cast
  // holds.
  return static_cast<TextLayer*>(view_->FrameChild());
}

MaskEditorDialog::Tool MaskEditorDialog::CurrentTool() const {
  // Fill is checked first, then text; the pen is the default when neither is checked.
  if (brushButton_->isChecked()) return Tool::Fill;
  if (textButton_->isChecked()) return Tool::Text;
  return Tool::Pen;
}

// Returns false, leaving the canvas untouched, if the path is not a file, cannot be read or gives
// an empty bitmap.
bool MaskEditorDialog::LoadMask(const QString& file) {
  if (!QFileInfo(file).isFile()) return false;
  Bitmap32 loaded;
  if (!LoadPictureToBitmap32(&loaded, file).ok() || loaded.Empty()) return false;
  loaded.drawMode = DrawMode::Opaque;
  canvas_ = std::move(loaded);
  editingMask_ = true;
  // The history is cleared so that undo cannot go back to the blank canvas.
  history_.Clear();
  UpdateUndoButtons();
  view_->CanvasChanged();
  zoomBar_->FitToWindow();
  return true;
}

void MaskEditorDialog::onToolClicked() {
  const Tool tool = CurrentTool();
  penSettingsBox_->setVisible(tool != Tool::Text);
  textPanel_->setVisible(tool == Tool::Text);
  widthLabel_->setEnabled(tool == Tool::Pen);
  penWidthBar_->setEnabled(tool == Tool::Pen);
  // The width is read again from the bar so it stays current across tool changes.
  penWidth_ = penWidthBar_->value();
  // Any caption being placed is flattened before the tool changes, so switching tools never loses
  // it.
  CommitText();
  switch (tool) {
    case Tool::Pen:
      view_->SetIdleCursor(Qt::CrossCursor);
      break;
    case Tool::Fill:
      view_->SetIdleCursor(Qt::PointingHandCursor);
      break;
    case Tool::Text:
      view_->SetIdleCursor(Qt::ArrowCursor);
      AddText();
      break;
  }
}

void MaskEditorDialog::AddText() {
  auto owned = std::make_unique<TextLayer>();
  TextLayer& t = *owned;
  t.Text = Msg("CAPTION_TEXT_DEF");
  t.FontName = QStringLiteral("Arial");
  // The font height is a fifth of the canvas height, rounded half to even: 600 pixels gives 120.
  t.FontHeight = RoundHalfEven(canvas_.Height() * 0.2);
  t.BackGround = bgColor;
  t.BackColor = WinColorToArgb(drawColor_);
  t.Angle = 0;
  t.Iscontur = false;
  t.isshadow = false;
  // The caption is drawn first, because its bitmap's size decides where it goes. It is centred: on
  // an 800-wide canvas a 300-wide caption starts at 250.
  t.draw();
  const float w = float(t.bitmap.Width()), h = float(t.bitmap.Height());
  t.location.left = (float(canvas_.Width()) - w) / 2;
  t.location.top = (float(canvas_.Height()) - h) / 2;
  t.location.right = t.location.left + w;
  t.location.bottom = t.location.top + h;
  // Only one caption exists at a time; any older layer is dropped.
  layers_.Clear();
  layers_.Add(std::move(owned));
  view_->SetFrameChild(&t);
  view_->UpdateCanvasRect(t.location);
  textPanel_->UpdatePanelText(t);
  view_->setFocus();
  // Undo is enabled now even with an empty history, because undo commits the caption and then
  // takes it away.
  UpdateUndoButtons();
}

void MaskEditorDialog::CommitText() {
  TextLayer* text = EditedText();
  if (!text) return;
  // The area is taken before the frame child is detached, while the caption is still reachable.
  const QRect area = PixelsOf(text->location);
  view_->SetFrameChild(nullptr);
  const Bitmap32 before = canvas_;
  // The flattened result replaces canvas_, and the copy taken just before becomes the step's
  // before-state.
  Bitmap32 flat = FlattenLayers(canvas_, layers_);
  flat.drawMode = DrawMode::Opaque;
  canvas_ = std::move(flat);
  layers_.Clear();
  Changed(before, area);
}

void MaskEditorDialog::DeleteText() {
  TextLayer* text = EditedText();
  if (!text) return;
  const FloatRect area = text->location;
  view_->SetFrameChild(nullptr);
  // The caption was never part of canvas_, so removing it records no step; only its area is
  // repainted.
  layers_.Clear();
  view_->UpdateCanvasRect(area);
  // Clicking the pen button runs onToolClicked, which switches back to drawing.
  penButton_->click();
  UpdateUndoButtons();
}

QPoint MaskEditorDialog::CanvasPixel(const QPointF& p) const {
  // Clamps to the canvas: x -3.2 becomes 0, and x 800.5 on an 800-wide canvas becomes 799.
  return QPoint(std::clamp(int(std::floor(p.x())), 0, canvas_.Width() - 1),
                std::clamp(int(std::floor(p.y())), 0, canvas_.Height() - 1));
}

void MaskEditorDialog::onCanvasPressed(Qt::MouseButton button, bool onLayer) {
  view_->setFocus();
  if (!onLayer && EditedText()) {
    // A press beside the caption puts it down and goes back to drawing.
    CommitText();
    penButton_->click();
    down_ = false;
    return;
  }
  // Only the left button draws; other buttons neither start a stroke nor change anything.
  if (button != Qt::LeftButton) return;
  down_ = true;
  const QPoint p = CanvasPixel(view_->PressPoint());
  lastX_ = p.x();
  lastY_ = p.y();
  // The whole canvas is copied at the press, so the stroke can be undone as one step at release.
  strokeBefore_ = canvas_;
  strokeRect_ = QRect();
  // Last point and new point are the same here, so the press itself leaves a dot or a fill.
  DrawTo(p);
}

void MaskEditorDialog::onCanvasMoved(const QPointF& point, Qt::MouseButtons buttons) {
  // Moves draw only while a stroke is running and the left button is still held.
  if (!down_ || !(buttons & Qt::LeftButton)) return;
  DrawTo(CanvasPixel(point));
}

void MaskEditorDialog::onCanvasReleased() {
  if (!down_) return;
  EndStroke();
}

void MaskEditorDialog::DrawTo(QPoint p) {
  QRect changed;
  switch (CurrentTool()) {
    case Tool::Pen:
      changed =
          DrawMaskLine(canvas_, QPoint(lastX_, lastY_), p, penWidth_, WinColorToArgb(drawColor_));
      break;
    case Tool::Fill:
      changed = FloodFillToBorder(canvas_, p, WinColorToArgb(drawColor_));
      break;
    case Tool::Text:
      // Last point and rectangle are still updated, so the union below stays valid for every tool.
      break;  // the frame moves the caption
  }
  lastX_ = p.x();
  lastY_ = p.y();
  // The changed rectangles are united, so the history step covers everything the stroke touched.
  strokeRect_ |= changed;
  Repaint(changed);
}

void MaskEditorDialog::EndStroke() {
  if (!down_) return;
  down_ = false;
  // A stroke that changed nothing leaves no step. The before-copy is dropped either way to free
  // it.
  if (!strokeRect_.isEmpty()) history_.Record(strokeBefore_, canvas_, strokeRect_);
  strokeBefore_ = Bitmap32();
  strokeRect_ = QRect();
  UpdateUndoButtons();
}

void MaskEditorDialog::onTextFrameReleased() {
  TextLayer* text = EditedText();
  // A move keeps the caption's size; only a resize asks for a new font height.
  if (!text || view_->resizeMark != 1) return;
  const FloatRect before = text->location;
  // The caption is offered a font height equal to its frame's new height, then redrawn from its
  // top-left. The old area is repainted, and the frame is set again to fit the new size.
  text->offerh(double(text->location.bottom - text->location.top));
  RedrawAtTopLeft(*text);
  view_->UpdateCanvasRect(before);
  view_->SetFrameChild(text);
  textPanel_->UpdatePanelText(*text);
}

void MaskEditorDialog::UpdateSelectedText() {
  TextLayer* text = EditedText();
  if (!text) return;
  const FloatRect before = text->location;
  textPanel_->ApplyTo(*text);
  // The frame is detached while the caption redraws. Both the old and the new area are repainted,
  // because the size may change.
  view_->SetFrameChild(nullptr);
  RedrawAtTopLeft(*text);
  view_->SetFrameChild(text);
  view_->UpdateCanvasRect(before);
  view_->UpdateCanvasRect(text->location);
}

void MaskEditorDialog::ClearCanvas(bool black) {
  // Nothing happens unless the user answers Yes.
  if (ui_->ShowMessageBox(Msg(black ? "MSG_MASK_FILL_1" : "MSG_MASK_FILL_2"),
                          mb::IconQuestion | mb::YesNo) != MsgResult::Yes)
    return;
  // A running stroke is recorded first, so its step is not merged into the fill.
  EndStroke();
  const Bitmap32 before = canvas_;
  Changed(before, FillMask(canvas_, black ? kBlack : kWhite));
}

void MaskEditorDialog::onFillBlackClicked() { ClearCanvas(true); }
void MaskEditorDialog::onFillWhiteClicked() { ClearCanvas(false); }

void MaskEditorDialog::onInvertClicked() {
  // The caption is flattened first, so it is inverted together with the rest of the canvas.
  CommitText();
  EndStroke();
  const Bitmap32 before = canvas_;
  Changed(before, InvertMask(canvas_));
}

void MaskEditorDialog::onColorSwatchPressed() {
  // The draw colour is toggled, and the swatch is repainted to match.
  drawColor_ = ToggledMaskColor(drawColor_);
  colorShape_->SetBrushColor(QColor::fromRgb(WinColorToArgb(drawColor_)));
}

void MaskEditorDialog::onPenWidthChanged(int position) {
  penWidth_ = position;
  widthValue_->setText(QString::number(position));
}

void MaskEditorDialog::onUndoClicked() {
  // A running stroke is recorded first, so undo takes back that stroke rather than the step before
  // it.
  EndStroke();
  // A caption still being placed is put down first, so that undo takes it away again.
  CommitText();
  // Undo and Redo return the rectangle they changed, and only that rectangle is repainted.
  Repaint(history_.Undo(canvas_));
  UpdateUndoButtons();
}

void MaskEditorDialog::onRedoClicked() {
  EndStroke();
  Repaint(history_.Redo(canvas_));
  UpdateUndoButtons();
}

void MaskEditorDialog::onSaveClicked() {
  EndStroke();
  // The running stroke and the caption are both in canvas_ before it is written.
  CommitText();
  const Result<QString> saved = SaveNewUserMask(canvas_);
  if (!saved.ok()) {
    // The drawing stays open, so nothing is lost; the user can try again or cancel.
    ui_->ShowMessageBox(Msg("MSG_NOT_SAVE_IMAGE") + QStringLiteral("\r\n") + saved.text(),
                        mb::Ok | mb::IconError);
    return;
  }
  // The browser reads this file through SavedFile to select the new mask.
  savedFile_ = *saved;
  accept();
}

void MaskEditorDialog::Changed(const Bitmap32& before, const QRect& rect) {
  // Each edit outside a stroke becomes one step from the given before-copy and rectangle.
  history_.Record(before, canvas_, rect);
  Repaint(rect);
  UpdateUndoButtons();
}

void MaskEditorDialog::Repaint(const QRect& rect) {
  // An empty rectangle repaints nothing.
  if (!rect.isEmpty()) view_->UpdateCanvasRect(ToFloatRect(rect));
}

void MaskEditorDialog::UpdateUndoButtons() {
  undo_->setEnabled(history_.CanUndo() || EditedText() != nullptr);
  redo_->setEnabled(history_.CanRedo());
}

void MaskEditorDialog::keyPressEvent(QKeyEvent* event) {
  // Enter typed into the zoom percentage or the caption's fields ends that entry; it must not
  // reach "Сохранить" and save a drawing that is not finished. Elsewhere it saves as usual.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const auto* combo = qobject_cast<QComboBox*>(focusWidget());
  // Focus in a line edit or an editable combo box swallows Enter; every other key goes on to
  // QDialog.
  if (enter && (qobject_cast<QLineEdit*>(focusWidget()) || (combo && combo->isEditable()))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MaskEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  // Delete removes the caption only while one is being placed; every other key, and Delete without
  // a caption, go on as usual.
  if (watched == view_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && EditedText()) {
    DeleteText();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessello
