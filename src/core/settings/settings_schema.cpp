/*
 * Holds the table of every stored collage setting and the accessors that read and write a record's
 * field through a member pointer. Each row, built at compile time by Row, names the field, its
 * file key, its type, default, accepted range, optional window control and unit, command-line
 * option and the styles it applies to; the table's order is the order the file text follows.
 * Static assertions check the table's own rules when it compiles. SettingField's methods pick a
 * conversion by the member's C++ type through std::visit, and the two Find functions search the
 * table in order.
 */
#include "core/settings/settings_schema.h"

#include <numbers>
#include <string_view>
#include <type_traits>

#include "core/settings/stored_mask_name.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

using namespace collage_type;
using namespace controls;
using CS = CollageSettings;

// Any type not named here, every integer width included, is Int; Colour() relabels colour rows
// after construction.
template <typename T>
constexpr FieldType TypeOf() {
  if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
  if constexpr (std::is_same_v<T, float>) return FieldType::Float;
  if constexpr (std::is_same_v<T, double>) return FieldType::Double;
  if constexpr (std::is_same_v<T, QString>) return FieldType::Text;
  return FieldType::Int;
}

// An integer field takes what its width holds; a flag 0 or 1; a float anything.
template <typename T>
constexpr ValueRange RangeOf() {
  // Gives int16 members -32768..32767 and int32 members their full range; floating and text
  // members get ValueRange{}, which Range or Control replaces where a row needs a limit.
  if constexpr (std::is_same_v<T, bool>) return {0, 1};
  if constexpr (std::is_integral_v<T>)
    return {double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())};
  return {};
}

// Builds a row step by step, so the table below reads as one line per fact.
struct Row {
  // The row being built. Each helper below copies the row and changes one part, so a chain of
  // calls stays a constant expression and the table holds only the final field.
  SettingField f;

  // The member pointer is built in place: switching a variant's alternative by assignment is not
  // a constant expression to clang 14 with this standard library, and the fuzz build uses clang.
  template <typename T>
  constexpr Row(const char* name, const char* key, T CS::*member, double def = 0)
      : f{.name = name,
          .key = key,
          .type = TypeOf<T>(),
          .member = member,
          .defaultValue = def,
          .range = RangeOf<T>(),
          .control = std::nullopt,
          .styles = {},
          .textForm = {}} {}

  // Only the type changes; the member and range stay those of the integer member.
  constexpr Row Colour() const {
    Row r = *this;
    r.f.type = FieldType::Colour;
    return r;
  }
  // The control's range becomes the field's range, unless Range follows.
  constexpr Row Control(ControlRange c, ControlUnit unit = ControlUnit::Same) const {
    // The field's range becomes the control's range in the field's unit. A later Range call
    // replaces it again, as startAngle's row does.
    Row r = *this;
    r.f.control = c;
    r.f.unit = unit;
    r.f.range = ControlRangeInFieldUnit(c, unit);
    return r;
  }
  // Replaces whatever range came before, whether from the type or a control.
  constexpr Row Range(double min, double max) const {
    Row r = *this;
    r.f.range = {min, max};
    return r;
  }
  // A row without this has no command-line option; RowsAreComplete requires help text and styles
  // for every row that has one.
  constexpr Row Option(const char* name, const char* help) const {
    Row r = *this;
    r.f.option = name;
    r.f.help = help;
    return r;
  }
  constexpr Row Styles(StyleSet styles) const {
    Row r = *this;
    r.f.styles = styles;
    return r;
  }
  constexpr Row Place(FieldPlace place) const {
    Row r = *this;
    r.f.place = place;
    return r;
  }
  constexpr Row Form(TextForm form) const {
    Row r = *this;
    r.f.textForm = form;
    return r;
  }
};

