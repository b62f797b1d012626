// The side panel's pages of the main window: photos, background, collage settings, and the
// refresh that shows the settings in their controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/background/draw_fon.h"
#include "core/support/text_helpers.h"
#include "core/support/win_color.h"
#include "gui/background/texture_form.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/controls/wz_shape.h"
#include "gui/mainwindow/main_form.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"

namespace tessello {

namespace {
// Runs the color through ResolveWinColor first, then unpacks it with red in the low byte, green in
// the next and blue in the third. For example, 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
QColor ToQColor(WinColor c) {
  const WinColor rgb = ResolveWinColor(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
// Packs the color the opposite way, with red in the low byte, green shifted by 8 and blue by 16;
// alpha is dropped. For example, QColor(0x40, 0x80, 0xFF) gives 0x00FF8040.
WinColor ToWinColor(const QColor& c) {
  return WinColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The gradient kinds in the order ComboBox1 lists them. ComboBox1Change stores the combo index
// itself into backgroungGRType, so each entry's position (0 through 22) is the gradient type value
// passed to the background renderer, and reordering the list changes which gradient a stored value
// selects.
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
}  // namespace

// Builds a track bar from the range's min, max and initial value. The object name is required:
// SetTrackShown, PicSizeBarChange and PicSideEditChange find bars by name with findChild, which
// returns the first match, so each name must be unique in the window.
TSlimTrackBar* TMainForm::Track(QWidget* parent, const char* name, controls::ControlRange r) {
  auto* t = new TSlimTrackBar(r.min, r.max, r.initial, parent);
  t->setObjectName(name);
  return t;
}

// Same as Track for a spin edit. PicSideEditChange and SetSpinShown find it by this name, and
// OnSpin reads its Minimum and Maximum for clamping.
TSpinEdit* TMainForm::Spin(QWidget* parent, const char* name, controls::ControlRange r) {
  auto* s = new TSpinEdit(r.min, r.max, r.initial, parent);
  s->setObjectName(name);
  return s;
}

// Sets the initial check state before any handler is connected, so this setChecked runs no formula
// and does not mark the project modified.
QCheckBox* TMainForm::Check(QWidget* parent, const char* name, const QString& caption,
                            bool checked) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setChecked(checked);
  return c;
}

// While UpdateStyleControls fills the controls, updating_ is true, so the valueChanged it causes
// neither writes back into the settings nor marks the project modified. Only a change made by the
// user reaches the formula.
void TMainForm::OnTrack(TSlimTrackBar* bar, std::function<void(TCollageset&, int)> store) {
  connect(bar, &QSlider::valueChanged, this, [this, bar, store](int p) {
    if (updating_) return;
    store(doc_.settings, p);
    SetModified();
  });
}

// The text is clamped to the edit's own Minimum..Maximum before the formula sees it, so a formula
// only gets a value inside the control's range.
void TMainForm::OnSpin(TSpinEdit* edit, std::function<void(TCollageset&, int)> store) {
  connect(edit, &QLineEdit::textChanged, this, [this, edit, store](const QString& text) {
    if (updating_) return;
    const QString clamped = ClampIntText(text, edit->Minimum(), edit->Maximum());
    if (clamped != text) {
      // Blocking the edit's signals keeps this setText from re-entering the same handler with the
      // clamped text.
      const QSignalBlocker block(edit);
      edit->setText(clamped);
    }
    // When the clamped text is empty (for example, the user has just cleared the box), nothing is
    // stored and Modified stays as it was.
    if (clamped.isEmpty()) return;
    store(doc_.settings, clamped.toInt());
    SetModified();
  });
}

// toggled fires on every state change, including setChecked calls from other handlers (the size
// bars and the color swatches), so those calls also run this formula.
void TMainForm::OnCheck(QCheckBox* box, std::function<void(TCollageset&, bool)> store) {
  connect(box, &QCheckBox::toggled, this, [this, store](bool checked) {
    if (updating_) return;
    store(doc_.settings, checked);
    SetModified();
  });
}

// The model holds a pointer to the document's photo list and reads it directly. The selection
// model exists only after setModel, which is why the currentChanged connection comes after it.
QWidget* TMainForm::CreatePhotoPage() {
  auto* page = new QWidget;
  page->setObjectName("PhotoSheet");
  auto* l = new QVBoxLayout(page);
  photoModel_ = new PhotoListModel(&doc_.photos, this);
  photoView_ = new PhotoListView(page);
  photoView_->setModel(photoModel_);
  l->addWidget(photoView_, 1);
  connect(photoView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // Shows the full path of the current row in the third status panel whenever the
            // current photo changes.
            SetStatusPanel(2, photoModel_->PathAt(current.row()));
          });
  connect(photoView_, &QListView::clicked, this, [this] { photoView_->setFocus(); });
  auto* buttons = new QHBoxLayout;
  // Makes one icon tool button with its object name and tooltip, and adds it to the row in
  // creation order.
  auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    buttons->addWidget(b);
    return b;
  };
  // The build button is added before the stretch, so it sits at the left and the four list buttons
  // are pushed to the right.
  QToolButton* make = button("CollageMakeButton", "Создать коллаж", QStyle::SP_MediaPlay);
  connect(make, &QToolButton::clicked, this, &TMainForm::BuildCollageItemClick);
  buttons->addStretch(1);
  connect(button("Add1PhotoButton", "Добавить папку", QStyle::SP_DirOpenIcon),
          &QToolButton::clicked, this, &TMainForm::Add1PhotoButtonClick);
  connect(button("Add2PhotoButton", "Добавить фотографию", QStyle::SP_FileDialogNewFolder),
          &QToolButton::clicked, this, &TMainForm::Add2PhotoButtonClick);
  connect(button("DeletePhotoButton", "Удалить фотографию", QStyle::SP_TrashIcon),
          &QToolButton::clicked, this, &TMainForm::DeletePhotoButtonClick);
  connect(button("ClearPhotoButton", "Очистить", QStyle::SP_DialogResetButton),
          &QToolButton::clicked, this, &TMainForm::ClearPhotoButtonClick);
  l->addLayout(buttons);
  return page;
}

QWidget* TMainForm::CreateBackgroundPage() {
  auto* page = new QWidget;
  page->setObjectName("BackgroundSheet");
  auto* l = new QVBoxLayout(page);

  auto* group = new QGroupBox("Настройки фона", page);
  group->setObjectName("BackgroundGroupBox");
  auto* g = new QGridLayout(group);
  // Button ids 1..4 match backgroundIndex values. idClicked passes the id to RadioButton1Click,
  // and ShowBackgroundKind looks a button up by the same id.
  backgroundKinds_ = new QButtonGroup(this);
  const QString kinds[] = {"Цвет", "Градиент", "Текстура", "Из файла"};
  QRadioButton* radios[4];
  for (int k = 1; k <= 4; ++k) {
    radios[k - 1] = new QRadioButton(kinds[k - 1], group);
    radios[k - 1]->setObjectName(QString("RadioButton%1").arg(k));
    radios[k - 1]->setProperty("Tag", k);
    backgroundKinds_->addButton(radios[k - 1], k);
  }
  // Only the UI state is set here; RadioButton1Click(1) at the end of the page stores kind 1 into
  // the settings.
  radios[0]->setChecked(true);
  auto swatch = [&](const char* name) {
    auto* s = new TWZShape(group);
    s->setObjectName(name);
    s->setFixedSize(40, 20);
    return s;
  };
  // Shape1 is the single color for kind 1; Shape2 and Shape3 are the two gradient colors.
  // ShapeMouseDown maps 1, 2 and 3 to backgroundcolor1, backgroundcolor2 and backgroundcolor3.
  TWZShape* shape1 = swatch("Shape1");
  TWZShape* shape2 = swatch("Shape2");
  TWZShape* shape3 = swatch("Shape3");
  auto* combo = new QComboBox(group);
  combo->setObjectName("ComboBox1");
  // The items are added before currentIndexChanged is connected, so filling the list does not call
  // ComboBox1Change.
  for (const char* n : kGradientNames) combo->addItem(QString::fromUtf8(n));
  auto* texture = new QPushButton("Выбрать текстуру", group);
  texture->setObjectName("TextureButton");
  auto* fedit = new QLineEdit(group);
  fedit->setObjectName("FEdit1");
  // The path box is read-only, so its text changes only through setText from BkgndImageButtonClick
  // or from the refresh. Its events also go to TMainForm::eventFilter.
  fedit->setReadOnly(true);
  fedit->installEventFilter(this);
  auto* imageButton = new QToolButton(group);
  imageButton->setObjectName("BkgndImageButton");
  imageButton->setText("...");

  g->addWidget(radios[0], 0, 0);
  g->addWidget(shape1, 0, 1);
  g->addWidget(radios[1], 1, 0);
  auto* gradRow = new QHBoxLayout;
  gradRow->addWidget(shape2);
  gradRow->addWidget(shape3);
  gradRow->addStretch(1);
  g->addLayout(gradRow, 1, 1);
  g->addWidget(combo, 2, 0, 1, 2);
  g->addWidget(radios[2], 3, 0);
  g->addWidget(texture, 3, 1);
  g->addWidget(radios[3], 4, 0);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fedit, 1);
  fileRow->addWidget(imageButton);
  g->addLayout(fileRow, 5, 0, 1, 2);
  l->addWidget(group);

