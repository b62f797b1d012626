/*
 * Provides the shared base of the style pages: the constructor names the page, keeps its caption
 * as a property and gives it a form layout owned by the widget. Each Track, Spin and Check helper
 * makes a control parented to the page, binds it to the SettingsBinder and returns it, so the
 * subclass only adds it as a row of Form(). The first three helpers bind one schema field by name
 * and take the control's range from that field; the other three take the caller's range with store
 * and show formulas.
 */
#include "gui/mainwindow/pages/styles/style_page.h"

#include <QCheckBox>
#include <QFormLayout>

#include "core/settings/settings_schema.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/page_controls.h"

namespace tessello {

StylePage::StylePage(const char* name, const char* caption, SettingsBinder& binder)
    : binder_(binder), form_(new QFormLayout(this)) {
  setObjectName(name);
  // The caption is kept as a dynamic property decoded as UTF-8, not shown as a title on the page.
  setProperty("TabCaption", QString::fromUtf8(caption));
  // WrapAllRows puts every label above its field, so a row takes the page's full width.
  form_->setRowWrapPolicy(QFormLayout::WrapAllRows);
}

namespace {
// The range of the control that edits a field.
controls::ControlRange ControlOf(const char* field) {
  const SettingField& f = SettingsBinder::Field(field);
  // qFatal ends the program, so a schema-ranged control is never built for a field that has no
  // control range.
  if (!f.control) qFatal("settings field %s has no control", field);
  return *f.control;
}
}  // namespace

SlimTrackBar* StylePage::Track(const char* name, const char* field) {
  // The range comes from the schema, and the binder then ties the bar to the same field name.
  SlimTrackBar* bar = NewTrack(this, name, ControlOf(field));
  binder_.Track(bar, field);
  return bar;
}

SpinEdit* StylePage::Spin(const char* name, const char* field) {
  SpinEdit* edit = NewSpin(this, name, ControlOf(field));
  binder_.Spin(edit, field);
  return edit;
}

QCheckBox* StylePage::Check(const char* name, const QString& caption, bool checked,
                            const char* field) {
  QCheckBox* box = NewCheck(this, name, caption, checked);
  binder_.Check(box, field);
  return box;
}

SlimTrackBar* StylePage::Track(const char* name, controls::ControlRange range, IntStore store,
                               IntShow show) {
  SlimTrackBar* bar = NewTrack(this, name, range);
  // The formulas move into the binder, which keeps them for the life of the bar.
  binder_.Track(bar, std::move(store), std::move(show));
  return bar;
}

SpinEdit* StylePage::Spin(const char* name, controls::ControlRange range, IntStore store,
                          IntShow show) {
  SpinEdit* edit = NewSpin(this, name, range);
  binder_.Spin(edit, std::move(store), std::move(show));
  return edit;
}

QCheckBox* StylePage::Check(const char* name, const QString& caption, bool checked, BoolStore store,
                            BoolShow show) {
  QCheckBox* box = NewCheck(this, name, caption, checked);
  binder_.Check(box, std::move(store), std::move(show));
  return box;
}

}  // namespace tessello
