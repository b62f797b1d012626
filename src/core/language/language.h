#pragma once
// Language files: an INI text beside the program that replaces the built-in Russian texts of
// the windows and of the message table (core/locale/messages.h). The file is read once at
// start-up and never written.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/ini/ini_file.h"

namespace tessello {

class MessageTable;
class SettingsStore;

// Identifiers of the language files. Russian's texts are built in: it needs no file, and it
// keeps the Cyrillic style letters and the metric print measure.
inline constexpr int kEnglishLanguageId = 0;
inline constexpr int kRussianLanguageId = 5;
// For a window whose language is not known: its built-in texts are Russian.
inline constexpr int kNoLanguageId = -1;

// The settings value of the language the user chose in the program (absent: the system's).
inline constexpr const char* kLanguageSetting = "Language";

// The language of the run: TESSELLO_LANG when it is a number or names a language file of the
// table ("German.ini"), else the choice kept in the settings, else the user's locale
// (LanguageIdOfLocale). With a program folder, a locale whose language has no file there gets
// English rather than the built-in Russian.
int GetLanguageId(const SettingsStore* settings = nullptr, const QString& programFolder = {});

// Whether the program can speak the language: Russian is built in, any other needs its file in
// the program folder.
bool LanguageAvailable(int id, const QString& programFolder);

// The identifier of a locale name such as "ru_RU.UTF-8" or "de": Russian 5, French 1, German
// 2, Italian 3, Polish 4, Spanish 6, anything else 0 (English).
int LanguageIdOfLocale(const QString& locale);

// The locale the user's messages are in: the first of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG that is set.
QString MessagesLocale();

// The identifier of a TESSELLO_LANG value: a number, or the file name of an identifier (any
// letter case); nothing otherwise.
std::optional<int> LanguageIdOfSetting(const QString& value);

// The identifier StartLanguage chose (0 before it runs).
int CurrentLanguageId();

// Opens the language of the run, once at start-up before any window: TESSELLO_LANG may also
// name a language file by its path. Returns the identifier in effect.
int StartLanguage(const QString& programFolder, const SettingsStore* settings = nullptr);

// The file name of a language identifier.
QString LanguageFileName(int id);

// The two-letter code of a language identifier ("de" for German), as locales, Qt's translation
// catalogues and the user guide's folders name it; empty for the custom file, which may be in any
// language.
QString LanguageCode(int id);

// The identifiers of the languages the program knows by name (the custom file excluded), in
// identifier order.
std::vector<int> NamedLanguageIds();

// The language file of the identifier in the program folder, or none when it does not exist
// (or cannot be read).
std::unique_ptr<IniFile> OpenLanguageFile(int id, const QString& programFolder);

// The language file of the run, or null when none is loaded.
const IniFile* LanguageFile();

// Replaces the language file of the run by the one of the identifier (none when it is missing)
// and reloads the message table from it.
void SetLanguage(int id, const QString& programFolder);

// Sets the language file of the run directly (null for none) and reloads the message table.
void SetLanguageFile(std::unique_ptr<IniFile> file);

// One message-table text: the value of the key, its first "|" turned into a line break
// (CR LF), trimmed; the default when there is no file, no key or an empty result.
QString ReadLangString(const IniFile* file, const QString& section, const QString& key,
                       const QString& def);

// Loads the table from a language file (null: none), every key read with ReadLangString and the
// built-in text as the default.
void LoadMessageTable(MessageTable& table, const IniFile* languageFile);

// Window translation. A window W finds its texts in section W under keys "W.Caption",
// "W.C.Caption", "W.C.Caption2", "W.C.Hint", "W.C.lines[i]" and "W.C.items[i]". Each function
// returns the text to assign, or nothing when the control keeps its own.
//
// Title of the window, or Caption/Caption2/Hint of a component (component empty for the window
// itself): a non-empty value.
std::optional<QString> TranslatedText(const IniFile* file, const QString& window,
                                      const QString& component, const QString& property);
// Line i of a memo: any value other than the marker "fsdef" (an empty value clears the line).
std::optional<QString> TranslatedMemoLine(const IniFile* file, const QString& window,
                                          const QString& component, int line);
// Item i of a radio group or combo box: a non-empty value.
std::optional<QString> TranslatedItem(const IniFile* file, const QString& window,
                                      const QString& component, int item);

// What a translator's template needs of one component or window.
struct ComponentTexts {
  QString name;                      // the component's object name
  std::optional<QString> caption;    // when it has a "Caption" text
  std::optional<QString> caption2;   // when it has a "Caption2" text
  std::optional<QString> hint;       // when it has a "Hint" text
  std::optional<QStringList> lines;  // memo lines
  std::optional<QStringList> items;  // radio group or combo box items
};
struct WindowTexts {
  QString name;                    // the window's object name (its section)
  std::optional<QString> caption;  // the title
  std::vector<ComponentTexts> components;
};

// Adds the entries of the windows to a template file by the export rules: components whose name
// begins with "out" are skipped, captions equal to the component's name, "-" or empty are left
// out, memo lines stop before the first line equal to the memo's name.
void AddLanguageTemplate(IniFile& file, const std::vector<WindowTexts>& windows);

// Writes the template to path (keeping entries already in the file); fails when it cannot be
// read or written.
Status WriteLanguageTemplate(const QString& path, const std::vector<WindowTexts>& windows);

// Writes "Custom.ini" in the folder (keeping entries already in it).
Status ExportLanguageTemplate(const QString& programFolder,
                              const std::vector<WindowTexts>& windows);

}  // namespace tessello
