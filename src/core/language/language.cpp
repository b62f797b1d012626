/*
 * Resolves which language the run speaks and owns the one language file the run uses, which feeds
 * the message table and window texts. StartLanguage picks an identifier from TESSELLO_LANG, the
 * settings store or the locale, or loads a file straight from a path in TESSELLO_LANG. It installs
 * the file through SetLanguage or SetLanguageFile, and each installation reloads the message
 * table. Windows then query the installed file through the Translated* functions.
 * AddLanguageTemplate and WriteLanguageTemplate go the other way, merging a window's own texts
 * into a template file for translators.
 */
#include "core/language/language.h"

#include <QDir>
#include <QFileInfo>

#include "core/locale/messages.h"
#include "core/support/settings_store.h"
#include "core/support/startup_notices.h"

namespace tessello {

namespace {
// A function-local static holds the run's file; SetLanguageFile replaces it and LanguageFile lends
// a raw pointer to it, which stays valid only until the next replacement.
std::unique_ptr<IniFile>& CurrentLanguageFile() {
  static std::unique_ptr<IniFile> file;
  return file;
}

// The window's section, and the key with the window name before a dot.
QString KeyOf(const QString& window, const QString& component, const QString& property) {
  // For window "Main", component "Ok" and property "Caption" this gives "Main.Ok.Caption"; with no
  // component it gives "Main.Caption".
  return component.isEmpty() ? window + u'.' + property
                             : window + u'.' + component + u'.' + property;
}

// The languages by identifier: the file that holds each one's texts, and its two-letter code. Any
// identifier not listed is English.
struct Language {
  int id;
  const char* file;
  const char* code;  // empty for the custom file, which may be in any language
};
// English must stay first: LanguageOf falls back to the first entry, and NamedLanguageIds returns
// ids in table order.
constexpr Language kLanguages[] = {{kEnglishLanguageId, "English.ini", "en"},
                                   {1, "French.ini", "fr"},
                                   {2, "German.ini", "de"},
                                   {3, "Italian.ini", "it"},
                                   {4, "Polish.ini", "pl"},
                                   {kRussianLanguageId, "Russian.ini", "ru"},
                                   {6, "Spanish.ini", "es"},
                                   {999, "Custom.ini", ""}};

// An unlisted identifier such as 42 gets the English entry, so its file name is "English.ini".
const Language& LanguageOf(int id) {
  for (const Language& l : kLanguages)
    if (l.id == id) return l;
  return kLanguages[0];
}

// A component counts as having a text only with a non-empty name.
bool Has(const ComponentTexts& c, const std::optional<QString>& text) {
  return text.has_value() && !c.name.isEmpty();
}
}  // namespace

int LanguageIdOfLocale(const QString& locale) {
  const QString code = locale.left(2).toLower();
  // The code counts only when it is the whole language part. "de_DE.UTF-8" has '_' after "de" and
  // gives German (2). "deu" has a letter there and gives English, and so does "C", which is one
  // character long.
  const bool whole = locale.size() == 2 || (locale.size() > 2 && !locale[2].isLetter());
  if (!whole || code.isEmpty()) return kEnglishLanguageId;
  for (const Language& l : kLanguages)
    if (code == QLatin1String(l.code)) return l.id;
  return kEnglishLanguageId;
}

QString MessagesLocale() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    // LANGUAGE may list several languages separated by colons; "fr:de" yields "fr".
    const QString value = qEnvironmentVariable(name).section(u':', 0, 0).trimmed();
    if (!value.isEmpty()) return value;
  }
  return QString();
}

std::optional<int> LanguageIdOfSetting(const QString& value) {
  bool number = false;
  const int id = value.trimmed().toInt(&number);
  // Any number is accepted as it stands, even one the table does not list.
  if (number) return id;
  for (const Language& l : kLanguages)
    if (value.trimmed().compare(QLatin1String(l.file), Qt::CaseInsensitive) == 0) return l.id;
  return std::nullopt;
}

