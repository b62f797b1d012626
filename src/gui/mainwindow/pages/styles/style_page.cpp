#include "gui/mainwindow/pages/styles/style_page.h"

#include <QCheckBox>
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/page_controls.h"

namespace tessello {

StylePage::StylePage(const char* name, const char* caption, SettingsBinder& binder)
    : binder_(binder), form_(new QFormLayout(this)) {
  setObjectName(name);
  setProperty("TabCaption", QString::fromUtf8(caption));
  form_->setRowWrapPolicy(QFormLayout::WrapAllRows);
}

TSlimTrackBar* StylePage::Track(const char* name, controls::ControlRange range, IntStore store,
                                IntShow show) {
  TSlimTrackBar* bar = NewTrack(this, name, range);
  binder_.Track(bar, std::move(store), std::move(show));
  return bar;
}

TSpinEdit* StylePage::Spin(const char* name, controls::ControlRange range, IntStore store,
                           IntShow show) {
  TSpinEdit* edit = NewSpin(this, name, range);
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