// Style groups used by the rows' Styles calls; kSized and kCounted split the layouts by how the
// photo size is set.
constexpr StyleSet kAll = StyleSet::All();
constexpr StyleSet kSized = {Ellipse, Sun, Spiral, Haos};  // photo size set by picW, picH
constexpr StyleSet kCounted = {Way, Room, Index};          // photo size set by rows, cols
constexpr StyleSet kGaps = {Room, Index};
constexpr StyleSet kCentred = {Ellipse, Room};
// Upper limit for W and H, with 1 as the lower.
constexpr int kMaxCanvasSide = 30000;

// In file order: the text of saved projects and templates depends on it.
constexpr SettingField kFields[] = {
    Row("collageType", "type", &CS::collageType).Styles(kAll).Place(FieldPlace::CollageSection).f,
    Row("W", "w", &CS::W, 1024)
        .Range(1, kMaxCanvasSide)
        .Styles(kAll)
        .Place(FieldPlace::CanvasSize)
        .f,
    Row("H", "h", &CS::H, 768)
        .Range(1, kMaxCanvasSide)
        .Styles(kAll)
        .Place(FieldPlace::CanvasSize)
        .f,
    // The photo size group combines picW and picH in one bar and sets them in pixels in two
    // edits, so neither has a control of its own.
    Row("picW", "picw", &CS::picW, 0.25)
        .Range(0.01, 1)
        .Option("picw", "photo width as a fraction of the canvas width")
        .Styles(kSized)
        .f,
    Row("picH", "pich", &CS::picH, 0.25)
        .Range(0.01, 1)
        .Option("pich", "photo height as a fraction of the canvas height")
        .Styles(kSized)
        .f,
    Row("photoCount", "picn", &CS::photoCount, 25).Styles(kAll).f,
    Row("cx", "cx", &CS::cx, 0.5)
        .Control(kEllipseCentreX, ControlUnit::Percent)
        .Option("cx", "ellipse centre / room vanishing point, fraction of the width")
        .Styles(kCentred)
        .f,
    Row("cy", "cy", &CS::cy, 0.5)
        .Control(kEllipseCentreY, ControlUnit::Percent)
        .Option("cy", "ellipse centre / room vanishing point, fraction of the height")
        .Styles(kCentred)
        .f,
    Row("farthestOpacity", "invdeep", &CS::farthestOpacity, 255)
        .Range(0, 255)
        .Option("invdeep", "ellipse: opacity of the farthest photo")
        .Styles({Ellipse})
        .f,
    // Each page shows scale by its own formula (ellipse depth, room back wall, ...).
    Row("scale", "sc", &CS::scale, 50)
        .Range(10, 100)
        .Option("sc",
                "ellipse: farthest photo in % of the nearest (50..100); room: back wall in % of "
                "the canvas (10..80)")
        .Styles(kCentred)
        .f,
    Row("fraction", "part", &CS::fraction, 2).f,
    Row("startAngle", "ugmax", &CS::startAngle, 0)
        .Control(kEllipseStartAngle, ControlUnit::Degrees)
        .Range(-100, 100)
        .Option("ugmax", "ellipse start angle, radians")
        .Styles({Ellipse})
        .f,
    Row("unusedAngle", "ug1", &CS::unusedAngle, 0).f,
    // Degrees for the sun, radians for the spiral: each page converts it its own way.
    Row("angle", "ug", &CS::angle, 0)
        .Range(-1000, 1000)
        .Option("ug", "sun: turn of the rays in degrees; spiral: start angle in radians")
        .Styles({Sun, Spiral})
        .f,
    Row("radiusStep", "drad", &CS::radiusStep, 1)
        .Control(kSpiralStep, ControlUnit::PerMille)
        .Range(0, 1)
        .Option("drad", "spiral: step factor (the window offers 0.01..0.1)")
        .Styles({Spiral})
        .f,
    Row("averageAngle", "avug", &CS::averageAngle, 0)
        .Control(kChaosAngle)
        .Option("avug", "chaos: base tilt in degrees")
        .Styles({Haos})
        .f,
    Row("angleSpread", "dug", &CS::angleSpread, 1)
        .Control(kChaosAngleSpread)
        .Option("dug", "chaos: tilt spread in degrees")
        .Styles({Haos})
        .f,
    Row("positionSpread", "dpos", &CS::positionSpread, 1)
        .Control(kChaosPositionSpread, ControlUnit::Percent)
        .Option("dpos", "chaos: position scatter, fraction of the canvas")
        .Styles({Haos})
        .f,
    Row("mainCount", "maincnt", &CS::mainCount, 2).f,
    Row("gapX", "ofsx", &CS::gapX, 0)
        .Control(kIndexGapX)
        .Option("ofsx", "horizontal gap (index: x 0.2 % of the width; room: % between walls)")
        .Styles(kGaps)
        .f,
    Row("gapY", "ofsy", &CS::gapY, 0)
        .Control(kIndexGapY)
        .Option("ofsy", "vertical gap (as ofsx, of the height)")
        .Styles(kGaps)
        .f,
    Row("doubled", "doubled", &CS::doubled, 1)
        .Option("doubled",
                "index: keep photo proportions; sun: central photo; spiral: counter-clockwise")
        .Styles({Sun, Spiral, Index})
        .f,
    Row("rotatePhotos", "isrot", &CS::rotatePhotos, 0)
        .Option("isrot", "sun, spiral: turn photos along the layout")
        .Styles({Sun, Spiral})
        .f,
    Row("rows", "rows", &CS::rows, 3)
        .Control(kIndexRows)
        .Option("rows", "photos across")
        .Styles(kCounted)
        .f,
    Row("cols", "cols", &CS::cols, 3)
        .Control(kIndexCols)
        .Option("cols", "photos down")
        .Styles(kCounted)
        .f,
    Row("photosPerRay", "ringcnt", &CS::photosPerRay, 3)
        .Control(kSunPhotosPerRay)
        .Option("ringcnt", "sun: photos per ray")
        .Styles({Sun})
        .f,
    Row("rayCount", "raycnt", &CS::rayCount, 8)
        .Control(kSunRayCount)
        .Option("raycnt", "sun: number of rays")
        .Styles({Sun})
        .f,
    // The way's bars set these in pairs, so none has a control of its own.
    Row("x1", "x1", &CS::x1, 10)
        .Range(0, 100)
        .Option("x1", "way: far edge left end, % of the width")
        .Styles({Way})
        .f,
    Row("y1", "y1", &CS::y1, 5)
        .Range(0, 100)
        .Option("y1", "way: far edge height, % of the height")
        .Styles({Way})
        .f,
    Row("w1", "w1", &CS::w1, 80)
        .Range(0, 100)
        .Option("w1", "way: far edge width, % of the width")
        .Styles({Way})
        .f,
    Row("x2", "x2", &CS::x2, 0)
        .Range(0, 100)
        .Option("x2", "way: near edge left end, % of the width")
        .Styles({Way})
        .f,
    Row("y2", "y2", &CS::y2, 95)
        .Range(0, 100)
        .Option("y2", "way: near edge height, % of the height")
        .Styles({Way})
        .f,
    Row("w2", "w2", &CS::w2, 100)
        .Range(0, 100)
        .Option("w2", "way: near edge width, % of the width")
        .Styles({Way})
        .f,
    Row("ellipseRadius", "picsc", &CS::ellipseRadius, 0.1)
        .Control(kEllipseRadius, ControlUnit::Percent)
        .Option("picsc", "ellipse size as a fraction of the canvas")
        .Styles({Ellipse})
        .f,
    Row("OptimalPhotoForSpiral", "OptimalPhotoForSpiral", &CS::OptimalPhotoForSpiral, 1)
        .Option("optimal", "spiral: go on until the spiral leaves the canvas")
        .Styles({Spiral})
        .f,
    Row("CenterPhoto", "CenterPhoto", &CS::CenterPhoto, 0)
        .Option("centerphoto", "one large photo in the middle")
        .Styles({Index})
        .f,
    // A shipped mask is kept by its bare name, so a project survives a moved program folder.
    Row("maskname", "maskname", &CS::maskname)
        .Form({MaskFileForProject, ResolveMaskName})
        .Styles({Haos})
        .f,
    Row("ConturEnabled", "ConturEnabled", &CS::ConturEnabled, 0).Styles(kAll).f,
    Row("ConturW", "ConturW", &CS::ConturW, 1).Control(kContourWidth).Styles(kAll).f,
    Row("ConturColor", "ConturColor", &CS::ConturColor, kWinWhite).Colour().Styles(kAll).f,
    Row("ShadowEnabled", "ShadowEnabled", &CS::ShadowEnabled, 0).Styles(kAll).f,
    Row("ShadowW", "ShadowW", &CS::ShadowW, 3).Control(kShadowSize).Styles(kAll).f,
    Row("ShadowColor", "ShadowColor", &CS::ShadowColor, kWinBlack).Colour().Styles(kAll).f,
    Row("backgroundIndex", "backgroundIndex", &CS::backgroundIndex, 1).Styles(kAll).f,
    Row("backgroundcolor1", "backgroundcolor1", &CS::backgroundcolor1, kWinYellow)
        .Colour()
        .Styles(kAll)
        .f,
    Row("backgroundcolor2", "backgroundcolor2", &CS::backgroundcolor2, kWinYellow)
        .Colour()
        .Styles(kAll)
        .f,
    Row("backgroundcolor3", "backgroundcolor3", &CS::backgroundcolor3, kWinYellow)
        .Colour()
        .Styles(kAll)
        .f,
    Row("backgroundGradientType", "backgroundGRType", &CS::backgroundGradientType, 1)
        .Styles(kAll)
        .f,
    Row("BackgroundTextureSize", "BackgroundTextureSize", &CS::BackgroundTextureSize, 10)
        .Styles(kAll)
        .f,
    Row("BackgroundImage", "BackgroundImage", &CS::BackgroundImage).Styles(kAll).f,
    Row("BackgroundTexture", "BackgroundTexture", &CS::BackgroundTexture).Styles(kAll).f,
    // Added after the file's layout was fixed: see FieldAddedLater.
    Row("fillCells", "fillcells", &CS::fillCells, 0).Styles({Index}).f,
    // Last, so a reader that predates the mosaic finds every key of its own where it was.
    Row("mosaicGap", "gap", &CS::mosaicGap, 8)
        .Control(kMosaicGap)
        .Option("gap", "mosaic: pixels between photos and at the canvas edges")
        .Styles({Mosaic})
        .Place(FieldPlace::StyleSection)
        .f,
    // Set by --seed for the mosaic, and by the Shuffle button.
    Row("mosaicSeed", "seed", &CS::mosaicSeed, 0)
        .Range(0, std::numeric_limits<std::int32_t>::max())
        .Styles({Mosaic})
        .Place(FieldPlace::StyleSection)
        .f,
};

