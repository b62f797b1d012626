#include "core/project/collage_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include "core/locale/messages.h"

namespace tessello {

namespace {

const QString kCollage = QString::fromLatin1(kCollageSection);

bool DefaultExists(const QString& path) { return QFileInfo(path).isFile(); }

// "im" + a canonical decimal index (no sign, no leading zeros), or -1.
long long PhotoIndexOf(const QString& key) {
  if (key.size() < 3 || key.left(2).compare(QLatin1String("im"), Qt::CaseInsensitive) != 0)
    return -1;
  const QString digits = key.mid(2);
  if (digits.size() > 1 && digits[0] == u'0') return -1;
  long long v = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c.unicode() - u'0');
    if (v > (1ll << 40)) return -1;
  }
  return v;
}

QString SectionOf(const SettingField& f, const CollageSettings& s) {
  return f.place == FieldPlace::CollageSection ? kCollage : SettingsSectionName(s.collageType);
}

// The key of "Collage" that names a style the type number alone does not.
const QString kStyleKey = QStringLiteral("style");

void WriteField(IniFile& ini, const SettingField& f, const CollageSettings& s,
                const QString& programFolder) {
  if (f.place == FieldPlace::StyleSection && !f.styles.Has(s.collageType)) return;
  const QString section = SectionOf(f, s);
  const QString key = QLatin1String(f.key);
  if (f.place == FieldPlace::CollageSection) {
    ini.WriteInteger(section, key, collage_type::StoredAs(f.Int(s)));
    if (collage_type::StoredAs(f.Int(s)) != f.Int(s))
      ini.WriteString(section, kStyleKey, QLatin1String(CollageStyleName(f.Int(s))));
    return;
  }
  switch (f.type) {
    case FieldType::Int:
    case FieldType::Colour:
      return ini.WriteInteger(section, key, f.Int(s));
    case FieldType::Bool:
      return ini.WriteBool(section, key, f.Bool(s));
    case FieldType::Float:
    case FieldType::Double:
      return ini.WriteFloat(section, key, f.Double(s));
    case FieldType::Text:
      return ini.WriteString(section, key, f.FileText(s, programFolder));
  }
}

// The value a file gives for a numeric field, or nothing when it names none it can read.
std::optional<double> StoredNumber(const IniFile& ini, const SettingField& f,
                                   const QString& section, const QString& key) {
  const QString text = ini.ReadString(section, key, QString());
  if (text.isEmpty()) return std::nullopt;
  if (f.type == FieldType::Float || f.type == FieldType::Double) {
    double v = 0;
    if (ParseIniFloat(text, &v) && std::isfinite(v)) return v;
    return std::nullopt;
  }
  int v = 0;
  if (ParseIniInteger(text, &v)) return double(v);
  return std::nullopt;
}

// Whether the build reads the field for these settings: its layout must, and a frame or shadow
// width counts only when the frame or shadow is on (its switch comes first in the file, so it
// has been read already).
bool BuildReads(const SettingField& f, const CollageSettings& s) {
  if (!f.styles.Has(s.collageType)) return false;
  const std::string_view name = f.name;
  if (name == "ConturW") return s.ConturEnabled;
  if (name == "ShadowW") return s.ShadowEnabled;
  return true;
}

// Every stored number that the collage's layout reads is held to its field's range, so nothing
// the engine derives from it can overflow or ask for absurd memory. Clamping rather than
// refusing opens a damaged or foreign file as near to what it meant as the window could show; a
// value that is not a number at all takes the field's default, and the reader is told which key
// was changed. A field the layout does not read keeps what the file says (the program's own
// files hold start values such as 0 there), within what its member can hold.
double CheckedNumber(const SettingField& f, bool read, const QString& text, std::optional<double> v,
                     double def, QStringList* warnings) {
  if (!v) {
    if (warnings && read && !text.isEmpty())
      warnings->append(MessageText("ERR_VALUE_NOT_A_NUMBER")
                           .arg(QLatin1String(f.key), text, QString::number(def)));
    return def;
  }
  const double floatMax = std::numeric_limits<float>::max();
  const ValueRange range = read ? f.range : ValueRange{};
  const double min = std::max(range.min, -floatMax), max = std::min(range.max, floatMax);
  const double clamped = std::clamp(*v, min, max);
  if (clamped != *v && warnings && read)
    warnings->append(MessageText("ERR_VALUE_CLAMPED")
                         .arg(QLatin1String(f.key), text, QString::number(f.range.min),
                              QString::number(f.range.max), QString::number(clamped)));
  return clamped;
}

