/*
 * Builds the side pages' controls in one way: each helper creates its widget under the given
 * parent and sets the object name it is found by. It also sets the range and start position, or
 * the checked state, that was passed in. It then returns the widget for the caller to place in a
 * layout.
 */
#include "gui/mainwindow/pages/page_controls.h"

#include <QCheckBox>

#include "gui/controls/shape_swatch.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"

namespace tessello {

SlimTrackBar* NewTrack(QWidget* parent, const char* name, controls::ControlRange range) {
  auto* bar = new SlimTrackBar(range.min, range.max, range.initial, parent);
  bar->setObjectName(name);
  return bar;
}

SpinEdit* NewSpin(QWidget* parent, const char* name, controls::ControlRange range) {
  auto* edit = new SpinEdit(range.min, range.max, range.initial, parent);
  edit->setObjectName(name);
  return edit;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, bool checked) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

ShapeSwatch* NewSwatch(QWidget* parent, const char* name) {
  auto* swatch = new ShapeSwatch(parent);
  swatch->setObjectName(name);
  swatch->setFixedSize(40, 20);
  return swatch;
}

}  // namespace tessello