// The table's own rules, checked when it compiles.
constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
// Compares case-insensitively for A..Z only, which is enough for the ASCII names and keys of the
// table.
constexpr bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// A name or key finds one row only, whichever way it is looked up.
constexpr bool LookupsAreUnambiguous() {
  // Every ordered pair is checked, so a clash is found whichever row comes first. Names compare
  // exactly, keys case-insensitively, and a name may not equal another row's key, because
  // FindSettingField tries names before keys. A row's own name and key may match, as "W" and "w"
  // do.
  for (const SettingField& a : kFields)
    for (const SettingField& b : kFields) {
      if (&a == &b) continue;
      if (std::string_view(a.name) == b.name || SameFolded(a.key, b.key) ||
          SameFolded(a.name, b.key))
        return false;
      // Options must also be distinct; rows without an option are skipped.
      if (a.option && b.option && std::string_view(a.option) == b.option) return false;
    }
  return true;
}
static_assert(LookupsAreUnambiguous());

// A default that the field's own check would refuse would make a missing key an error.
constexpr bool DefaultsLieInTheirRanges() {
  // Text rows are skipped, since their default is always the empty string.
  for (const SettingField& f : kFields)
    if (f.type != FieldType::Text && !f.range.Contains(f.defaultValue)) return false;
  return true;
}
static_assert(DefaultsLieInTheirRanges());