  // Both this button and the collage page's BuildCollageButton run the same build command.
  auto* bitBtn1 = new QPushButton("Применить настройки", page);
  bitBtn1->setObjectName("BitBtn1");
  connect(bitBtn1, &QPushButton::clicked, this, &TMainForm::BuildCollageItemClick);

  auto* contour = new QGroupBox("Контур для изображений:", page);
  contour->setObjectName("ConturGroupBox");
  auto* cf = new QFormLayout(contour);
  // Contour and shadow both start unchecked. Only the shadow swatch is given a starting color
  // here.
  QCheckBox* conturCheck = Check(contour, "ConturCheckBox", "Рисовать контур", false);
  TSlimTrackBar* conturSize = Track(contour, "ConturSizeBar", controls::kConturSizeBar);
  auto* conturColor = new TWZShape(contour);
  conturColor->setObjectName("ConturColorShape");
  conturColor->setFixedSize(40, 20);
  cf->addRow(conturCheck);
  cf->addRow("Размер:", conturSize);
  cf->addRow("Цвет:", conturColor);
  l->addWidget(contour);

  auto* shadow = new QGroupBox("Тень для изображений:", page);
  shadow->setObjectName("ShadowGroupBox");
  auto* sf = new QFormLayout(shadow);
  QCheckBox* shadowCheck = Check(shadow, "ShadowCheckBox", "Рисовать тень", false);
  TSlimTrackBar* shadowSize = Track(shadow, "ShadowSizeBar", controls::kShadowSizeBar);
  auto* shadowColor = new TWZShape(shadow);
  shadowColor->setObjectName("ShadowColorShape");
  shadowColor->setFixedSize(40, 20);
  shadowColor->SetBrushColor(Qt::black);
  sf->addRow(shadowCheck);
  sf->addRow("Размер:", shadowSize);
  sf->addRow("Цвет:", shadowColor);
  l->addWidget(shadow);
  l->addWidget(bitBtn1);
  l->addStretch(1);

