#pragma once
// The collage settings schema: one row per stored field of CollageSettings, in the order a project
// file keeps them. A row says everything the program knows about a field: its name and file
// key, its type and the value a file gives when it does not name it, the values it takes, the
// window's control for it and that control's unit, its command-line option, and the layouts
// that read it. The project and template files, the command line and the window's controls
// all work from these rows, so a field is described once.

#include <QAnyStringView>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <variant>

#include "core/settings/collage_settings.h"

namespace tessello {

// Int fields are 32 or 16 bits wide (as the record declares them; a 16-bit field keeps the low
// 16 bits of what it is given). Float fields are single precision, written widened to double.
enum class FieldType { Int, Float, Double, Bool, Colour, Text };

// Where a field lives in a project file.
enum class FieldPlace {
  CollageSection,   // the section "Collage" (the collage type, which names the next section)
  SettingsSection,  // the settings section, named by the type
  CanvasSize,       // the settings section; a template leaves the record's canvas size alone
  // The settings section, written only for the styles that read the field: a field newer than
  // the others leaves the files of every other style as they always were.
  StyleSection,
};

// How the window's control shows a field that the record keeps in another unit.
enum class ControlUnit {
  Same,
  Percent,   // a fraction shown in percent
  PerMille,  // a fraction shown in per mille
  Degrees,   // radians shown in degrees
};

// The values a field takes, in its own unit (bounds included).
struct ValueRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  constexpr bool Contains(double v) const { return v >= min && v <= max; }
  constexpr bool Bounded() const {
    return min > -std::numeric_limits<double>::infinity() &&
           max < std::numeric_limits<double>::infinity();
  }
};

// The collage types whose layout reads a field. Types other than 1..6 and the mosaic are built as
// the index grid, so they count as it.
class StyleSet {
 public:
  constexpr StyleSet() = default;
  constexpr StyleSet(std::initializer_list<int> types) {
    for (int t : types) bits_ |= Bit(t);
  }
  static constexpr StyleSet All() {
    StyleSet s;
    for (int t = collage_type::Ellipse; t <= collage_type::Index; ++t) s.bits_ |= Bit(t);
    s.bits_ |= Bit(collage_type::Mosaic);
    return s;
  }
  constexpr bool Has(int type) const { return (bits_ & Bit(collage_type::BuiltAs(type))) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

 private:
  static constexpr std::uint32_t Bit(int type) {
    return std::uint32_t{1} << collage_type::BuiltAs(type);
  }
  std::uint32_t bits_ = 0;
};

// A text field that a file keeps in another form than the record (a path relative to the
// program folder, for instance). Both directions get the program folder.
struct TextForm {
  QString (*toFile)(const QString& value, const QString& programFolder) = nullptr;
  QString (*fromFile)(const QString& stored, const QString& programFolder) = nullptr;
};

using FieldMember = std::variant<std::int32_t CollageSettings::*, std::int16_t CollageSettings::*,
                                 float CollageSettings::*, double CollageSettings::*,
                                 bool CollageSettings::*, QString CollageSettings::*>;

struct SettingField {
  const char* name;  // the record's field
  const char* key;   // its key in a project file
  FieldType type;
  FieldMember member;
  // The value a file gives when it does not name the field or names no valid value (a text
  // field's is empty). Every stored field has one, so this is also the record's read default.
  double defaultValue = 0;
  // The values the field takes: its control's range where it has one (a few fields accept more,
  // as the command line always has); the command line refuses anything outside it.
  ValueRange range;
  // The window's control that edits exactly this field, shown in unit; none where the field
  // has no control or its controls combine it with others.
  std::optional<controls::ControlRange> control;
  ControlUnit unit = ControlUnit::Same;
  const char* option = nullptr;  // "tessello make --OPTION", none when the field has none
  const char* help = nullptr;    // what the option means, without its range
  StyleSet styles;
  FieldPlace place = FieldPlace::SettingsSection;
  TextForm textForm;

  // The value in the type asked for: a float field rounds half to even into an integer, a
  // numeric field is true when not zero; a text field gives 0 and a numeric one empty text.
  int Int(const CollageSettings& s) const;
  double Double(const CollageSettings& s) const;
  bool Bool(const CollageSettings& s) const;
  WinColor Colour(const CollageSettings& s) const { return Int(s); }
  QString Text(const CollageSettings& s) const;
  // Stores a value converted to the field's own type (an integer field takes a double rounded
  // half to even); a value of the wrong kind for a text field, or text for a number, is ignored.
  void SetInt(CollageSettings& s, int v) const;
  void SetDouble(CollageSettings& s, double v) const;
  void SetBool(CollageSettings& s, bool v) const { SetInt(s, v ? 1 : 0); }
  void SetColour(CollageSettings& s, WinColor c) const { SetInt(s, c); }
  void SetText(CollageSettings& s, const QString& v) const;
  // The file's default.
  void SetDefault(CollageSettings& s) const;

  // A text field's value as a file keeps it, and back.
  QString FileText(const CollageSettings& s, const QString& programFolder) const;
  void SetFileText(CollageSettings& s, const QString& stored, const QString& programFolder) const;

  // The position of the field's control for the record (before the control's own clamp), and
  // the value a control position stores; for a field without a control, its value unchanged.
  int ControlValue(const CollageSettings& s) const;
  void SetControlValue(CollageSettings& s, int position) const;
};

// Every row, in file order: "type" of the section "Collage" first, then the settings section.
std::span<const SettingField> SettingFields();

// The row of a field by its record name ("picW", "INDEX"; letter case counts) or by its file key
// ("picw", "type"; letter case ignored, as in files); nullptr when there is none.
const SettingField* FindSettingField(QAnyStringView nameOrKey);
// The row whose command-line option is name (without "--"; letter case counts), or nullptr.
const SettingField* FindSettingOption(QAnyStringView name);

// A control range in the unit of the field it edits.
constexpr ValueRange ControlRangeInFieldUnit(const controls::ControlRange& r, ControlUnit unit) {
  switch (unit) {
    case ControlUnit::Percent:
      return {r.min / 100.0, r.max / 100.0};
    case ControlUnit::PerMille:
      return {r.min / 1000.0, r.max / 1000.0};
    case ControlUnit::Degrees:
      return {r.min * std::numbers::pi / 180.0, r.max * std::numbers::pi / 180.0};
    case ControlUnit::Same:
      break;
  }
  return {double(r.min), double(r.max)};
}

}  // namespace tessello