// Whatever the window sets, the command line (and a file check) accepts.
constexpr bool ControlsLieInTheirRanges() {
  for (const SettingField& f : kFields) {
    if (!f.control) continue;
    // The control's range, in the field's unit, must lie inside the field's range, so a value set
    // by a control always passes the field's own range check.
    const ValueRange c = ControlRangeInFieldUnit(*f.control, f.unit);
    if (c.min < f.range.min || c.max > f.range.max) return false;
  }
  return true;
}
static_assert(ControlsLieInTheirRanges());

// Counts the rows placed in the collage section while checking each row.
constexpr bool RowsAreComplete() {
  int collageSection = 0;
  for (const SettingField& f : kFields) {
    if (f.place == FieldPlace::CollageSection) ++collageSection;
    // An option needs help text and at least one style, and a text field cannot be an option.
    if (f.option && (!f.help || f.styles.Empty() || f.type == FieldType::Text)) return false;
    // A colour row must point at an int32_t member, since colours are read and written through the
    // integer paths.
    if (f.type == FieldType::Colour &&
        !std::holds_alternative<std::int32_t CollageSettings::*>(f.member))
      return false;
  }
  // The type comes first: it names the section of every other row.
  return collageSection == 1 && kFields[0].place == FieldPlace::CollageSection;
}
static_assert(RowsAreComplete());

