#pragma once
// The settings controls of the side pages, made alike: named for language files and tests, with
// the range and start position of their setting.

#include <QString>

#include "core/settings/collage_settings.h"

class QCheckBox;
class QWidget;

namespace tessello {

class SlimTrackBar;
class SpinEdit;
class ShapeSwatch;

SlimTrackBar* NewTrack(QWidget* parent, const char* name, controls::ControlRange range);
SpinEdit* NewSpin(QWidget* parent, const char* name, controls::ControlRange range);
QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, bool checked);
// A colour swatch of the size every page uses.
ShapeSwatch* NewSwatch(QWidget* parent, const char* name);

}  // namespace tessello
