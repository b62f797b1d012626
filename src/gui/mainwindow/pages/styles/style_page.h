#pragma once
// The pages of the collage tab's style stack, one per collage type in the order of the type
// numbers: each holds the controls of its style, bound to their settings formulas, in a form of
// labelled rows.

#include <QWidget>

#include "gui/mainwindow/pages/settings_binder.h"

class QCheckBox;
class QFormLayout;

namespace tessello {

class CollageDocument;
class MaskShapeGroup;
class SlimTrackBar;
class SpinEdit;
class UiHost;

class StylePage : public QWidget {
  Q_OBJECT
 public:
  // caption names the style (the hidden tab caption of the stack).
  StylePage(const char* name, const char* caption, SettingsBinder& binder);

 protected:
  using IntStore = SettingsBinder::IntStore;
  using IntShow = SettingsBinder::IntShow;
  using BoolStore = SettingsBinder::BoolStore;
  using BoolShow = SettingsBinder::BoolShow;

  // A control that edits exactly one field of the settings schema, with the range the schema
  // gives its control.
  SlimTrackBar* Track(const char* name, const char* field);
  SpinEdit* Spin(const char* name, const char* field);
  QCheckBox* Check(const char* name, const QString& caption, bool checked, const char* field);
  // A control that stores by a formula of its own.
  SlimTrackBar* Track(const char* name, controls::ControlRange range, IntStore store, IntShow show);
  SpinEdit* Spin(const char* name, controls::ControlRange range, IntStore store, IntShow show);
  QCheckBox* Check(const char* name, const QString& caption, bool checked, BoolStore store,
                   BoolShow show);
  QFormLayout* Form() const { return form_; }
  SettingsBinder& Binder() const { return binder_; }

 private:
  SettingsBinder& binder_;
  QFormLayout* form_;
};

class EllipsePage : public StylePage {
 public:
  explicit EllipsePage(SettingsBinder& binder);
};

class WayPage : public StylePage {
 public:
  explicit WayPage(SettingsBinder& binder);
};

class RoomPage : public StylePage {
 public:
  explicit RoomPage(SettingsBinder& binder);
};

class SunPage : public StylePage {
 public:
  explicit SunPage(SettingsBinder& binder);
};

class SpiralPage : public StylePage {
 public:
  explicit SpiralPage(SettingsBinder& binder);
};

// The chaos style, with the group that chooses or draws the shape its photos fill.
class HaosPage : public StylePage {
 public:
  HaosPage(SettingsBinder& binder, CollageDocument& doc, const QString& programFolder, UiHost& ui);

 private:
  MaskShapeGroup* maskGroup_;
};

class IndexPage : public StylePage {
 public:
  explicit IndexPage(SettingsBinder& binder);
};

// "leaffault", "snake" and "simple foto" have pages but no generator.
class LeafPage : public StylePage {
 public:
  explicit LeafPage(SettingsBinder& binder);
};

class SnakePage : public StylePage {
 public:
  explicit SnakePage(SettingsBinder& binder);
};

class SimplePage : public StylePage {
 public:
  explicit SimplePage(SettingsBinder& binder);
};

// The mosaic: the gap between the photos, and another arrangement of them at a click.
class MosaicPage : public StylePage {
  Q_OBJECT
 public:
  explicit MosaicPage(SettingsBinder& binder);

 signals:
  void shuffleRequested();
};

}  // namespace tessello