constexpr double kPi = std::numbers::pi;

}  // namespace

int SettingField::Int(const CollageSettings& s) const {
  // Text reads as 0, floating members round half to even (2.5 gives 2, 3.5 gives 4), and integer
  // and bool members convert directly.
  return std::visit(
      [&s](auto m) -> int {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        if constexpr (std::is_same_v<T, QString>) {
          return 0;
        } else if constexpr (std::is_floating_point_v<T>) {
          return RoundHalfEven(static_cast<double>(s.*m));
        } else {
          return static_cast<int>(s.*m);
        }
      },
      member);
}

// Every numeric member converts without rounding; text reads as 0.
double SettingField::Double(const CollageSettings& s) const {
  return std::visit(
      [&s](auto m) -> double {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        if constexpr (std::is_same_v<T, QString>) {
          return 0;
        } else {
          return static_cast<double>(s.*m);
        }
      },
      member);
}

// Any nonzero numeric value is true; a text field always reads false, since Double gives it 0.
bool SettingField::Bool(const CollageSettings& s) const { return Double(s) != 0; }

QString SettingField::Text(const CollageSettings& s) const {
  // Only a QString member gives text; a numeric field gives an empty string.
  if (const auto* m = std::get_if<QString CollageSettings::*>(&member)) return s.**m;
  return {};
}

void SettingField::SetInt(CollageSettings& s, int v) const {
  std::visit(
      [&s, v](auto m) {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        // A bool member takes any nonzero v as true; other numeric members take v by static_cast,
        // and text members are left unchanged.
        if constexpr (std::is_same_v<T, bool>) {
          s.*m = v != 0;
        } else if constexpr (!std::is_same_v<T, QString>) {
          s.*m = static_cast<T>(v);
        }
      },
      member);
}