// The type, and the style a grid's "style" key names instead (any other name is a grid still).
void ReadCollageType(const IniFile& ini, const SettingField& f, CollageSettings& s,
                     const QString& text, double def, QStringList* warnings) {
  const int type =
      int(CheckedNumber(f, BuildReads(f, s), text,
                        StoredNumber(ini, f, kCollage, QLatin1String(f.key)), def, warnings));
  f.SetInt(s, type);
  if (type == collage_type::Index &&
      ini.ReadString(kCollage, kStyleKey, QString())
              .compare(QLatin1String(CollageStyleName(collage_type::Mosaic)),
                       Qt::CaseInsensitive) == 0)
    f.SetInt(s, collage_type::Mosaic);
}

void ReadField(const IniFile& ini, const SettingField& f, CollageSettings& s,
               const QString& programFolder, double def, QStringList* warnings) {
  const QString section = SectionOf(f, s);
  const QString key = QLatin1String(f.key);
  if (f.type == FieldType::Text)
    return f.SetFileText(s, ini.ReadString(section, key, QString()), programFolder);
  const QString text = ini.ReadString(section, key, QString());
  if (f.place == FieldPlace::CollageSection) {
    ReadCollageType(ini, f, s, text, def, warnings);
    return;
  }
  // A flag is true for any number but 0, as it always was.
  if (f.type == FieldType::Bool) return f.SetBool(s, ini.ReadBool(section, key, def != 0));
  const double v =
      CheckedNumber(f, BuildReads(f, s), text, StoredNumber(ini, f, section, key), def, warnings);
  switch (f.type) {
    case FieldType::Float:
    case FieldType::Double:
      return f.SetDouble(s, v);
    default:
      return f.SetInt(s, static_cast<int>(v));
  }
}

}  // namespace

QString SettingsSectionName(int type) { return QString::number(collage_type::StoredAs(type)); }

namespace {

// A field added after the file's layout was fixed (the index grid's filled cells): written only
// when set, after every other key, so a project that does not use it is the very text earlier
// versions wrote, and their readers skip a key they do not know.
bool FieldAddedLater(const SettingField& f) { return std::string_view(f.name) == "fillCells"; }

}  // namespace

const QStringList& CollageSettingsKeys() {
  static const QStringList keys = [] {
    QStringList k;
    for (const SettingField& f : SettingFields())
      if (f.place != FieldPlace::CollageSection && f.place != FieldPlace::StyleSection &&
          !FieldAddedLater(f))
        k << QString::fromLatin1(f.key);
    return k;
  }();
  return keys;
}

void WriteCollageSettings(IniFile& ini, const CollageSettings& s, const QString& programFolder) {
  for (const SettingField& f : SettingFields())
    if (!FieldAddedLater(f) || s.fillCells) WriteField(ini, f, s, programFolder);
}

void ReadCollageSettings(const IniFile& ini, CollageSettings& s, const QString& programFolder,
                         SettingsSource source, QStringList* warnings) {
  // The rows come in file order, so the type is read before the section it names.
  for (const SettingField& f : SettingFields()) {
    if (source == SettingsSource::Template && f.place == FieldPlace::CanvasSize) continue;
    const bool templateType =
        source == SettingsSource::Template && f.place == FieldPlace::CollageSection;
    ReadField(ini, f, s, programFolder, templateType ? kTemplateTypeDefault : f.defaultValue,
              warnings);
  }
}

void WritePhotoList(IniFile& ini, int type, const QStringList& photos, const LargePhotos& large) {
  const QString section = SettingsSectionName(type);
  ini.WriteInteger(section, QStringLiteral("imagecount"), static_cast<int>(photos.size()));
  for (int i = 0; i < photos.size(); ++i)
    ini.WriteString(section, QStringLiteral("im%1").arg(i), photos[i]);
  int k = 0;
  for (const auto& [path, area] : large)
    if (photos.contains(path))
      ini.WriteString(section, QStringLiteral("large%1").arg(k++),
                      QString::number(area) + u'|' + path);
}

