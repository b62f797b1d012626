#pragma once
// The options of "tessello make": each settings field a style reads is one row of a table, so a
// style adds its fields by adding rows. A field option is the field's name in lower case and
// takes a value in the field's own unit (booleans 0 or 1).

#include <QString>
#include <functional>
#include <vector>

#include "core/settings/collage_settings.h"

namespace tessello::cli {

struct StyleRow {
  const char* name;  // --style NAME
  int type;          // the settings' INDEX
};

struct FieldRow {
  const char* name;        // --NAME
  const char* help;        // unit and range, for --help
  std::vector<int> types;  // collage types that read the field
  // Stores the value; false (with a reason in *error) when the text is no value of the field.
  std::function<bool(TCollageset&, const QString&, QString* error)> set;
};

const std::vector<StyleRow>& Styles();
const std::vector<FieldRow>& Fields();

// Row makers for the usual field kinds; the value is checked against [min, max].
FieldRow IntField(const char* name, const char* help, std::vector<int> types,
                  std::function<void(TCollageset&, int)> store, int min, int max);
FieldRow DoubleField(const char* name, const char* help, std::vector<int> types,
                     std::function<void(TCollageset&, double)> store, double min, double max);
FieldRow BoolField(const char* name, const char* help, std::vector<int> types,
                   std::function<void(TCollageset&, bool)> store);

}  // namespace tessello::cli
