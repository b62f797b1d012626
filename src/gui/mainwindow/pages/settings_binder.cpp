/*
 * Binds controls to the record. Each bind method connects the control's change signal to Store
 * through a store formula, and appends a show closure to shows_. Show runs those closures in the
 * order the controls were bound, with showing_ set, so any signal a control emits while being set
 * stores nothing. The overloads that take a field name look the field up once in the schema and
 * build both formulas from that row.
 */
#include "gui/mainwindow/pages/settings_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/engine/collage_document.h"
#include "core/settings/settings_schema.h"
#include "core/support/text_helpers.h"
#include "core/support/win_color.h"
#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"

namespace tessello {

SettingsBinder::SettingsBinder(CollageDocument& doc, QObject* parent)
    : QObject(parent), doc_(doc) {}

const SettingField& SettingsBinder::Field(const char* name) {
  const SettingField* field = FindSettingField(QLatin1String(name));
  // qFatal ends the program, so callers never get a null field.
  if (!field) qFatal("no settings field %s", name);
  return *field;
}

SettingsBinder::IntShow SettingsBinder::Shows(const char* field) {
  const SettingField& f = Field(field);
  return [&f](const CollageSettings& s) { return f.ControlValue(s); };
}

void SettingsBinder::Track(SlimTrackBar* bar, const char* field) {
  const SettingField& f = Field(field);
  Track(
      bar, [&f](CollageSettings& s, int p) { f.SetControlValue(s, p); }, Shows(field));
}

void SettingsBinder::Spin(SpinEdit* edit, const char* field) {
  const SettingField& f = Field(field);
  Spin(
      edit, [&f](CollageSettings& s, int v) { f.SetControlValue(s, v); }, Shows(field));
}

void SettingsBinder::Check(QCheckBox* box, const char* field) {
  const SettingField& f = Field(field);
  Check(
      box, [&f](CollageSettings& s, bool on) { f.SetBool(s, on); },
      [&f](const CollageSettings& s) { return f.Bool(s); });
}

void SettingsBinder::ShowText(QLineEdit* edit, const char* field) {
  const SettingField& f = Field(field);
  ShowText(edit, [&f](const CollageSettings& s) { return f.Text(s); });
}

void SettingsBinder::ShowColor(ShapeSwatch* swatch, const char* field) {
  const SettingField& f = Field(field);
  ShowColor(swatch, [&f](const CollageSettings& s) { return f.Colour(s); });
}

void SettingsBinder::Store(const std::function<void(CollageSettings&)>& store) {
  // During Show the controls' own change signals arrive here. Returning keeps the record unchanged
  // and the project unmodified.
  if (showing_) return;
  store(doc_.settings);
  doc_.Edited(DocumentPart::Settings);
}

void SettingsBinder::Track(SlimTrackBar* bar, IntStore store, IntShow show) {
  // valueChanged fires for each position, so dragging a bar stores every intermediate value and
  // marks the project modified each time.
  connect(bar, &QSlider::valueChanged, this,
          [this, store](int p) { Store([&](CollageSettings& s) { store(s, p); }); });
  // A bar bound with an empty show is left out of Show.
  if (show) shows_.push_back([this, bar, show] { bar->setValue(show(doc_.settings)); });
}

void SettingsBinder::Spin(SpinEdit* edit, IntStore store, IntShow show, Accepts accepts) {
  connect(edit, &QLineEdit::textChanged, this, [this, edit, store, accepts](const QString& text) {
    // Checked before clamping, so the value Show sets is neither rewritten nor stored.
    if (showing_) return;
    const QString clamped = ClampIntText(text, edit->Minimum(), edit->Maximum());
    // When clamping changes the text, the corrected text is written back under a blocker, so this
    // handler does not run again for it.
    if (clamped != text) {
      const QSignalBlocker block(edit);
      edit->setText(clamped);
    }
    // accepts is judged against the record as it stands before this store.
    if (clamped.isEmpty() || (accepts && !accepts(doc_.settings))) return;
    Store([&](CollageSettings& s) { store(s, clamped.toInt()); });
  });
  shows_.push_back([this, edit, show] { edit->SetValue(show(doc_.settings)); });
}

void SettingsBinder::Check(QCheckBox* box, BoolStore store, BoolShow show) {
  connect(box, &QCheckBox::toggled, this,
          [this, store](bool on) { Store([&](CollageSettings& s) { store(s, on); }); });
  if (show) shows_.push_back([this, box, show] { box->setChecked(show(doc_.settings)); });
}

void SettingsBinder::Choice(QButtonGroup* group, IntStore store, IntShow show) {
  connect(group, &QButtonGroup::idClicked, this,
          [this, store](int id) { Store([&](CollageSettings& s) { store(s, id); }); });
  shows_.push_back([this, group, show] {
    // An id that no button has leaves every button as it was.
    if (QAbstractButton* b = group->button(show(doc_.settings))) b->setChecked(true);
  });
}

void SettingsBinder::Combo(QComboBox* box, IntStore store, IntShow show) {
  // The stored value is the item's index, not its text.
  connect(box, &QComboBox::currentIndexChanged, this,
          [this, store](int index) { Store([&](CollageSettings& s) { store(s, index); }); });
  shows_.push_back([this, box, show] { box->setCurrentIndex(show(doc_.settings)); });
}

void SettingsBinder::ShowText(QLineEdit* edit, TextShow show) {
  shows_.push_back([this, edit, show] { edit->setText(show(doc_.settings)); });
}

void SettingsBinder::ShowColor(ShapeSwatch* swatch, ColorShow show) {
  shows_.push_back([this, swatch, show] {
    // The record holds a WinColor, which is turned into ARGB for the swatch.
    swatch->SetBrushColor(QColor::fromRgb(WinColorToArgb(show(doc_.settings))));
  });
}

void SettingsBinder::ShowWith(std::function<void(const CollageSettings&)> show) {
  shows_.push_back([this, show] { show(doc_.settings); });
}

void SettingsBinder::Show() {
  showing_ = true;
  // Closures run in bind order, and ShowWith groups run at the point where they were added.
  for (const auto& show : shows_) show();
  showing_ = false;
}

}  // namespace tessello