  // Background handlers.
  connect(backgroundKinds_, &QButtonGroup::idClicked, this, &TMainForm::RadioButton1Click);
  // Every swatch shares one handler, told apart by its number.
  connect(shape1, &TWZShape::MouseDown, this, [this] { ShapeMouseDown(1); });
  connect(shape2, &TWZShape::MouseDown, this, [this] { ShapeMouseDown(2); });
  connect(shape3, &TWZShape::MouseDown, this, [this] { ShapeMouseDown(3); });
  // The combo index goes straight into the settings as the gradient type (see kGradientNames).
  connect(combo, &QComboBox::currentIndexChanged, this, &TMainForm::ComboBox1Change);
  connect(texture, &QPushButton::clicked, this, &TMainForm::TextureButtonClick);
  connect(imageButton, &QToolButton::clicked, this, &TMainForm::BkgndImageButtonClick);
  // The chosen background file reaches the settings only through this handler.
  // BkgndImageButtonClick sets the box text, and this handler copies it into BackgroundImage
  // unless the refresh is filling the controls.
  connect(fedit, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!updating_) doc_.settings.BackgroundImage = t;
  });
  // Contour and shadow: the size bars tick their box, which runs the box's own handler.
  OnCheck(conturCheck, controls::ConturCheckBoxClick);
  // Dragging the size bar ticks the contour box first. If the box was unchecked, its toggled
  // handler runs ConturCheckBoxClick before the size is stored.
  connect(conturSize, &QSlider::valueChanged, this, [this, conturCheck](int p) {
    if (updating_) return;
    conturCheck->setChecked(true);
    controls::ConturSizeBarChange(doc_.settings, p);
    SetModified();
  });
  connect(conturColor, &TWZShape::MouseDown, this, &TMainForm::ConturColorShapeMouseDown);
  OnCheck(shadowCheck, controls::ShadowCheckBoxClick);
  // Same order as the contour bar: tick the shadow box (running ShadowCheckBoxClick if its state
  // changes), then store the size.
  connect(shadowSize, &QSlider::valueChanged, this, [this, shadowCheck](int p) {
    if (updating_) return;
    shadowCheck->setChecked(true);
    controls::ShadowSizeBarChange(doc_.settings, p);
    SetModified();
  });
  connect(shadowColor, &TWZShape::MouseDown, this, &TMainForm::ShadowColorShapeMouseDown);
  // Stores background kind 1, enables only its controls, and draws the background when the collage
  // has a size. Because it also sets Modified, the next line clears it so a fresh window does not
  // start as changed.
  RadioButton1Click(1);
  Modified = false;
  return page;
}

QWidget* TMainForm::CreateCollagePage() {
  auto* page = new QWidget;
  page->setObjectName("CollageSheet");
  // The style pages must exist in this stack before ShowCollageSettings runs, because it indexes
  // the stack by collage type.
  pageControlCollag_ = new QStackedWidget(page);
  pageControlCollag_->setObjectName("PageControlCollag");
  CreateStylePages(pageControlCollag_);

  sizeGroupBox_ = new QGroupBox("Размер изображений:", page);
  sizeGroupBox_->setObjectName("SizeGroupBox");
  auto* sf = new QFormLayout(sizeGroupBox_);
  TSlimTrackBar* bar = Track(sizeGroupBox_, "PicSizeBar", controls::kPicSizeBar);
  TSpinEdit* w = Spin(sizeGroupBox_, "PicWEdit", controls::kPicWEdit);
  TSpinEdit* h = Spin(sizeGroupBox_, "PicHEdit", controls::kPicHEdit);
  sf->addRow(bar);
  sf->addRow("Ширина:", w);
  sf->addRow("Высота:", h);
  // The photo size controls use their own handlers instead of OnTrack and OnSpin, because the bar
  // and the two edits must update each other.
  connect(bar, &QSlider::valueChanged, this, &TMainForm::PicSizeBarChange);
  connect(w, &QLineEdit::textChanged, this, &TMainForm::PicWEditChange);
  connect(h, &QLineEdit::textChanged, this, &TMainForm::PicHEditChange);

  createCollagePanel2_ = new QWidget(page);
  createCollagePanel2_->setObjectName("CreateCollagePanel2");
  auto* pl = new QHBoxLayout(createCollagePanel2_);
  auto* build = new QPushButton("Применить настройки", createCollagePanel2_);
  build->setObjectName("BuildCollageButton");
  pl->addWidget(build);
  connect(build, &QPushButton::clicked, this, &TMainForm::BuildCollageItemClick);

  auto* l = new QVBoxLayout(page);
  l->addWidget(pageControlCollag_);
  l->addWidget(sizeGroupBox_);
  l->addWidget(createCollagePanel2_);
  l->addStretch(1);
  return page;
}

