/*
 * Builds the side page that sets the collage background and the photos' contour and shadow, and
 * keeps that page in step with the document's settings. Four radio buttons, whose ids 1 to 4 are
 * the stored background kind, decide which of the colour, gradient, texture and file controls are
 * enabled. Each change the user makes is written into doc_.settings, repaints the canvas through
 * DrawFon where the background is affected, and reports Edited(DocumentPart::Settings). The shown_
 * binder fills the controls from the settings when a project opens or settings are restored.
 * Before a save, the checked radio is written back as the kind.
 */
#include "gui/mainwindow/pages/background_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/background/draw_fon.h"
#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_filters.h"
#include "core/locale/messages.h"
#include "core/settings/settings_schema.h"
#include "gui/background/texture_picker_dialog.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/mainwindow/pages/page_controls.h"

namespace tessello {

namespace {

// The gradient combo lists these in this order, and its row index is what backgroundGradientType
// stores, so reordering the list changes which style a saved index shows.
const char* const kGradientNames[] = {"Радиальный центральный",
                                      "Радиальный верхний",
                                      "Радиальный нижний",
                                      "Радиальный левый",
                                      "Радиальный правый",
                                      "Радиальный угловой 1",
                                      "Радиальный угловой 2",
                                      "Радиальный угловой 3",
                                      "Радиальный угловой 4",
                                      "Горизонтальный",
                                      "Вертикальный",
                                      "Отражённый горизонтальный",
                                      "Отражённый вертикальный",
                                      "Диагональный линейный 1",
                                      "Диагональный линейный 2",
                                      "Диагональный отражённый 1",
                                      "Диагональный отражённый 2",
                                      "Стрела направо",
                                      "Стрела налево",
                                      "Стрела вверх",
                                      "Стрела вниз",
                                      "В форме алмаза",
                                      "В форме бабочки"};

// Captions of the radio buttons with ids 1 to 4, in the order their controls are enabled in
// ShowBackgroundKind: colour, gradient, texture, file.
const char* const kKindCaptions[] = {"Цвет", "Градиент", "Текстура", "Из файла"};

}  // namespace

// The contour and the shadow of the photos have the same controls.
struct PhotoEffect {
  // Object names and captions of the group box, its check box, its size bar and its colour swatch.
  const char *group, *title, *check, *checkCaption, *bar, *swatch;
  // Range given to the size bar.
  controls::ControlRange range;
  // Colour the swatch shows before the binder shows the stored colour on it.
  QColor startColor;
  const char *on, *size, *color;  // fields of the settings schema
  // Write the bar's position and the picked colour into the settings; the colour arrives already
  // converted to WinColor.
  void (*sizeStore)(CollageSettings&, int);
  void (*colorStore)(CollageSettings&, WinColor);
};

namespace {

// Both descriptors have static storage, so the lambdas in CreateEffectGroup can capture them by
// reference for as long as the page lives.
const PhotoEffect kContour{"ConturGroupBox",
                           "Контур для изображений:",
                           "ConturCheckBox",
                           "Рисовать контур",
                           "ConturSizeBar",
                           "ConturColorShape",
                           controls::kContourWidth,
                           Qt::white,
                           "ConturEnabled",
                           "ConturW",
                           "ConturColor",
                           controls::SetContourWidth,
                           controls::SetContourColor};
const PhotoEffect kShadow{"ShadowGroupBox",        "Тень для изображений:",
                          "ShadowCheckBox",        "Рисовать тень",
                          "ShadowSizeBar",         "ShadowColorShape",
                          controls::kShadowSize,   Qt::black,
                          "ShadowEnabled",         "ShadowW",
                          "ShadowColor",           controls::SetShadowSize,
                          controls::SetShadowColor};

}  // namespace

BackgroundPage::BackgroundPage(CollageDocument& doc, SettingsBinder& binder, FileDialogs& dialogs,
                               TexturePickerDialog& picker, RunPicker runPicker, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      dialogs_(dialogs),
      picker_(picker),
      runPicker_(std::move(runPicker)),
      shown_(doc) {
  setObjectName("BackgroundSheet");
  auto* column = new QVBoxLayout(this);
  // The kind group goes first and the apply button last, below the contour and shadow groups.
  column->addWidget(CreateKindGroup());
  auto* bitBtn1 = new QPushButton("Применить настройки", this);
  bitBtn1->setObjectName("BitBtn1");
  // A click is passed on as the page's own buildRequested signal; the page builds nothing itself.
  connect(bitBtn1, &QPushButton::clicked, this, &BackgroundPage::buildRequested);
  column->addWidget(CreateEffectGroup(kContour, binder, conturCheckBox_, conturColorShape_));
  column->addWidget(CreateEffectGroup(kShadow, binder, shadowCheckBox_, shadowColorShape_));
  column->addWidget(bitBtn1);
  column->addStretch(1);

  // Opening a project and restoring settings both refill every control from the settings.
  connect(&doc_.Notifier(), &DocumentNotifier::projectOpened, this,
          &BackgroundPage::ShowLoadedBackground);
  connect(&doc_.Notifier(), &DocumentNotifier::settingsRestored, this,
          &BackgroundPage::ShowLoadedBackground);
  // Before a save, the checked radio is copied into backgroundIndex.
  connect(&doc_.Notifier(), &DocumentNotifier::aboutToSave, this, &BackgroundPage::StoreShownKind);
  // The page starts on the colour kind: this stores kind 1, enables only the colour swatch, paints
  // the canvas when the collage size is set, and reports a settings edit.
  onBackgroundKindClicked(1);
}

QGroupBox* BackgroundPage::CreateKindGroup() {
  auto* group = new QGroupBox("Настройки фона", this);
  group->setObjectName("BackgroundGroupBox");
  backgroundKinds_ = new QButtonGroup(this);
  QRadioButton* radios[4];
  // Button ids run from 1 to 4, so checkedId and idClicked give backgroundIndex directly; the
  // "Tag" property carries the same number.
  for (int k = 1; k <= 4; ++k) {
    radios[k - 1] = new QRadioButton(kKindCaptions[k - 1], group);
    radios[k - 1]->setObjectName(QString("RadioButton%1").arg(k));
    radios[k - 1]->setProperty("Tag", k);
    backgroundKinds_->addButton(radios[k - 1], k);
  }
  radios[0]->setChecked(true);
  colorSwatch_ = NewSwatch(group, "Shape1");
  gradientStartSwatch_ = NewSwatch(group, "Shape2");
  gradientEndSwatch_ = NewSwatch(group, "Shape3");
  gradientStyleBox_ = new QComboBox(group);
  gradientStyleBox_->setObjectName("ComboBox1");
  for (const char* name : kGradientNames) gradientStyleBox_->addItem(QString::fromUtf8(name));
  textureButton_ = new QPushButton("Выбрать текстуру", group);
  textureButton_->setObjectName("TextureButton");
  imageFileEdit_ = new QLineEdit(group);
  imageFileEdit_->setObjectName("FEdit1");
  imageFileEdit_->setReadOnly(true);
  // Clicks into the read-only path box reach eventFilter.
  imageFileEdit_->installEventFilter(this);
  bkgndImageButton_ = new QToolButton(group);
  bkgndImageButton_->setObjectName("BkgndImageButton");
  bkgndImageButton_->setText("...");

  auto* grid = new QGridLayout(group);
  grid->addWidget(radios[0], 0, 0);
  grid->addWidget(colorSwatch_, 0, 1);
  grid->addWidget(radios[1], 1, 0);
  auto* gradientRow = new QHBoxLayout;
  gradientRow->addWidget(gradientStartSwatch_);
  gradientRow->addWidget(gradientEndSwatch_);
  gradientRow->addStretch(1);
  grid->addLayout(gradientRow, 1, 1);
  grid->addWidget(gradientStyleBox_, 2, 0, 1, 2);
  grid->addWidget(radios[2], 3, 0);
  grid->addWidget(textureButton_, 3, 1);
  grid->addWidget(radios[3], 4, 0);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(imageFileEdit_, 1);
  fileRow->addWidget(bkgndImageButton_);
  grid->addLayout(fileRow, 5, 0, 1, 2);

  connect(backgroundKinds_, &QButtonGroup::idClicked, this,
          &BackgroundPage::onBackgroundKindClicked);
  const std::pair<ShapeSwatch*, const char*> swatches[] = {
      {colorSwatch_, "backgroundcolor1"},
      {gradientStartSwatch_, "backgroundcolor2"},
      {gradientEndSwatch_, "backgroundcolor3"}};
  // Each background swatch opens a colour dialog for its own schema field, and shown_ shows that
  // field's stored colour on it.
  for (auto [shape, field] : swatches) {
    const SettingField& f = SettingsBinder::Field(field);
    connect(shape, &ShapeSwatch::MouseDown, this,
            [this, shape, &f] { onColorSwatchPressed(shape, f); });
    shown_.ShowColor(shape, field);
  }
  // Picking a gradient style stores its row index and repaints at once.
  shown_.Combo(
      gradientStyleBox_,
      [this](CollageSettings& s, int index) {
        s.backgroundGradientType = index;
        DrawFon();
      },
      SettingsBinder::Shows("backgroundGRType"));
  connect(textureButton_, &QPushButton::clicked, this, &BackgroundPage::ChooseTexture);
  connect(bkgndImageButton_, &QToolButton::clicked, this, &BackgroundPage::ChooseBackgroundImage);
  // The path box stores what it shows, without marking the project modified by itself.
  connect(imageFileEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // While shown_ fills the box from the settings, the text is not written back. Otherwise, as
    // after ChooseBackgroundImage sets it, the path goes into BackgroundImage.
    if (!shown_.Showing()) doc_.settings.BackgroundImage = text;
  });
  shown_.ShowText(imageFileEdit_, "BackgroundImage");
  // On every Show, the shared texture picker also preselects the stored texture file and size
  // index.
  shown_.ShowWith([this](const CollageSettings& s) {
    picker_.SelectFile(s.BackgroundTexture);
    picker_.SetSizeIndex(s.BackgroundTextureSize);
  });
  return group;
}

QGroupBox* BackgroundPage::CreateEffectGroup(const PhotoEffect& effect, SettingsBinder& binder,
                                             QCheckBox*& check, ShapeSwatch*& swatch) {
  auto* group = new QGroupBox(effect.title, this);
  group->setObjectName(effect.group);
  // check and swatch are out-parameters, so the page keeps the contour and shadow boxes and
  // swatches in its own fields.
  check = NewCheck(group, effect.check, effect.checkCaption, false);
  SlimTrackBar* size = NewTrack(group, effect.bar, effect.range);
  swatch = NewSwatch(group, effect.swatch);
  swatch->SetBrushColor(effect.startColor);
  auto* rows = new QFormLayout(group);
  rows->addRow(check);
  rows->addRow("Размер:", size);
  rows->addRow("Цвет:", swatch);

  // These controls go through the binder passed in, not through shown_.
  binder.Check(check, effect.on);
  // Moving the size bar ticks the box, which runs the box's own handler.
  binder.Track(
      size,
      [box = check, &effect](CollageSettings& s, int p) {
        box->setChecked(true);
        effect.sizeStore(s, p);
      },
      SettingsBinder::Shows(effect.size));
  binder.ShowColor(swatch, effect.color);
  // A cancelled dialog changes nothing. A chosen colour ticks the box, shows on the swatch and is
  // stored, without repainting the canvas.
  connect(swatch, &ShapeSwatch::MouseDown, this, [this, box = check, shape = swatch, &effect] {
    const std::optional<QColor> c = dialogs_.Color(shape->BrushColor());
    if (!c) return;
    box->setChecked(true);
    shape->SetBrushColor(*c);
    effect.colorStore(doc_.settings, ArgbToWinColor(c->rgb()));
    doc_.Edited(DocumentPart::Settings);
  });
  return group;
}

bool BackgroundPage::eventFilter(QObject* watched, QEvent* event) {
  // A click into the read-only path box acts as its "..." button.
  if (watched == imageFileEdit_ && event->type() == QEvent::MouseButtonRelease) {
    ChooseBackgroundImage();
    // Returning true consumes the release, so the box does not handle it further.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BackgroundPage::ShowBackgroundKind(int kind) {
  // For example, kind 2 checks the second radio and enables both gradient swatches and the style
  // box.
  if (QAbstractButton* b = backgroundKinds_->button(kind)) {
    b->setChecked(true);
  } else {
    // A kind with no button, such as 0, unchecks every radio. An exclusive group refuses to
    // uncheck its checked button, so exclusivity is lifted for the loop. With such a kind, every
    // kind control below is disabled.
    backgroundKinds_->setExclusive(false);
    for (QAbstractButton* other : backgroundKinds_->buttons()) other->setChecked(false);
    backgroundKinds_->setExclusive(true);
  }
  colorSwatch_->setEnabled(kind == 1);
  gradientStartSwatch_->setEnabled(kind == 2);
  gradientEndSwatch_->setEnabled(kind == 2);
  gradientStyleBox_->setEnabled(kind == 2);
  textureButton_->setEnabled(kind == 3);
  imageFileEdit_->setEnabled(kind == 4);
  bkgndImageButton_->setEnabled(kind == 4);
}

void BackgroundPage::ShowLoadedBackground() {
  CollageDocument& doc = doc_;
  // Loading stays raised while the controls are filled, so handlers that read it, such as
  // onBackgroundKindClicked for kinds 3 and 4, open no chooser. The canvas is not repainted here.
  doc.Loading = true;
  shown_.Show();
  // setChecked does not emit idClicked, so showing the kind does not run onBackgroundKindClicked.
  ShowBackgroundKind(doc.settings.backgroundIndex);
  doc.Loading = false;
}

void BackgroundPage::StoreShownKind() {
  // checkedId is -1 when no radio is checked, and then the stored kind is kept.
  if (const int kind = backgroundKinds_->checkedId(); kind >= 1 && kind <= 4)
    doc_.settings.backgroundIndex = kind;
}

void BackgroundPage::onBackgroundKindClicked(int kind) {
  CollageSettings& s = doc_.settings;
  s.backgroundIndex = kind;
  ShowBackgroundKind(kind);
  // Colour and gradient need no file and repaint at once. For texture and file, an existing file
  // repaints; a missing one opens its chooser, which repaints by itself whatever the user picks.
  if (kind == 1 || kind == 2) {
    DrawFon();
  } else if (kind == 3) {
    // While loading, the handler returns before reporting an edit.
    if (doc_.Loading) return;
    if (QFileInfo::exists(s.BackgroundTexture)) {
      DrawFon();
    } else {
      ChooseTexture();
    }
  } else if (kind == 4) {
    if (doc_.Loading) return;
    if (QFileInfo::exists(s.BackgroundImage)) {
      DrawFon();
    } else {
      ChooseBackgroundImage();
    }
  }
  // Every path that reaches here reports a settings edit, even when a chooser was cancelled.
  doc_.Edited(DocumentPart::Settings);
}

void BackgroundPage::onColorSwatchPressed(ShapeSwatch* shape, const SettingField& field) {
  // Cancel leaves the swatch and the settings as they were.
  const std::optional<QColor> c = dialogs_.Color(shape->BrushColor());
  if (!c) return;
  shape->SetBrushColor(*c);
  // The dialog's ARGB value is converted to WinColor before it reaches the settings.
  field.SetColour(doc_.settings, ArgbToWinColor(c->rgb()));
  DrawFon();
  doc_.Edited(DocumentPart::Settings);
}

void BackgroundPage::ChooseTexture() {
  // The size list is shown here because this picker is shared with the text panel.
  picker_.SetSizeListVisible(true);
  CollageSettings& s = doc_.settings;
  if (runPicker_(picker_)) {
    const QString file = picker_.SelectedFile();
    // An empty name, or a file that no longer exists, is ignored, and then no edit is reported.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
      s.BackgroundTexture = file;
      s.BackgroundTextureSize = picker_.SizeIndex();
      doc_.Edited(DocumentPart::Settings);
    }
  }
  // Kind 3 is stored and the canvas repainted whether or not a texture was applied, so after
  // Cancel the previously stored texture is drawn.
  s.backgroundIndex = 3;
  DrawFon();
}

void BackgroundPage::ChooseBackgroundImage() {
  const std::optional<QStringList> files = dialogs_.OpenFiles(
      MessageText("CAPTION_OPEN_BACKGROUND"), BackgroundFilter(Messages()), false);
  if (files && !files->isEmpty()) {
    // setText fires textChanged, whose handler stores the path in BackgroundImage; only the first
    // chosen file is used.
    imageFileEdit_->setText(files->first());
    doc_.Edited(DocumentPart::Settings);
  }
  // As in ChooseTexture, the kind is set and the canvas repainted even after Cancel.
  doc_.settings.backgroundIndex = 4;
  DrawFon();
}

void BackgroundPage::DrawFon() {
  // The canvas takes the collage size; the background renderer paints it.
  CollageDocument& doc = doc_;
  // With no collage size, for example W of 0, nothing is resized or announced.
  if (doc.settings.W > 0 && doc.settings.H > 0) {
    // SetSize fills the whole canvas first, and the renderer then paints over it.
    doc.canvas.SetSize(doc.settings.W, doc.settings.H, 0xFFFFFFFFu);
    // The qualified name calls the free renderer; unqualified, name lookup would find this member
    // first.
    tessello::DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
    // Announcing canvasChanged lets the views show the new background.
    emit doc_.Notifier().canvasChanged();
  }
}

}  // namespace tessello
