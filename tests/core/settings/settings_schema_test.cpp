/*
 * Tests the table returned by SettingFields, which drives reading and writing collage settings in
 * an INI file, lookup by name, and binding to controls. SetUnusual puts a non-default, in-range
 * value into one field through the row's typed setter, and SameValue compares that one field
 * between two settings. The tests use them to show that each row reaches only its own field, is
 * written under its key and read back, can be found by name, key and option, and converts control
 * positions exactly as the page helpers do.
 */
#include "core/settings/settings_schema.h"

#include <gtest/gtest.h>

#include "core/ini/ini_file.h"
#include "core/project/collage_file.h"

namespace tessello {
namespace {

using namespace controls;

// A value of the field other than its default, inside its range.
void SetUnusual(const SettingField& f, CollageSettings& s) {
  switch (f.type) {
    case FieldType::Text:
      return f.SetText(s, QString::fromUtf8("/фото/x y.png"));
    case FieldType::Bool:
      // Bools keep their default as a number, so a default of 0 sets true and anything else sets
      // false.
      return f.SetBool(s, f.defaultValue == 0);
    case FieldType::Colour:
      return f.SetColour(s, 0x123456);
    case FieldType::Int:
      // The value is default+1, or default-1 when default+1 lies outside the range.
      return f.SetInt(s,
                      static_cast<int>(f.range.Contains(f.defaultValue + 1) ? f.defaultValue + 1
                                                                            : f.defaultValue - 1));
    case FieldType::Float:
    case FieldType::Double: {
      // A bounded range gives its midpoint and an unbounded one gives default+0.375. When the
      // midpoint happens to equal the default, the range minimum is used instead.
      const double v = f.range.Bounded() ? (f.range.min + f.range.max) / 2 : f.defaultValue + 0.375;
      return f.SetDouble(s, v == f.defaultValue ? f.range.min : v);
    }
  }
}

bool SameValue(const SettingField& f, const CollageSettings& a, const CollageSettings& b) {
  // All non-text types compare through the Double accessor, so one comparison serves ints, bools,
  // colours and floats.
  return f.type == FieldType::Text ? f.Text(a) == f.Text(b) : f.Double(a) == f.Double(b);
}

// Each row reaches its own field, is written under its key and reads back; no other field moves.
TEST(SettingsSchema, EveryFieldRoundTripsThroughTheFileOnItsOwn) {
  const CollageSettings defaults = ReadDefaultCollageset();
  for (const SettingField& f : SettingFields()) {
    SCOPED_TRACE(f.name);
    CollageSettings s = defaults;
    SetUnusual(f, s);
    // This fails when SetUnusual left the field at its default.
    ASSERT_FALSE(SameValue(f, s, defaults));
    for (const SettingField& other : SettingFields())
      if (&other != &f) {
        EXPECT_TRUE(SameValue(other, s, defaults)) << other.name;
      }

    // A row that belongs to some styles' own section is written for those styles only.
    if (f.place == FieldPlace::StyleSection)
      for (int tries = 0; tries < 32 && !f.styles.Has(s.collageType); ++tries) ++s.collageType;

    IniFile ini;
    WriteCollageSettings(ini, s, "/prog/");
    const QString section = f.place == FieldPlace::CollageSection
                                ? QStringLiteral("Collage")
                                : SettingsSectionName(s.collageType);
    // A null raw value means the key is missing from the expected section.
    EXPECT_FALSE(ini.RawValue(section, QLatin1String(f.key)).isNull());
    CollageSettings back;
    ReadCollageSettings(ini, back, "/prog/");
    // The whole structure is compared, so every field, not only f, must read back unchanged.
    EXPECT_TRUE(back == s);
  }
}

TEST(SettingsSchema, FieldsAreFoundByNameKeyAndOption) {
  for (const SettingField& f : SettingFields()) {
    EXPECT_EQ(FindSettingField(QLatin1String(f.name)), &f) << f.name;
    // Key lookup ignores case, so the upper-cased key still finds the row.
    EXPECT_EQ(FindSettingField(QString::fromLatin1(f.key).toUpper()), &f) << f.key;
    if (f.option) {
      EXPECT_EQ(FindSettingOption(QLatin1String(f.option)), &f) << f.option;
    }
  }
  // Some keys differ from the field names, such as "type" for collageType.
  EXPECT_EQ(FindSettingField(u"type")->name, std::string_view("collageType"));
  EXPECT_EQ(FindSettingField(u"backgroundGRType")->name,
            std::string_view("backgroundGradientType"));
  EXPECT_EQ(FindSettingField(u"imagecount"), nullptr);
  EXPECT_EQ(FindSettingOption(u"OPTIMAL"), nullptr);
}

// A window bound to the rows shows and stores exactly what the page handlers do, over each
// control's whole range.
TEST(SettingsSchema, ControlUnitsMatchThePageFormulas) {
  struct Case {
    const char* field;
    void (*change)(CollageSettings&, int);
    int (*position)(const CollageSettings&);
  } cases[] = {
      {"cx", SetEllipseCentreX, CentreXPosition},
      {"cy", SetEllipseCentreY, CentreYPosition},
      {"ugmax", SetEllipseStartAngle, EllipseStartAngleValue},
      {"picsc", SetEllipseRadius, EllipseRadiusPosition},
      {"drad", SetSpiralStep, SpiralStepPosition},
      {"avug", SetChaosAngle, ChaosAngleValue},
      {"dug", SetChaosAngleSpread, ChaosAngleSpreadPosition},
      {"dpos", SetChaosPositionSpread, ChaosPositionSpreadPosition},
      {"ofsx", SetIndexGapX, [](const CollageSettings& s) { return s.gapX; }},
      {"raycnt", SetSunRayCount, [](const CollageSettings& s) { return int(s.rayCount); }},
      {"ShadowW", SetShadowSize, [](const CollageSettings& s) { return s.ShadowW; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const SettingField* f = FindSettingField(QLatin1String(c.field));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->control.has_value());
    // Every position from the control's minimum to its maximum is tried, both ends included.
    for (int p = f->control->min; p <= f->control->max; ++p) {
      CollageSettings byPage = ReadDefaultCollageset(), byRow = byPage;
      c.change(byPage, p);
      f->SetControlValue(byRow, p);
      EXPECT_TRUE(SameValue(*f, byRow, byPage)) << p;
      EXPECT_EQ(f->ControlValue(byPage), c.position(byPage)) << p;
      // Reading the position back gives the one stored, so the conversion loses nothing anywhere
      // in the range.
      EXPECT_EQ(f->ControlValue(byPage), p);
    }
  }
}

}  // namespace
}  // namespace tessello