// Page order is the collage type: ShowCollageSettings shows page INDEX-1, so the ten pages must
// stay in type order 1..10.
void TMainForm::CreateStylePages(QStackedWidget* pages) {
  using namespace controls;
  // Each page keeps its caption in the TabCaption property. WrapAllRows puts each label above its
  // control so the narrow side panel fits.
  auto newPage = [&](const char* name, const QString& caption) {
    auto* p = new QWidget;
    p->setObjectName(name);
    p->setProperty("TabCaption", caption);
    pages->addWidget(p);
    auto* f = new QFormLayout(p);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    return std::make_pair(p, f);
  };
  {  // 1 ellipse
    auto [p, f] = newPage("EllipseSheet", "ellipse");
    auto* a = Track(p, "ElTBinvdeep", kElTBinvdeep);
    auto* b = Spin(p, "ElUDug", kElUDug);
    auto* c = Track(p, "ELTBrad", kELTBrad);
    auto* d = Track(p, "ELTBcx", kELTBcx);
    auto* e = Track(p, "ElTBcy", kElTBcy);
    f->addRow("Глубина коллажа:", a);
    f->addRow("Угол поворота:", b);
    f->addRow("Радиус:", c);
    auto* g = new QGroupBox("Смещение", p);
    auto* gf = new QFormLayout(g);
    gf->addRow("По горизонтали:", d);
    gf->addRow("По вертикали:", e);
    f->addRow(g);
    // Each control's formula is connected after the control is added to the layout. The formulas
    // themselves live in controls.
    OnTrack(a, ElTBinvdeepChange);
    OnSpin(b, ElUDugChange);
    OnTrack(c, ELTBradChange);
    OnTrack(d, ELTBcxChange);
    OnTrack(e, ElTBcyChange);
  }
  {  // 2 way
    auto [p, f] = newPage("WaySheet", "way");
    auto* rows = Spin(p, "WUDrow", kWUDrow);
    auto* cols = Spin(p, "WUDCol", kWUDCol);
    auto* height = Track(p, "WTBheigt", kWTBheigt);
    auto* length = Track(p, "WTBlength", kWTBlength);
    auto* x1 = Track(p, "WTBx1", kWTBx1);
    f->addRow("Количество по горизонтали:", rows);
    f->addRow("Количество по вертикали:", cols);
    f->addRow("Высота:", height);
    f->addRow("Протяженность:", length);
    f->addRow("Смещение:", x1);
    OnSpin(rows, WUDrowChange);
    OnSpin(cols, WUDColChange);
    // The way formulas also need each bar's maximum. The length formula additionally reads the
    // offset bar's current value and maximum, so it depends on x1 at the moment of the change.
    OnTrack(height, [height](TCollageset& s, int v) { WTBheigtChange(s, v, height->maximum()); });
    OnTrack(length, [length, x1](TCollageset& s, int v) {
      WTBlengthChange(s, v, length->maximum(), x1->value(), x1->maximum());
    });
    OnTrack(x1, [x1](TCollageset& s, int v) { WTBx1Change(s, v, x1->maximum()); });
  }
  {  // 3 room
    auto [p, f] = newPage("RoomSheet", "room");
    auto* sc = Track(p, "RoomTBsc", kRoomTBsc);
    auto* cx = Track(p, "RoomTBcx", kRoomTBcx);
    auto* cy = Track(p, "RoomTBcy", kRoomTBcy);
    auto* rows = Spin(p, "RoomRowsEdit", kRoomRowsEdit);
    auto* cols = Spin(p, "RoomColsEdit", kRoomColsEdit);
    auto* oy = Spin(p, "RoomOfsY", kRoomOfsY);
    auto* ox = Spin(p, "RoomOfsX", kRoomOfsX);
    f->addRow("Глубина коллажа:", sc);
    f->addRow("По горизонтали:", cx);
    f->addRow("По вертикали:", cy);
    f->addRow("Количество по горизонтали:", rows);
    f->addRow("Количество по вертикали:", cols);
    f->addRow("Отступ по вертикали:", oy);
    f->addRow("Отступ по горизонтали:", ox);
    OnTrack(sc, RoomTBscChange);
    OnTrack(cx, RoomTBcxChange);
    OnTrack(cy, RoomTBcyChange);
    OnSpin(rows, RoomRowsEditChange);
    OnSpin(cols, RoomColsEditChange);
    OnSpin(oy, RoomOfsYChange);
    OnSpin(ox, RoomOfsXChange);
  }
  {  // 4 sun
    auto [p, f] = newPage("SunSheet", "sun");
    auto* ray = Spin(p, "SunUDray", kSunUDray);
    auto* ring = Spin(p, "SunUDring", kSunUDring);
    auto* ug = Track(p, "SunTBug", kSunTBug);
    auto* center = Check(p, "SunCBCenter", "Центральное фото", true);
    auto* rot = Check(p, "SunCBrot", "Поворачивать фотографии", true);
    f->addRow("Количество лучей:", ray);
    f->addRow("Длина лучей:", ring);
    f->addRow("Поворот лучей:", ug);
    f->addRow(center);
    f->addRow(rot);
    OnSpin(ray, SunUDrayChange);
    OnSpin(ring, SunUDringChange);
    OnTrack(ug, SunTBugChange);
    OnCheck(center, SunCBCenterClick);
    OnCheck(rot, SunCBrotClick);
  }
  {  // 5 spiral
    auto [p, f] = newPage("SpiralSheet", "spiral");
    auto* rg = new QGroupBox("Направление спирали:", p);
    rg->setObjectName("SpiralRG");
    auto* rl = new QVBoxLayout(rg);
    // The button ids 0 and 1 are what SpiralRGClick receives and what SpiralRGItemIndex must
    // return for the refresh to check a button.
    auto* group = new QButtonGroup(rg);
    group->setObjectName("SpiralRGItems");
    const QString items[] = {"По часовой стрелке", "Против часовой стрелки"};
    for (int i = 0; i < 2; ++i) {
      auto* r = new QRadioButton(items[i], rg);
      r->setObjectName(QString("SpiralRGItem%1").arg(i));
      group->addButton(r, i);
      rl->addWidget(r);
    }
    // The second direction is checked by default.
    group->button(1)->setChecked(true);
    auto* rot = Track(p, "SpiralTBrot", kSpiralTBrot);
    auto* dr = Track(p, "SpiralTBdr", kSpiralTBdr);
    auto* isrot = Check(p, "SpiralCBisrot", "Поворачивать фотографии", true);
    auto* optimal = Check(p, "SpiralOptimalBox", "Оптимальное кол-во фотографий", true);
    f->addRow(rg);
    f->addRow("Поворот:", rot);
    f->addRow("Шаг:", dr);
    f->addRow(isrot);
    f->addRow(optimal);
    // The direction is a button group, not a check box, so it gets its own connection with the
    // same updating_ guard and Modified rule as OnCheck.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
      if (updating_) return;
      SpiralRGClick(doc_.settings, id);
      SetModified();
    });
    OnTrack(rot, SpiralTBrotChange);
    OnTrack(dr, SpiralTBdrChange);
    OnCheck(isrot, SpiralCBisrotClick);
    OnCheck(optimal, SpiralOptimalBoxClick);
  }
  {  // 6 chaos
    auto [p, f] = newPage("HaosSheet", "haos");
    auto* ug = Spin(p, "HaosUDug", kHaosUDug);
    auto* dug = Track(p, "HaosTBdug", kHaosTBdug);
    auto* dpos = Track(p, "HaosTBdpos", kHaosTBdpos);
    // Hidden and connected to nothing. Its only writer is the refresh, which fills it from
    // maskname.
    auto* mask = new QLineEdit(p);
    mask->setObjectName("HaosEdit1");
    mask->setVisible(false);
    f->addRow("Угол наклона:", ug);
    f->addRow("Колебание:", dug);
    f->addRow("Смещение:", dpos);
    OnSpin(ug, HaosUDugChange);
    OnTrack(dug, HaosTBdugChange);
    OnTrack(dpos, HaosTBdposChange);
  }
  {  // 7 index grid
    auto [p, f] = newPage("IndexSheet", "index");
    auto* rows = Spin(p, "IndexUDrow", kIndexUDrow);
    auto* cols = Spin(p, "IndexUDcol", kIndexUDcol);
    auto* oy = Spin(p, "IndexUDofsy", kIndexUDofsy);
    auto* ox = Spin(p, "IndexUDofsx", kIndexUDofsx);
    auto* prop = Check(p, "IndexCBprop", "Сохранять пропорции фотографий", true);
    auto* central = Check(p, "IndexCentralPhotoBox", "Центральное фото", true);
    f->addRow("Количество по горизонтали:", rows);
    f->addRow("Количество по вертикали:", cols);
    auto* g = new QGroupBox("Отступ (в %):", p);
    auto* gf = new QFormLayout(g);
    gf->addRow("По вертикали:", oy);
    gf->addRow("По горизонтали:", ox);
    f->addRow(g);
    f->addRow(prop);
    f->addRow(central);
    OnSpin(rows, IndexUDrowChange);
    OnSpin(cols, IndexUDcolChange);
    OnSpin(oy, IndexUDofsyChange);
    OnSpin(ox, IndexUDofsxChange);
    OnCheck(prop, IndexCBpropClick);
    OnCheck(central, IndexCentralPhotoBoxClick);
  }
  {  // 8 leaffault
    auto [p, f] = newPage("LeafSheet", "leaffault");
    auto* sc = Track(p, "LeafTBsc", kLeafTBsc);
    auto* part = Track(p, "LeafTBPart", kLeafTBPart);
    auto* ug = Track(p, "LeafTBug", kLeafTBug);
    f->addRow("Размер:", sc);
    f->addRow("Наклон:", part);
    f->addRow("Вращение:", ug);
    OnTrack(sc, LeafTBscChange);
    // The formula gets the bar's maximum along with its position.
    OnTrack(part, [part](TCollageset& s, int v) { LeafTBPartChange(s, v, part->maximum()); });
    OnTrack(ug, LeafTBugChange);
  }
  // The page has no controls, but it must exist so that the pages after it keep their
  // type-minus-one index.
  newPage("SnakeSheet", "snake");  // 9: a page without controls
  {                                // 10 simple foto
    auto [p, f] = newPage("SimpleSheet", "simple foto");
    auto* size = Track(p, "SimTBsize", kSimTBsize);
    auto* keep = Check(p, "CheckBox6", "Сохранять пропорции", true);
    f->addRow("Размер:", size);
    f->addRow(keep);
    OnTrack(size, SimTBsizeChange);
    // The formula for CheckBox6 does nothing, so toggling it only marks the project modified; the
    // refresh never sets this box.
    OnCheck(keep, [](TCollageset&, bool) {});
  }
}

