#include "core/project/project_check.h"

#include <QStringList>

#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"

namespace tessello {

namespace {

const QString kCollage = QString::fromLatin1(kCollageSection);

// The keys every layer of a kind is written with, in the order written: a section cut short
// lacks its last ones.
const QStringList& PhotoLayerKeys() {
  static const QStringList keys = {"ID", "L", "T", "R", "B", "Rotate", "FileName"};
  return keys;
}
// A photo layer a build made also keeps its placement, from "CellW" to "Alpha".
const QStringList& PlacementKeys() {
  static const QStringList keys = {"CellW",  "CellH",   "SizeHint",    "Opaque",   "ClearFrame",
                                   "Contur", "ConturW", "ConturColor", "ConturTW", "ConturTH",
                                   "Shadow", "ShadowW", "ShadowColor", "Alpha"};
  return keys;
}
const QStringList& TextLayerKeys() {
  static const QStringList keys = {"ID",       "L",       "T",         "Text",        "Font",
                                   "FontSize", "Skew",    "Shadow",    "Bold",        "Italic",
                                   "Fill",     "BgColor", "GradIndex", "GColor1",     "GColor2",
                                   "Texture",  "Contur",  "ConturW",   "ConturColor", "Angle"};
  return keys;
}

Status Missing(const QString& path, const QString& section, const QString& key = QString()) {
  if (key.isEmpty())
    return Fail(ErrorKind::Truncated,
                MessageText("ERR_PROJECT_SECTION_MISSING").arg(path, section));
  return Fail(ErrorKind::Truncated, MessageText("ERR_PROJECT_KEY_MISSING").arg(path, key, section));
}

Status FirstMissingKey(const IniFile& ini, const QString& path, const QString& section,
                       const QStringList& keys) {
  for (const QString& key : keys)
    if (!ini.KeyExists(section, key)) return Missing(path, section, key);
  return {};
}

// A declared count: absent is none; a value that is no number is damage of its own.
bool ReadCount(const IniFile& ini, const QString& section, const QString& key, int* count) {
  *count = 0;
  if (!ini.KeyExists(section, key)) return true;
  return ParseIniInteger(ini.ReadString(section, key, QString()).trimmed(), count);
}

}  // namespace

Status CheckIsProject(const IniFile& ini, const QString& path) {
  int type = -1;
  const QString text = ini.ReadString(kCollage, QStringLiteral("type"), QString()).trimmed();
  if (!ini.SectionExists(kCollage) || !ParseIniInteger(text, &type) || type < kLowestProjectType ||
      type > kHighestProjectType)
    return Fail(ErrorKind::UnknownFormat, MessageText("ERR_NOT_A_PROJECT").arg(path));
  return {};
}

Status CheckProjectComplete(const IniFile& ini, const QString& path) {
  int type = 0;
  (void)ParseIniInteger(ini.ReadString(kCollage, QStringLiteral("type"), QString()), &type);
  const QString settings = SettingsSectionName(type);
  if (!ini.SectionExists(settings)) return Missing(path, settings);
  const QString imageCount = QStringLiteral("imagecount");
  int photos = 0;
  if (!ini.KeyExists(settings, imageCount) || !ReadCount(ini, settings, imageCount, &photos))
    return Missing(path, settings, imageCount);
  // Counts beyond what any file of the limit could hold are damage, not a reason to walk far.
  constexpr int kFarCount = 1 << 24;
  if (photos < 0 || photos > kFarCount) return Missing(path, settings, imageCount);
  for (int i = 0; i < photos; ++i)
    if (!ini.KeyExists(settings, QStringLiteral("im%1").arg(i)))
      return Missing(path, settings, QStringLiteral("im%1").arg(i));
  int layers = 0;
  if (!ReadCount(ini, kCollage, QStringLiteral("Layers"), &layers) || layers < 0 ||
      layers > kFarCount)
    return Missing(path, kCollage, QStringLiteral("Layers"));
  for (int k = 0; k < layers; ++k) {
    const QString section = QStringLiteral("Layer%1").arg(k);
    if (!ini.SectionExists(section)) return Missing(path, section);
    const QString id = ini.ReadString(section, QStringLiteral("ID"), QString());
    // A kind this program does not make creates nothing, so nothing more of it is needed.
    const QStringList* keys = id == QLatin1String("IL")   ? &PhotoLayerKeys()
                              : id == QLatin1String("SL") ? &TextLayerKeys()
                                                          : nullptr;
    if (!ini.KeyExists(section, QStringLiteral("ID"))) return Missing(path, section, "ID");
    if (!keys) continue;
    if (Status s = FirstMissingKey(ini, path, section, *keys); !s.ok()) return s;
    if (keys == &PhotoLayerKeys() && ini.KeyExists(section, QStringLiteral("CellW")))
      if (Status s = FirstMissingKey(ini, path, section, PlacementKeys()); !s.ok()) return s;
  }
  return {};
}

}  // namespace tessello