LargePhotos ReadLargePhotos(const IniFile& ini, int type, const QStringList& photos) {
  LargePhotos large;
  const QString section = SettingsSectionName(type);
  for (const QString& key : ini.Keys(section)) {
    if (!key.startsWith(QLatin1String("large"), Qt::CaseInsensitive)) continue;
    const QString value = ini.ReadString(section, key, QString());
    const qsizetype bar = value.indexOf(u'|');
    const QString area = value.left(bar), path = value.mid(bar + 1);
    if (bar < 0 || (area != QLatin1String("2") && area != QLatin1String("4")) ||
        !photos.contains(path))
      continue;
    large[path] = area.toInt();
  }
  return large;
}

QStringList ReadPhotoList(const IniFile& ini, int type, const FileExists& exists) {
  const FileExists& fileExists = exists ? exists : FileExists(DefaultExists);
  const QString section = SettingsSectionName(type);
  const int count = ini.ReadInteger(section, QStringLiteral("imagecount"), 0);
  // Only entries that are there can name a photo, so a huge count in a damaged file costs
  // nothing: walk the entries present below the count, in index order.
  std::map<long long, QString> entries;
  for (const QString& key : ini.Keys(section)) {
    const long long i = PhotoIndexOf(key);
    if (i >= 0 && i < count && !entries.count(i))
      entries[i] = ini.ReadString(section, key, QString());
  }
  QStringList photos;
  for (const auto& [index, path] : entries) {
    if (path.isEmpty()) continue;
    if (fileExists(path)) {
      photos << path;
    } else if (path.contains(u'\\')) {
      QString slashed = path;
      slashed.replace(u'\\', u'/');
      if (fileExists(slashed)) photos << slashed;
    }
  }
  return photos;
}

QString WithProjectExtension(const QString& chosen) {
  if (chosen.endsWith(QLatin1String(kProjectExtension), Qt::CaseSensitive)) return chosen;
  return chosen + QLatin1String(kProjectExtension);
}

QString ProjectNameOf(const QString& fileName, const QString& defaultName) {
  const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
  const QString name = fileName.mid(slash + 1);
  if (name.size() <= 5) return defaultName;
  return name.left(name.size() - 5);
}

Status SaveProjectFile(const QString& path, const CollageSettings& s, const QStringList& photos,
                       const QString& programFolder,
                       const std::function<void(IniFile&)>& writeLayers, const LargePhotos& large) {
  IniFile ini;
  WriteCollageSettings(ini, s, programFolder);
  WritePhotoList(ini, s.collageType, photos, large);
  if (writeLayers) writeLayers(ini);
  return ini.Save(path);
}

Status SaveTemplateFile(const QString& path, const CollageSettings& s,
                        const QString& programFolder) {
  IniFile ini;
  WriteCollageSettings(ini, s, programFolder);
  return ini.Save(path);
}

Result<LoadedCollage> LoadCollageFile(const QString& path, const CollageSettings& current,
                                      const QString& programFolder, const FileExists& exists) {
  LoadedCollage result;
  if (Status read = result.file.Load(path); !read.ok()) return read;
  result.settings = current;
  ReadCollageSettings(result.file, result.settings, programFolder, SettingsSource::Project,
                      &result.warnings);
  // The canvas size is refused rather than clamped: a side beyond the window's range is a
  // damaged file, and clamping it would ask for a canvas of gigabytes.
  const QString section = SettingsSectionName(result.settings.collageType);
  for (const SettingField& f : SettingFields()) {
    if (f.place != FieldPlace::CanvasSize) continue;
    const QString key = QLatin1String(f.key);
    const std::optional<double> v = StoredNumber(result.file, f, section, key);
    if (v && !f.range.Contains(*v))
      return Fail(ErrorKind::Corrupt,
                  MessageText("ERR_VALUE_OUT_OF_RANGE")
                      .arg(path, key, result.file.ReadString(section, key, QString()))
                      .arg(f.range.min)
                      .arg(f.range.max));
  }
  result.photos = ReadPhotoList(result.file, result.settings.collageType, exists);
  result.largePhotos = ReadLargePhotos(result.file, result.settings.collageType, result.photos);
  return result;
}

}  // namespace tessello