// For example, INDEX 3 shows page index 2 (RoomSheet). INDEX 0, or any value above the page count,
// hides the whole stack.
void TMainForm::ShowCollageSettings() {
  const int type = doc_.settings.INDEX;
  // Type 0 (and any type without a page) shows no style page.
  if (type >= 1 && type <= pageControlCollag_->count()) {
    pageControlCollag_->setCurrentIndex(type - 1);
    // The stack is as tall as its current page only, so the photo size group sits right under
    // the style's controls instead of below the tallest page's height.
    for (int i = 0; i < pageControlCollag_->count(); ++i)
      pageControlCollag_->widget(i)->setSizePolicy(
          QSizePolicy::Preferred, i == type - 1 ? QSizePolicy::Maximum : QSizePolicy::Ignored);
    // adjustSize applies the new size policies at once, so the layout shrinks the stack to the
    // visible page.
    pageControlCollag_->adjustSize();
    pageControlCollag_->currentWidget()->setVisible(true);
    pageControlCollag_->setVisible(true);
  } else {
    pageControlCollag_->setVisible(false);
  }
  // Way, Room and Index set their layout with their own row and column controls, so the photo size
  // group is hidden for them.
  const bool hideSize =
      type == collage_type::Way || type == collage_type::Room || type == collage_type::Index;
  sizeGroupBox_->setVisible(!hideSize);
}