int GetLanguageId(const SettingsStore* settings, const QString& programFolder) {
  if (auto id = LanguageIdOfSetting(qEnvironmentVariable("TESSELLO_LANG"))) return *id;
  if (settings) {
    if (auto chosen = settings->ReadInt(QLatin1String(kLanguageSetting))) return *chosen;
  }
  const int id = LanguageIdOfLocale(MessagesLocale());
  if (programFolder.isEmpty() || LanguageAvailable(id, programFolder)) return id;
  // The locale's language has no file in the folder, so this is English (0) rather than Russian,
  // whose texts are built in.
  return 0;
}

bool LanguageAvailable(int id, const QString& programFolder) {
  // Russian needs no file, so it is always available.
  return id == kRussianLanguageId ||
         QFileInfo(QDir(programFolder).filePath(LanguageFileName(id))).isFile();
}

namespace {
// Only StartLanguage assigns this.
int g_languageId = 0;
}

int CurrentLanguageId() { return g_languageId; }

namespace {

// A language file is a few hundred texts; one far beyond that is not one, and would only cost
// the start its memory and time.
constexpr qint64 kMaxLanguageFileSize = 2 << 20;

// The language file at path, or null, with the refusal told once the window shows: the built-in
// texts are used instead.
std::unique_ptr<IniFile> ReadLanguageFile(const QString& path) {
  auto file = std::make_unique<IniFile>(IniDialect::Language);
  Status read;
  // The size is checked before loading, so an oversized file is never read. 2 << 20 is 2,097,152
  // bytes. A path that is not a file goes to Load, which reports the failure.
  if (QFileInfo(path).isFile() && QFileInfo(path).size() > kMaxLanguageFileSize)
    read = Fail(ErrorKind::TooLarge, QStringLiteral("%1: file too large").arg(path));
  else
    read = file->Load(path);
  if (read.ok()) return file;
  // The notice is queued and shown once the window appears; the caller falls back to built-in
  // texts.
  AddStartupNotice({"MSG_LANGUAGE_REFUSED", read.text()});
  return nullptr;
}

}  // namespace

int StartLanguage(const QString& programFolder, const SettingsStore* settings) {
  const QString setting = qEnvironmentVariable("TESSELLO_LANG");
  // The path branch runs only when the value is neither a number nor a table file name and the
  // path exists. If that file fails to load, control falls through to GetLanguageId.
  if (!setting.isEmpty() && !LanguageIdOfSetting(setting) && QFileInfo::exists(setting)) {
    if (auto file = ReadLanguageFile(setting)) {
      SetLanguageFile(std::move(file));
      // The identifier comes from the file name: "/tmp/German.ini" gives 2, and an unlisted name
      // gives 0.
      g_languageId = LanguageIdOfSetting(QFileInfo(setting).fileName()).value_or(0);
      return g_languageId;
    }
  }
  g_languageId = GetLanguageId(settings, programFolder);
  SetLanguage(g_languageId, programFolder);
  return g_languageId;
}

QString LanguageFileName(int id) { return QLatin1String(LanguageOf(id).file); }

QString LanguageCode(int id) { return QLatin1String(LanguageOf(id).code); }

std::vector<int> NamedLanguageIds() {
  std::vector<int> ids;
  for (const Language& l : kLanguages)
    if (*l.code) ids.push_back(l.id);
  return ids;
}

std::unique_ptr<IniFile> OpenLanguageFile(int id, const QString& programFolder) {
  const QString path = QDir(programFolder).filePath(LanguageFileName(id));
  // A missing file gives null quietly; only an existing file that cannot be read produces a
  // startup notice.
  if (!QFileInfo::exists(path)) return nullptr;
  return ReadLanguageFile(path);
}

const IniFile* LanguageFile() { return CurrentLanguageFile().get(); }

void SetLanguageFile(std::unique_ptr<IniFile> file) {
  CurrentLanguageFile() = std::move(file);
  // The table is reloaded on every replacement, so it always matches the installed file; with
  // null, every message keeps its built-in text.
  LoadMessageTable(Messages(), LanguageFile());
}

void SetLanguage(int id, const QString& programFolder) {
  // The old file is released before the new one is read, so the two are never held at once.
  CurrentLanguageFile().reset();
  SetLanguageFile(OpenLanguageFile(id, programFolder));
}

