/*
 * Connects settings-schema fields to command-line options. It parses an option's text into one
 * field of CollageSettings, checking it against the field's type and range. It also maps style
 * names to style types and builds the option help text. Style lookups walk kCollageStyles in
 * order.
 */
#include "app/cli_options.h"

#include <cmath>

#include <QStringList>

#include "core/locale/messages.h"

namespace tessello::cli {

namespace {

QString RangeText(const ValueRange& r) {
  return QStringLiteral("%1..%2").arg(QString::number(r.min), QString::number(r.max));
}

QString StylesOf(const SettingField& f) {
  QStringList names;
  for (const CollageStyle& s : kCollageStyles)
    if (f.styles.Has(s.type)) names << QString::fromLatin1(s.name);
  return names.join(QStringLiteral(", "));
}

}  // namespace

// Returns the type of the first style whose name matches, ignoring case.
int StyleOfName(const QString& name) {
  for (const CollageStyle& s : kCollageStyles)
    if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return s.type;
  return 0;
}

QString StyleNames() {
  QStringList names;
  for (const CollageStyle& s : kCollageStyles) names << QString::fromLatin1(s.name);
  return names.join(QStringLiteral(", "));
}

Status SetFieldOption(const SettingField& f, CollageSettings& s, const QString& text) {
  // Bool and number parsing use the trimmed text, but a Text field stores the option text
  // untouched.
  const QString t = text.trimmed();
  bool ok = false;
  switch (f.type) {
    case FieldType::Bool:
      if (t != QLatin1String("0") && t != QLatin1String("1"))
        return Fail(ErrorKind::Invalid, MessageText("MSG_CLI_EXPECTS_BOOL"));
      f.SetBool(s, t == QLatin1String("1"));
      return {};
    case FieldType::Float:
    case FieldType::Double:
    case FieldType::Int:
    case FieldType::Colour: {
      // Int and Colour parse with toInt, so "2.5" fails instead of being truncated.
      const bool whole = f.type == FieldType::Int || f.type == FieldType::Colour;
      const double v = whole ? t.toInt(&ok) : t.toDouble(&ok);
      if (!ok || !std::isfinite(v) || !f.range.Contains(v))
        return Fail(ErrorKind::Invalid,
                    MessageText(whole ? "MSG_CLI_EXPECTS_WHOLE" : "MSG_CLI_EXPECTS_NUMBER")
                        .arg(QString::number(f.range.min), QString::number(f.range.max)));
      if (whole) {
        f.SetInt(s, static_cast<int>(v));
      } else {
        f.SetDouble(s, v);
      }
      return {};
    }
    case FieldType::Text:
      f.SetText(s, text);
      return {};
  }
  return Fail(ErrorKind::Invalid, QString());  // every type is handled above
}

QString FieldOptionsHelp() {
  QString text;
  for (const SettingField& f : SettingFields()) {
    // Fields without an option name are not command-line options and get no help line.
    if (!f.option) continue;
    QString help = QString::fromLatin1(f.help);
    if (f.type == FieldType::Bool) {
      help += QStringLiteral(", 0 or 1");
    } else if (f.range.Bounded()) {
      help += QStringLiteral(", ") + RangeText(f.range);
    }
    // A field width of -14 pads the option name on the right, so short names line up their "V"
    // column.
    text += QStringLiteral("  --%1 %2  %3 [%4]\n")
                .arg(QString::fromLatin1(f.option), -14)
                .arg(QStringLiteral("V"), help, StylesOf(f));
  }
  return text;
}

}  // namespace tessello::cli