// The formula turns the bar position into a width and height and stores them. The two edits are
// filled with signals blocked, so their handlers do not run PicSideEditChange and push the bar
// back.
void TMainForm::PicSizeBarChange() {
  if (updating_) return;
  auto* bar = findChild<TSlimTrackBar*>("PicSizeBar");
  const controls::PicEditValues v = controls::PicSizeBarChange(doc_.settings, bar->value());
  auto* w = findChild<TSpinEdit*>("PicWEdit");
  auto* h = findChild<TSpinEdit*>("PicHEdit");
  {
    const QSignalBlocker bw(w), bh(h);
    w->setText(QString::number(v.width));
    h->setText(QString::number(v.height));
  }
  SetModified();
}

void TMainForm::PicWEditChange() {
  // Passes the collage's current width, read at call time. PicSideEditChange stores nothing while
  // that side is zero or below.
  PicSideEditChange("PicWEdit", doc_.settings.W, controls::PicWEditChange);
}

void TMainForm::PicHEditChange() {
  // Same as PicWEditChange, with the collage height.
  PicSideEditChange("PicHEdit", doc_.settings.H, controls::PicHEditChange);
}

// The formula stores the typed side and returns the matching size-bar position. That position is
// set with the bar's signals blocked, so PicSizeBarChange does not recompute both edits from it.
void TMainForm::PicSideEditChange(const char* editName, int canvasSide,
                                  int (*store)(TCollageset&, int)) {
  if (updating_) return;
  auto* edit = findChild<TSpinEdit*>(editName);
  const QString clamped = ClampIntText(edit->text(), edit->Minimum(), edit->Maximum());
  if (clamped != edit->text()) {
    const QSignalBlocker b(edit);
    edit->setText(clamped);
  }
  // With no collage size yet, the clamped text still shows in the box, but nothing is stored and
  // Modified is not set.
  if (clamped.isEmpty() || canvasSide <= 0) return;
  const int pos = store(doc_.settings, clamped.toInt());
  auto* bar = findChild<TSlimTrackBar*>("PicSizeBar");
  {
    const QSignalBlocker b(bar);
    bar->setValue(pos);
  }
  SetModified();
}

// A name that matches no control is skipped silently. The same holds for the other two Set…Shown
// helpers.
void TMainForm::SetSpinShown(const char* name, int value) {
  if (auto* s = findChild<TSpinEdit*>(name)) s->SetValue(value);
}

void TMainForm::SetTrackShown(const char* name, int value) {
  if (auto* t = findChild<TSlimTrackBar*>(name)) t->setValue(value);
}

void TMainForm::SetCheckShown(const char* name, bool checked) {
  if (auto* c = findChild<QCheckBox*>(name)) c->setChecked(checked);
}

void TMainForm::SetSwatch(TWZShape* shape, WinColor c) {
  if (shape) shape->SetBrushColor(ToQColor(c));
}

