#pragma once
// The options of "tessello make" that set one settings field. They come from the settings
// schema: a field with an option name takes a value in the field's own unit (booleans 0 or 1)
// within the field's range, and only for the styles whose layout reads it.

#include <QString>

#include "core/settings/settings_schema.h"
#include "core/support/status.h"

namespace tessello::cli {

// The style of a --style name (letter case ignored), or 0.
int StyleOfName(const QString& name);
// The style names, comma-separated.
QString StyleNames();

// Stores the option's text into s; fails with the reason when the text is no value of the field.
Status SetFieldOption(const SettingField& f, CollageSettings& s, const QString& text);

// One help line per field option: name, meaning, range and the styles that read it.
QString FieldOptionsHelp();

}  // namespace tessello::cli
