#include "core/project/collage_file.h"

#include <QFileInfo>
#include <map>

#include "core/masks/mask_names.h"

namespace tessello {

namespace {

const QString kCollage = QString::fromLatin1(kCollageSection);

bool DefaultExists(const QString& path) { return QFileInfo(path).isFile(); }

// The field table: key, and how to write and read it with its default.
struct FieldIo {
  const char* key;
  void (*write)(IniFile&, const QString&, const QString&, const TCollageset&);
  void (*read)(const IniFile&, const QString&, const QString&, TCollageset&);
};

#define INT_FIELD(key, field, def)                                                     \
  FieldIo {                                                                            \
    key,                                                                               \
        [](IniFile& ini, const QString& sec, const QString& k, const TCollageset& s) { \
          ini.WriteInteger(sec, k, s.field);                                           \
        },                                                                             \
        [](const IniFile& ini, const QString& sec, const QString& k, TCollageset& s) { \
          s.field = static_cast<decltype(s.field)>(ini.ReadInteger(sec, k, def));      \
        }                                                                              \
  }
#define BOOL_FIELD(key, field, def)                                                    \
  FieldIo {                                                                            \
    key,                                                                               \
        [](IniFile& ini, const QString& sec, const QString& k, const TCollageset& s) { \
          ini.WriteBool(sec, k, s.field);                                              \
        },                                                                             \
        [](const IniFile& ini, const QString& sec, const QString& k, TCollageset& s) { \
          s.field = ini.ReadBool(sec, k, def);                                         \
        }                                                                              \
  }
#define FLOAT_FIELD(key, field, def)                                                   \
  FieldIo {                                                                            \
    key,                                                                               \
        [](IniFile& ini, const QString& sec, const QString& k, const TCollageset& s) { \
          ini.WriteFloat(sec, k, static_cast<double>(s.field));                        \
        },                                                                             \
        [](const IniFile& ini, const QString& sec, const QString& k, TCollageset& s) { \
          s.field = static_cast<decltype(s.field)>(ini.ReadFloat(sec, k, def));        \
        }                                                                              \
  }
#define STRING_FIELD(key, field)                                                       \
  FieldIo {                                                                            \
    key,                                                                               \
        [](IniFile& ini, const QString& sec, const QString& k, const TCollageset& s) { \
          ini.WriteString(sec, k, s.field);                                            \
        },                                                                             \
        [](const IniFile& ini, const QString& sec, const QString& k, TCollageset& s) { \
          s.field = ini.ReadString(sec, k, QString());                                 \
        }                                                                              \
  }

// maskname goes through the mask rule, which needs the program folder: handled apart.
const std::vector<FieldIo>& Fields() {
  static const std::vector<FieldIo> fields = {
      INT_FIELD("w", W, 1024),
      INT_FIELD("h", H, 768),
      FLOAT_FIELD("picw", picW, 0.25),
      FLOAT_FIELD("pich", picH, 0.25),
      INT_FIELD("picn", picn, 25),
      FLOAT_FIELD("cx", cx, 0.5),
      FLOAT_FIELD("cy", cy, 0.5),
      INT_FIELD("invdeep", invdeep, 255),
      INT_FIELD("sc", sc, 50),
      INT_FIELD("part", part, 2),
      FLOAT_FIELD("ugmax", ugmax, 0),
      FLOAT_FIELD("ug1", ug1, 0),
      FLOAT_FIELD("ug", ug, 0),
      FLOAT_FIELD("drad", drad, 1),
      FLOAT_FIELD("avug", avug, 0),
      FLOAT_FIELD("dug", dug, 1),
      FLOAT_FIELD("dpos", dpos, 1),
      INT_FIELD("maincnt", maincnt, 2),
      INT_FIELD("ofsx", ofsx, 0),
      INT_FIELD("ofsy", ofsy, 0),
      BOOL_FIELD("doubled", doubled, true),
      BOOL_FIELD("isrot", isrot, false),
      INT_FIELD("rows", rows, 3),
      INT_FIELD("cols", cols, 3),
      INT_FIELD("ringcnt", ringcnt, 3),
      INT_FIELD("raycnt", raycnt, 8),
      INT_FIELD("x1", x1, 10),
      INT_FIELD("y1", y1, 5),
      INT_FIELD("w1", w1, 80),
      INT_FIELD("x2", x2, 0),
      INT_FIELD("y2", y2, 95),
      INT_FIELD("w2", w2, 100),
      FLOAT_FIELD("picsc", picsc, 0.1),
      BOOL_FIELD("OptimalPhotoForSpiral", OptimalPhotoForSpiral, true),
      BOOL_FIELD("CenterPhoto", CenterPhoto, false),
      FieldIo{"maskname", nullptr, nullptr},
      BOOL_FIELD("ConturEnabled", ConturEnabled, false),
      INT_FIELD("ConturW", ConturW, 1),
      INT_FIELD("ConturColor", ConturColor, 16777215),
      BOOL_FIELD("ShadowEnabled", ShadowEnabled, false),
      INT_FIELD("ShadowW", ShadowW, 3),
      INT_FIELD("ShadowColor", ShadowColor, 0),
      INT_FIELD("backgroundIndex", backgroundIndex, 1),
      INT_FIELD("backgroundcolor1", backgroundcolor1, 65535),
      INT_FIELD("backgroundcolor2", backgroundcolor2, 65535),
      INT_FIELD("backgroundcolor3", backgroundcolor3, 65535),
      INT_FIELD("backgroundGRType", backgroungGRType, 1),
      INT_FIELD("BackgroundTextureSize", BackgroundTextureSize, 10),
      STRING_FIELD("BackgroundImage", BackgroundImage),
      STRING_FIELD("BackgroundTexture", BackgroundTexture),
  };
  return fields;
}

#undef INT_FIELD
#undef BOOL_FIELD
#undef FLOAT_FIELD
#undef STRING_FIELD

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

void WriteSettingsBody(IniFile& ini, const TCollageset& s, const QString& programFolder) {
  const QString section = SettingsSectionName(s.INDEX);
  ini.WriteInteger(kCollage, QStringLiteral("type"), s.INDEX);
  for (const FieldIo& f : Fields()) {
    const QString key = QString::fromLatin1(f.key);
    if (!f.write) {
      ini.WriteString(section, key, MaskFileForProject(s.maskname, programFolder));
    } else {
      f.write(ini, section, key, s);
    }
  }
}

}  // namespace

QString SettingsSectionName(int type) { return QString::number(type); }

const QStringList& CollageSettingsKeys() {
  static const QStringList keys = [] {
    QStringList k;
    for (const FieldIo& f : Fields()) k << QString::fromLatin1(f.key);
    return k;
  }();
  return keys;
}

void WriteCollageSettings(IniFile& ini, const TCollageset& s, const QString& programFolder) {
  WriteSettingsBody(ini, s, programFolder);
}

void ReadCollageSettings(const IniFile& ini, TCollageset& s, const QString& programFolder) {
  s.INDEX = static_cast<std::int16_t>(ini.ReadInteger(kCollage, QStringLiteral("type"), 0));
  const QString section = SettingsSectionName(s.INDEX);
  for (const FieldIo& f : Fields()) {
    const QString key = QString::fromLatin1(f.key);
    if (!f.read) {
      s.maskname = ResolveMaskName(ini.ReadString(section, key, QString()), programFolder);
    } else {
      f.read(ini, section, key, s);
    }
  }
}

void WritePhotoList(IniFile& ini, int type, const QStringList& photos) {
  const QString section = SettingsSectionName(type);
  ini.WriteInteger(section, QStringLiteral("imagecount"), static_cast<int>(photos.size()));
  for (int i = 0; i < photos.size(); ++i)
    ini.WriteString(section, QStringLiteral("im%1").arg(i), photos[i]);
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

bool SaveProjectFile(const QString& path, const TCollageset& s, const QStringList& photos,
                     const QString& programFolder, const std::function<void(IniFile&)>& writeLayers,
                     QString* error) {
  IniFile ini;
  WriteSettingsBody(ini, s, programFolder);
  WritePhotoList(ini, s.INDEX, photos);
  if (writeLayers) writeLayers(ini);
  return ini.Save(path, error);
}

bool SaveTemplateFile(const QString& path, const TCollageset& s, const QString& programFolder,
                      QString* error) {
  IniFile ini;
  WriteSettingsBody(ini, s, programFolder);
  return ini.Save(path, error);
}

bool LoadCollageFile(const QString& path, const TCollageset& current, const QString& programFolder,
                     LoadedCollage* out, QString* error, const FileExists& exists) {
  LoadedCollage result;
  if (!result.file.Load(path, error)) return false;
  result.settings = current;
  ReadCollageSettings(result.file, result.settings, programFolder);
  result.photos = ReadPhotoList(result.file, result.settings.INDEX, exists);
  *out = std::move(result);
  return true;
}

}  // namespace tessello