// updating_ stays true for the whole refresh, so every setValue and setChecked here skips the
// store formulas and leaves Modified alone. Several pages show the same settings field: rows and
// cols (way, room, index), CxPosition and CyPosition (ellipse, room), sc (room, simple), isrot
// (spiral, sun) and doubled (sun center, index proportions). A change on one page therefore
// appears on the others only after the next refresh. The background radios, swatches, combo and
// file box are not filled here.
void TMainForm::UpdateStyleControls() {
  using namespace controls;
  const TCollageset& s = doc_.settings;
  updating_ = true;
  // Photo size.
  SetSpinShown("PicWEdit", PicWEditValue(s));
  SetSpinShown("PicHEdit", PicHEditValue(s));
  SetTrackShown("PicSizeBar", PicSizeBarPosition(s));
  // Contour and shadow.
  SetTrackShown("ConturSizeBar", s.ConturW);
  SetSwatch(findChild<TWZShape*>("ConturColorShape"), s.ConturColor);
  SetCheckShown("ConturCheckBox", s.ConturEnabled);
  SetTrackShown("ShadowSizeBar", s.ShadowW);
  SetSwatch(findChild<TWZShape*>("ShadowColorShape"), s.ShadowColor);
  SetCheckShown("ShadowCheckBox", s.ShadowEnabled);
  // Ellipse.
  SetTrackShown("ElTBinvdeep", ElTBinvdeepPosition(s));
  SetSpinShown("ElUDug", ElUDugValue(s));
  SetTrackShown("ELTBrad", ELTBradPosition(s));
  SetTrackShown("ELTBcx", CxPosition(s));
  SetTrackShown("ElTBcy", CyPosition(s));
  // Way.
  SetSpinShown("WUDrow", s.rows);
  SetSpinShown("WUDCol", s.cols);
  // Uses the constant range maxima; these match the bars' own maxima, since the bars were built
  // from the same ranges.
  SetTrackShown("WTBheigt", WTBheigtPosition(s, kWTBheigt.max));
  SetTrackShown("WTBlength", WTBlengthPosition(s, kWTBlength.max));
  SetTrackShown("WTBx1", WTBx1Position(s, kWTBx1.max));
  // Room.
  SetTrackShown("RoomTBsc", s.sc);
  SetTrackShown("RoomTBcx", CxPosition(s));
  SetTrackShown("RoomTBcy", CyPosition(s));
  SetSpinShown("RoomRowsEdit", s.rows);
  SetSpinShown("RoomColsEdit", s.cols);
  SetSpinShown("RoomOfsY", s.ofsy);
  SetSpinShown("RoomOfsX", s.ofsx);
  // Spiral.
  if (auto* group = findChild<QButtonGroup*>("SpiralRGItems")) {
    // An index with no button in the group leaves the current check unchanged.
    if (QAbstractButton* b = group->button(SpiralRGItemIndex(s))) b->setChecked(true);
  }
  SetTrackShown("SpiralTBrot", SpiralTBrotPosition(s));
  SetTrackShown("SpiralTBdr", SpiralTBdrPosition(s));
  SetCheckShown("SpiralCBisrot", s.isrot);
  SetCheckShown("SpiralOptimalBox", s.OptimalPhotoForSpiral);
  // Chaos.
  SetSpinShown("HaosUDug", HaosUDugValue(s));
  SetTrackShown("HaosTBdug", HaosTBdugPosition(s));
  SetTrackShown("HaosTBdpos", HaosTBdposPosition(s));
  if (auto* e = findChild<QLineEdit*>("HaosEdit1")) e->setText(s.maskname);
  // Sun.
  SetSpinShown("SunUDray", s.raycnt);
  SetSpinShown("SunUDring", s.ringcnt);
  SetTrackShown("SunTBug", SunTBugPosition(s));
  SetCheckShown("SunCBCenter", s.doubled);
  SetCheckShown("SunCBrot", s.isrot);
  // Simple foto.
  SetTrackShown("SimTBsize", s.sc);
  // Index grid.
  SetSpinShown("IndexUDrow", s.rows);
  SetSpinShown("IndexUDcol", s.cols);
  SetSpinShown("IndexUDofsy", s.ofsy);
  SetSpinShown("IndexUDofsx", s.ofsx);
  SetCheckShown("IndexCBprop", s.doubled);
  SetCheckShown("IndexCentralPhotoBox", s.CenterPhoto);
  updating_ = false;
}

// The color dialog returns nothing when cancelled, and then nothing changes. Otherwise the contour
// box is ticked first (running ConturCheckBoxClick through its toggled handler if it was off),
// then the swatch and the setting take the chosen color.
void TMainForm::ConturColorShapeMouseDown() {
  auto* shape = findChild<TWZShape*>("ConturColorShape");
  const std::optional<QColor> c = dialogs_->Color(shape->BrushColor());
  if (!c) return;
  findChild<QCheckBox*>("ConturCheckBox")->setChecked(true);
  shape->SetBrushColor(*c);
  controls::ConturColorChosen(doc_.settings, ToWinColor(*c));
  SetModified();
}

// Same order as the contour swatch: the shadow box is ticked, then the swatch and ShadowColor are
// set.
void TMainForm::ShadowColorShapeMouseDown() {
  auto* shape = findChild<TWZShape*>("ShadowColorShape");
  const std::optional<QColor> c = dialogs_->Color(shape->BrushColor());
  if (!c) return;
  findChild<QCheckBox*>("ShadowCheckBox")->setChecked(true);
  shape->SetBrushColor(*c);
  controls::ShadowColorChosen(doc_.settings, ToWinColor(*c));
  SetModified();
}