QString ReadLangString(const IniFile* file, const QString& section, const QString& key,
                       const QString& def) {
  if (!file) return def;
  QString v = file->ReadString(section, key, def);
  const qsizetype bar = v.indexOf(u'|');
  // Only the first bar is replaced: "A|B|C" becomes "A\r\nB|C".
  if (bar >= 0) v.replace(bar, 1, QStringLiteral("\r\n"));
  // Trimming happens after the replacement, so a value of blanks alone gives the default.
  v = v.trimmed();
  return v.isEmpty() ? def : v;
}

void LoadMessageTable(MessageTable& table, const IniFile* languageFile) {
  table.Load([languageFile](const MessageKey& key, const QString& builtIn) {
    return ReadLangString(languageFile, QString::fromLatin1(key.section),
                          QString::fromLatin1(key.key), builtIn);
  });
}

std::optional<QString> TranslatedText(const IniFile* file, const QString& window,
                                      const QString& component, const QString& property) {
  if (!file) return std::nullopt;
  const QString v = file->ReadString(window, KeyOf(window, component, property), QString());
  if (v.isEmpty()) return std::nullopt;
  return v;
}

std::optional<QString> TranslatedMemoLine(const IniFile* file, const QString& window,
                                          const QString& component, int line) {
  if (!file) return std::nullopt;
  // The marker as default tells a missing key from an empty value. An empty value is returned and
  // clears the line.
  const QString marker = QStringLiteral("fsdef");
  const QString v = file->ReadString(
      window, KeyOf(window, component, QStringLiteral("lines[%1]").arg(line)), marker);
  if (v == marker) return std::nullopt;
  return v;
}

std::optional<QString> TranslatedItem(const IniFile* file, const QString& window,
                                      const QString& component, int item) {
  if (!file) return std::nullopt;
  const QString v = file->ReadString(
      window, KeyOf(window, component, QStringLiteral("items[%1]").arg(item)), QString());
  if (v.isEmpty()) return std::nullopt;
  return v;
}

void AddLanguageTemplate(IniFile& file, const std::vector<WindowTexts>& windows) {
  for (const WindowTexts& w : windows) {
    const QString& s = w.name;
    // A window title equal to the window's name is treated as untranslated and left out.
    if (w.caption && !w.name.isEmpty() && *w.caption != w.name)
      file.WriteString(s, s + ".Caption", *w.caption);
    for (const ComponentTexts& c : w.components) {
      if (c.name.startsWith(QLatin1String("out"))) continue;
      const QString prefix = s + u'.' + c.name + u'.';
      auto captionLike = [&](const std::optional<QString>& text, const char* property) {
        if (Has(c, text) && *text != c.name && *text != "-" && !text->isEmpty())
          file.WriteString(s, prefix + property, *text);
      };
      captionLike(c.caption, "Caption");
      captionLike(c.caption2, "Caption2");
      if (Has(c, c.hint) && !c.hint->isEmpty()) file.WriteString(s, prefix + "Hint", *c.hint);
      if (c.lines && !c.name.isEmpty()) {
        for (int i = 0; i < c.lines->size(); ++i) {
          // Lines stop at the first one equal to the memo's name, so nothing from that line on is
          // exported.
          if ((*c.lines)[i] == c.name) break;
          file.WriteString(s, prefix + QStringLiteral("Lines[%1]").arg(i), (*c.lines)[i]);
        }
      }
      if (c.items && !c.name.isEmpty()) {
        for (int i = 0; i < c.items->size(); ++i)
          file.WriteString(s, prefix + QStringLiteral("Items[%1]").arg(i), (*c.items)[i]);
      }
    }
  }
}

Status ExportLanguageTemplate(const QString& programFolder,
                              const std::vector<WindowTexts>& windows) {
  // 999 is the custom entry, so this writes Custom.ini.
  return WriteLanguageTemplate(QDir(programFolder).filePath(LanguageFileName(999)), windows);
}

Status WriteLanguageTemplate(const QString& path, const std::vector<WindowTexts>& windows) {
  IniFile file(IniDialect::Language);
  if (QFileInfo(path).isFile())
    if (Status read = file.Load(path); !read.ok()) return read;
  AddLanguageTemplate(file, windows);
  Status saved = file.Save(path);
  // The path is added only when the error text does not already name it.
  if (saved.ok() || saved.text().contains(path)) return saved;
  return saved.Prefixed(path + QStringLiteral(": "));
}

}  // namespace tessello