void SettingField::SetDouble(CollageSettings& s, double v) const {
  std::visit(
      [this, &s, v](auto m) {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        // Floating members take v directly; integer, bool and colour members get v rounded half to
        // even through SetInt, so 0.5 becomes 0 and 1.5 becomes 2.
        if constexpr (std::is_floating_point_v<T>) {
          s.*m = static_cast<T>(v);
        } else if constexpr (!std::is_same_v<T, QString>) {
          SetInt(s, RoundHalfEven(v));
        }
      },
      member);
}

void SettingField::SetText(CollageSettings& s, const QString& v) const {
  if (const auto* m = std::get_if<QString CollageSettings::*>(&member)) s.** m = v;
}

void SettingField::SetDefault(CollageSettings& s) const {
  switch (type) {
    case FieldType::Text:
      // Every text field defaults to the empty string, whatever its defaultValue holds.
      SetText(s, QString());
      break;
    case FieldType::Float:
    case FieldType::Double:
      SetDouble(s, defaultValue);
      break;
    default:
      // Int, Bool and Colour defaults are cast to int, which drops any fraction; a bool default
      // becomes true when nonzero.
      SetInt(s, static_cast<int>(defaultValue));
  }
}

QString SettingField::FileText(const CollageSettings& s, const QString& programFolder) const {
  // A row with a toFile form rewrites the text for the file using the program folder; other rows
  // write the member's text as it is.
  return textForm.toFile ? textForm.toFile(Text(s), programFolder) : Text(s);
}

void SettingField::SetFileText(CollageSettings& s, const QString& stored,
                               const QString& programFolder) const {
  // The reverse of FileText: a row with a fromFile form turns the stored text back into the
  // member's value; a numeric row ignores the call, as SetText does.
  SetText(s, textForm.fromFile ? textForm.fromFile(stored, programFolder) : stored);
}

int SettingField::ControlValue(const CollageSettings& s) const {
  switch (unit) {
    case ControlUnit::Percent:
      // Examples: cx 0.5 shows 50, radiusStep 0.05 shows 50 per mille, startAngle pi / 2 shows 90
      // degrees.
      return RoundHalfEven(Double(s) * 100.0);
    case ControlUnit::PerMille:
      return RoundHalfEven(Double(s) * 1000.0);
    case ControlUnit::Degrees:
      return RoundHalfEven(Double(s) * 180.0 / kPi);
    case ControlUnit::Same:
      break;
  }
  // Same unit: the field's own integer reading, with floating members rounded half to even.
  return Int(s);
}

void SettingField::SetControlValue(CollageSettings& s, int position) const {
  switch (unit) {
    case ControlUnit::Percent:
      // The inverse of ControlValue: position 50 in Percent stores 0.5, and 90 in Degrees stores
      // pi / 2; an integer member rounds the result through SetDouble.
      return SetDouble(s, position / 100.0);
    case ControlUnit::PerMille:
      return SetDouble(s, position / 1000.0);
    case ControlUnit::Degrees:
      return SetDouble(s, position * kPi / 180.0);
    case ControlUnit::Same:
      break;
  }
  // Same unit also goes through SetDouble, so one call serves floating and integer members alike.
  SetDouble(s, position);
}

std::span<const SettingField> SettingFields() { return kFields; }

const SettingField* FindSettingField(QAnyStringView nameOrKey) {
  // An exact, case-sensitive name match wins first; only when no name matches is the key compared
  // case-insensitively, so "PICW" finds picW by its key.
  for (const SettingField& f : kFields)
    if (nameOrKey == QLatin1String(f.name)) return &f;
  for (const SettingField& f : kFields)
    if (QAnyStringView::compare(nameOrKey, QLatin1String(f.key), Qt::CaseInsensitive) == 0)
      return &f;
  return nullptr;
}

const SettingField* FindSettingOption(QAnyStringView name) {
  // Options match exactly; a row without an option never matches.
  for (const SettingField& f : kFields)
    if (f.option && name == QLatin1String(f.option)) return &f;
  return nullptr;
}

}  // namespace tessello
