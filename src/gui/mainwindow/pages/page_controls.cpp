#include "gui/mainwindow/pages/page_controls.h"

#include <QCheckBox>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/controls/wz_shape.h"

namespace tessello {

TSlimTrackBar* NewTrack(QWidget* parent, const char* name, controls::ControlRange range) {
  auto* bar = new TSlimTrackBar(range.min, range.max, range.initial, parent);
  bar->setObjectName(name);
  return bar;
}

TSpinEdit* NewSpin(QWidget* parent, const char* name, controls::ControlRange range) {
  auto* edit = new TSpinEdit(range.min, range.max, range.initial, parent);
  edit->setObjectName(name);
  return edit;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, bool checked) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

TWZShape* NewSwatch(QWidget* parent, const char* name) {
  auto* swatch = new TWZShape(parent);
  swatch->setObjectName(name);
  swatch->setFixedSize(40, 20);
  return swatch;
}

}  // namespace tessello