// An exclusive group cannot uncheck its last button, so for a kind with no button (for example 0)
// exclusivity is switched off while all buttons are cleared, then switched back on. With kind 0,
// every kind-specific control ends up disabled.
void TMainForm::ShowBackgroundKind(int kind) {
  if (QAbstractButton* b = backgroundKinds_->button(kind)) {
    b->setChecked(true);
  } else {
    backgroundKinds_->setExclusive(false);
    for (QAbstractButton* other : backgroundKinds_->buttons()) other->setChecked(false);
    backgroundKinds_->setExclusive(true);
  }
  auto enable = [this](const char* name, bool on) {
    if (auto* w = findChild<QWidget*>(name)) w->setEnabled(on);
  };
  enable("Shape1", kind == 1);
  enable("Shape2", kind == 2);
  enable("Shape3", kind == 2);
  enable("ComboBox1", kind == 2);
  enable("TextureButton", kind == 3);
  enable("FEdit1", kind == 4);
  enable("BkgndImageButton", kind == 4);
}

// backgroundIndex is stored first because DrawFon reads it. For kinds 3 and 4 during a load, the
// early return leaves Modified untouched and opens no picker; kinds 1 and 2 reach SetModified even
// while loading.
void TMainForm::RadioButton1Click(int kind) {
  doc_.settings.backgroundIndex = kind;
  ShowBackgroundKind(kind);
  if (kind == 1 || kind == 2) {
    DrawFon();
  } else if (kind == 3) {
    if (Loading) return;
    // With no existing texture file, the picker opens instead. TextureButtonClick then sets the
    // kind and draws by itself, whether or not a texture is chosen.
    if (QFileInfo::exists(doc_.settings.BackgroundTexture)) {
      DrawFon();
    } else {
      TextureButtonClick();
    }
  } else if (kind == 4) {
    if (Loading) return;
    // Same rule for an image file: when the stored path does not exist, the open dialog is shown.
    if (QFileInfo::exists(doc_.settings.BackgroundImage)) {
      DrawFon();
    } else {
      BkgndImageButtonClick();
    }
  }
  SetModified();
}

// A cancelled color dialog returns before anything is stored or redrawn; otherwise the chosen
// color goes into backgroundcolor1, backgroundcolor2 or backgroundcolor3.
void TMainForm::ShapeMouseDown(int which) {
  auto* shape = findChild<TWZShape*>(QString("Shape%1").arg(which));
  const std::optional<QColor> c = dialogs_->Color(shape->BrushColor());
  if (!c) return;
  shape->SetBrushColor(*c);
  const WinColor wc = ToWinColor(*c);
  if (which == 1) doc_.settings.backgroundcolor1 = wc;
  if (which == 2) doc_.settings.backgroundcolor2 = wc;
  if (which == 3) doc_.settings.backgroundcolor3 = wc;
  DrawFon();
  SetModified();
}

// The refresh guard is checked here because the combo is connected directly, not through OnTrack
// or OnSpin.
void TMainForm::ComboBox1Change(int index) {
  if (updating_) return;
  doc_.settings.backgroungGRType = index;
  DrawFon();
  SetModified();
}

// The chosen texture is stored only when the picker closed with its apply button and the file
// exists. In every case the background kind becomes 3 and the background is redrawn; the radio
// buttons are not changed here.
void TMainForm::TextureButtonClick() {
  // The background texture uses the picker's size list; SizeIndex is stored alongside the file.
  formTEX_->SetSizeListVisible(true);
  if (runTexturePicker_(*formTEX_)) {
    const QString file = formTEX_->SelectedFile();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
      doc_.settings.BackgroundTexture = file;
      doc_.settings.BackgroundTextureSize = formTEX_->SizeIndex();
      SetModified();
    }
  }
  doc_.settings.backgroundIndex = 3;
  DrawFon();
}

// Only the first chosen file is used. Setting the box text runs its textChanged handler, which
// copies the path into BackgroundImage; as with the texture, the kind becomes 4 and the background
// is redrawn even when the dialog is cancelled.
void TMainForm::BkgndImageButtonClick() {
  const std::optional<QStringList> files =
      dialogs_->OpenFiles("Открыть изображение для фона коллажа", backgroundFilter, false);
  if (files && !files->isEmpty()) {
    findChild<QLineEdit*>("FEdit1")->setText(files->first());
    SetModified();
  }
  doc_.settings.backgroundIndex = 4;
  DrawFon();
}

// Nothing happens while either side of the collage is zero or below: the canvas keeps its previous
// bitmap. Otherwise the canvas is resized to W by H, filled, and painted for the stored background
// kind. The view is refreshed only once image32_ exists; before that, only the bitmap changes.
void TMainForm::DrawFon() {
  // The canvas takes the collage size; the background renderer paints it.
  if (doc_.settings.W > 0 && doc_.settings.H > 0) {
    doc_.canvas.SetSize(doc_.settings.W, doc_.settings.H, 0xFFFFFFFFu);
    tessello::DrawFon(doc_.canvas, doc_.settings, doc_.settings.backgroundIndex);
    if (image32_) CanvasChanged();
  }
}

}  // namespace tessello
