#pragma once
// Ties the settings controls of the side pages to the collage settings. Each control is bound
// once, with the formula that stores its value into the record and the one that gives the value
// it shows; a change by the user stores and marks the project modified, and Show sets every
// bound control from the record without storing anything back (so showing an out-of-range
// setting leaves the record as it is, while the control shows the clamped value).

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "core/settings/collage_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tessello {

class CollageDocument;
struct SettingField;
class SlimTrackBar;
class SpinEdit;
class ShapeSwatch;

class SettingsBinder : public QObject {
  Q_OBJECT
 public:
  using IntStore = std::function<void(CollageSettings&, int)>;
  using IntShow = std::function<int(const CollageSettings&)>;
  using BoolStore = std::function<void(CollageSettings&, bool)>;
  using BoolShow = std::function<bool(const CollageSettings&)>;
  using TextShow = std::function<QString(const CollageSettings&)>;
  using ColorShow = std::function<WinColor(const CollageSettings&)>;
  using Accepts = std::function<bool(const CollageSettings&)>;

  explicit SettingsBinder(CollageDocument& doc, QObject* parent = nullptr);

  // The row of the settings schema for a field name ("cx", "isrot"); a name the schema does not
  // have is a programming error and stops the program.
  static const SettingField& Field(const char* name);
  // A control that edits exactly one field of the schema, stored and shown by that row's
  // control formula.
  void Track(SlimTrackBar* bar, const char* field);
  void Spin(SpinEdit* edit, const char* field);
  void Check(QCheckBox* box, const char* field);
  void ShowText(QLineEdit* edit, const char* field);
  void ShowColor(ShapeSwatch* swatch, const char* field);
  // What a control shows of a field that it stores by a formula of its own.
  static IntShow Shows(const char* field);

  // An empty show leaves the control as the user set it.
  // A track bar stores its position.
  void Track(SlimTrackBar* bar, IntStore store, IntShow show);
  // A spin edit's text is first clamped to its range; an empty text stores nothing, nor does a
  // value the record does not accept yet.
  void Spin(SpinEdit* edit, IntStore store, IntShow show, Accepts accepts = {});
  void Check(QCheckBox* box, BoolStore store, BoolShow show);
  // A group of buttons stores the id of the one clicked and shows the button of the shown id
  // (none when no button has it).
  void Choice(QButtonGroup* group, IntStore store, IntShow show);
  void Combo(QComboBox* box, IntStore store, IntShow show);
  // Controls that store through their page's own handler (a dialog or a picker chooses the
  // value); the binder only shows them.
  void ShowText(QLineEdit* edit, TextShow show);
  void ShowColor(ShapeSwatch* swatch, ColorShow show);
  // A group of controls with handlers of its own, shown together.
  void ShowWith(std::function<void(const CollageSettings&)> show);

  // Every bound control shows the record.
  void Show();
  // True while Show runs: handlers that store outside the binder ignore the change.
  bool Showing() const { return showing_; }

 private:
  // Stores through `store` unless the controls are being shown, then marks the project modified.
  void Store(const std::function<void(CollageSettings&)>& store);

  CollageDocument& doc_;
  std::vector<std::function<void()>> shows_;
  bool showing_ = false;
};

}  // namespace tessello
