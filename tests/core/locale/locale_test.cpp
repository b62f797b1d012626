/*
 * Checks the message table and the language handling around it. It covers the built-in key list
 * and its order, how a language file overrides built-in texts, and how language ids come from file
 * names, locale variables and settings. It also covers window-text lookups, exporting a
 * translation template and reading it back, and whether failure reasons follow the chosen
 * language. Most tests parse a small language file in memory through Lang. The tests that call
 * SetLanguage or SetLanguageFile change one process-wide language file, and the last test sets it
 * back to none. The locale test saves the environment variables it touches and restores them at
 * the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>

#include "core/imageio/picture_filters.h"
#include "core/imageio/picture_reader.h"
#include "core/ini/ini_file.h"
#include "core/language/language.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"
#include "core/settings/collage_settings.h"
#include "core/support/status.h"
#include "support/status_check.h"

namespace tessello {
namespace {

// Parses raw bytes with the Language dialect so a test needs no file on disk; the parsed IniFile
// is returned by value.
IniFile Lang(const QByteArray& text) {
  IniFile f(IniDialect::Language);
  f.LoadFromBytes(text);
  return f;
}

TEST(MessageTable, BuiltInTexts) {
  const auto& keys = MessageKeys();
  // A count of 235 on the list and also on the set of names holds only if no key repeats; the
  // fixed indexes below pin the order, not just the contents.
  ASSERT_EQ(keys.size(), 235u);
  QSet<QString> names;
  for (const MessageKey& k : keys) names.insert(k.key);
  EXPECT_EQ(names.size(), 235);
  EXPECT_STREQ(keys.front().key, "WWW_MAIN");
  EXPECT_STREQ(keys[8].key, "CAPTION_MAIN");
  EXPECT_STREQ(keys[28].key, "CAPTION_PRINT");
  EXPECT_STREQ(keys[32].key, "CAPTION_OPEN_BACKGROUND");
  EXPECT_STREQ(keys[33].key, "CAPTION_FILTER_TSLO");
  EXPECT_STREQ(keys[43].key, "CAPTION_FILTER_PDF");
  EXPECT_STREQ(keys[44].key, "MSG_CLEAR_IMG_LIST");
  EXPECT_STREQ(keys[60].key, "MSG_NOT_SAVE_IMAGE");
  EXPECT_STREQ(keys[61].key, "MSG_LANGUAGE_NEXT_START");
  EXPECT_STREQ(keys[62].key, "MSG_RESTORE_AUTOSAVE");
  EXPECT_STREQ(keys[62].section, "MESSAGES");
  // The failure reasons come last, in one block; the message boxes' sentences stay where they
  // were.
  const auto errors = std::find_if(keys.begin(), keys.end(), [](const MessageKey& k) {
    return std::string_view(k.section) == "ERRORS";
  });
  ASSERT_NE(errors, keys.end());
  EXPECT_GT(errors - keys.begin(), 62);
  EXPECT_TRUE(std::all_of(errors, keys.end(), [](const MessageKey& k) {
    return std::string_view(k.section) == "ERRORS";
  }));

  // A table that was never loaded already holds every key with its built-in text, and an unknown
  // key gives an empty string rather than a failure.
  MessageTable t;
  EXPECT_EQ(t.Count(), static_cast<int>(keys.size()));
  EXPECT_EQ(t.Text("CAPTION_MAIN"), QString::fromUtf8("ТЕССЕЛЛО"));
  EXPECT_EQ(t.Text("CAPTION_TSLO"), QString::fromUtf8("Файл проекта"));
  EXPECT_EQ(t.Text("MSG_NOT_DRAG_2"),
            QString::fromUtf8("Вы можете создать коллаж заново, выбрав пункт меню \"Коллаж - "
                              "Генерировать коллаж\""));
  EXPECT_EQ(t.Text("MSG_TEMPLATE_SAVE"), QString::fromUtf8("Сохранение шаблона завешено."));
  EXPECT_EQ(t.Text("CAPTION_DEFAULT_TSLO"), QString::fromUtf8("Проект1"));
  EXPECT_TRUE(t.Text("WWW_SUPPORT").startsWith("https://"));
  EXPECT_EQ(t.Text("NO_SUCH_KEY"), "");
}

TEST(MessageTable, LoadWithoutALanguageFileComposesTheProjectFileType) {
  MessageTable t;
  // With no language file, Load composes CAPTION_TSLO as its built-in text, a space and
  // CAPTION_MAIN; the second Load must start again from the built-in text rather than append the
  // caption twice.
  t.Load(nullptr);
  EXPECT_EQ(t.Text("CAPTION_TSLO"), QString::fromUtf8("Файл проекта ТЕССЕЛЛО"));
  EXPECT_EQ(t.Text("CAPTION_MAIN"), QString::fromUtf8("ТЕССЕЛЛО"));
  t.Load(nullptr);  // a second load composes afresh
  EXPECT_EQ(t.Text("CAPTION_TSLO"), QString::fromUtf8("Файл проекта ТЕССЕЛЛО"));
  // Filters are pipe-separated pairs of description and pattern; the project filter has two pairs
  // and the saved-image filter five.
  EXPECT_EQ(t.ProjectFilter(),
            QString::fromUtf8("Файлы проектов (*.tslo)|*.tslo|Все файлы (*.*)|*.*"));
  EXPECT_EQ(t.SaveImageFilter(),
            QString::fromUtf8("Файлы JPEG|*.jpg;*.jpeg|Файлы PNG|*.png|Файлы GIF|*.gif|"
                              "Файлы TIFF|*.tif;*.tiff|Файлы BMP|*.bmp"));
  EXPECT_EQ(t.PsdFilter(), QString::fromUtf8("Файлы Photoshop (*.psd)|*.psd"));
  // The photo filter is a single pair, so it has exactly one '|', and its pattern list ends with a
  // ';'.
  EXPECT_TRUE(PhotoFilter(t).contains("*.lyr;*.all;*.heic;*.heif;"));
  EXPECT_TRUE(PhotoFilter(t).endsWith(";"));
  EXPECT_EQ(PhotoFilter(t).count(u'|'), 1);
  EXPECT_TRUE(BackgroundFilter(t).contains("|*.jpg;*.jpeg;*.gif;*.png;*.bmp;*.heic;"));
  EXPECT_EQ(BackgroundFilter(t).count(u'|'), 1);
}

TEST(MessageTable, LoadFromALanguageFile) {
  // Section names are written here in cases other than the code's CAPTIONS and MESSAGES.
  // CAPTION_FILTER_TSLO sits under VERSION136, not Captions, and is still picked up.
  const IniFile lang = Lang(
      "[Captions]\r\n"
      "CAPTION_MAIN=  Tessello  \r\n"
      "CAPTION_TSLO=Project file\r\n"
      "CAPTION_CLOSE=   \r\n"
      "[messages]\r\n"
      "MSG_LIMIT_LAYERS=Too many layers.|Merge them?\r\n"
      "MSG_SAVE_PROJECT=One|two|three\r\n"
      "MSG_NOT_PRINT=|\r\n"
      "[VERSION136]\r\n"
      "CAPTION_FILTER_TSLO=Projects\r\n");
  MessageTable t;
  LoadMessageTable(t, &lang);
  // "  Tessello  " is trimmed to "Tessello", and that loaded main caption is appended to "Project
  // file" to give "Project file Tessello".
  EXPECT_EQ(t.Text("CAPTION_MAIN"), "Tessello");
  EXPECT_EQ(t.Text("CAPTION_TSLO"), "Project file Tessello");
  EXPECT_EQ(t.Text("CAPTION_CLOSE"), QString::fromUtf8("Закрыть"));  // blanks keep the built-in
  // Only the first '|' becomes CR LF, so "One|two|three" gives "One\r\ntwo|three". A value of only
  // "|" or only spaces counts as blank.
  EXPECT_EQ(t.Text("MSG_LIMIT_LAYERS"), "Too many layers.\r\nMerge them?");
  EXPECT_EQ(t.Text("MSG_SAVE_PROJECT"), "One\r\ntwo|three");
  EXPECT_EQ(t.Text("MSG_NOT_PRINT"), QString::fromUtf8("Печать невозможна."));  // only a break
  // The project filter takes its description from the file and keeps the built-in all-files pair.
  // MSG_ERR_DOCOLLAGE is absent from the file and keeps its built-in text.
  EXPECT_EQ(t.ProjectFilter(), QString::fromUtf8("Projects (*.tslo)|*.tslo|Все файлы (*.*)|*.*"));
  EXPECT_EQ(t.Text("MSG_ERR_DOCOLLAGE"), QString::fromUtf8("Ошибка загрузки фотографий"));
}

TEST(Language, FileNamesAndTheProgramFolder) {
  struct Case {
    int id;
    const char* name;
  } cases[] = {{0, "English.ini"}, {1, "French.ini"},   {5, "Russian.ini"}, {6, "Spanish.ini"},
               {7, "English.ini"}, {999, "Custom.ini"}, {-1, "English.ini"}};
  // Ids 0, 7 and -1 all give English.ini, so ids without a file of their own fall back to English;
  // 999 names the custom file.
  for (const Case& c : cases) EXPECT_EQ(LanguageFileName(c.id), QString(c.name)) << c.id;

  QTemporaryDir dir;
  // The empty temporary folder has no English.ini, so no file is opened and the global file stays
  // null, with built-in texts composed as before.
  EXPECT_EQ(OpenLanguageFile(0, dir.path()), nullptr);
  SetLanguage(0, dir.path());
  EXPECT_EQ(LanguageFile(), nullptr);
  EXPECT_EQ(MessageText("CAPTION_TSLO"), QString::fromUtf8("Файл проекта ТЕССЕЛЛО"));

  QFile f(dir.filePath("English.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The bytes begin with a UTF-8 byte order mark, and the [CAPTIONS] header after it must still be
  // recognised for the next checks to pass.
  f.write(
      "\xEF\xBB\xBF[CAPTIONS]\r\nCAPTION_MAIN=Tessello\r\n[MaskForm]\r\nMaskForm.Caption="
      "Masks\r\n");
  f.close();
  SetLanguage(0, dir.path());
  ASSERT_NE(LanguageFile(), nullptr);
  // One key in the file changes two texts: the main caption itself and the project-file caption
  // built from it.
  EXPECT_EQ(MessageText("CAPTION_TSLO"), "Файл проекта Tessello");
  EXPECT_EQ(TranslatedText(LanguageFile(), "MaskForm", "", "Caption"), QString("Masks"));
  // A folder without the file drops the language file loaded before, rather than keeping it.
  SetLanguage(0, QDir(dir.path()).filePath("elsewhere"));  // no file: built-in texts again
  EXPECT_EQ(LanguageFile(), nullptr);
  EXPECT_EQ(MessageText("CAPTION_MAIN"), QString::fromUtf8("ТЕССЕЛЛО"));
}

TEST(Language, WindowTexts) {
  // Keys have the form Form.Component.Property, or Form.Property when the component is empty; the
  // section name is lowercase here.
  const IniFile lang = Lang(
      "[maskform]\r\n"
      "MaskForm.Caption=Masks\r\n"
      "MaskForm.OkButton.Caption=\"OK\"\r\n"
      "MaskForm.OkButton.Hint=\r\n"
      "MaskForm.Memo1.lines[0]=\r\n"
      "MaskForm.Memo1.lines[1]=fsdef\r\n"
      "MaskForm.Memo1.lines[2]=Line three\r\n"
      "MaskForm.Kind.items[1]=Second\r\n"
      "MaskForm.Kind.items[0]=\r\n");
  EXPECT_EQ(TranslatedText(&lang, "MaskForm", "", "Caption"), QString("Masks"));
  // Quotes are kept literally. An empty value gives nullopt, so the caller keeps its own text, and
  // so does a component with no key.
  EXPECT_EQ(TranslatedText(&lang, "MaskForm", "OkButton", "Caption"), QString("\"OK\""));
  EXPECT_EQ(TranslatedText(&lang, "MaskForm", "OkButton", "Hint"), std::nullopt);
  EXPECT_EQ(TranslatedText(&lang, "MaskForm", "Missing", "Caption"), std::nullopt);
  // Memo lines differ from texts: an empty line gives an empty string, which clears the line,
  // while the value fsdef gives nullopt, as does a line with no key.
  EXPECT_EQ(TranslatedMemoLine(&lang, "MaskForm", "Memo1", 0), QString(""));  // clears
  EXPECT_EQ(TranslatedMemoLine(&lang, "MaskForm", "Memo1", 1), std::nullopt);
  EXPECT_EQ(TranslatedMemoLine(&lang, "MaskForm", "Memo1", 2), QString("Line three"));
  EXPECT_EQ(TranslatedMemoLine(&lang, "MaskForm", "Memo1", 3), std::nullopt);
  // For items, an empty value gives nullopt, unlike memo lines.
  EXPECT_EQ(TranslatedItem(&lang, "MaskForm", "Kind", 0), std::nullopt);
  EXPECT_EQ(TranslatedItem(&lang, "MaskForm", "Kind", 1), QString("Second"));
  EXPECT_EQ(TranslatedText(nullptr, "MaskForm", "", "Caption"), std::nullopt);
}

TEST(Language, TemplateExportRulesAndReadBack) {
  WindowTexts w;
  w.name = "MaskForm";
  w.caption = QString::fromUtf8("Маски");
  // Going by the expected keys, the exporter skips outLabel, a caption equal to its component's
  // name, a "-" caption, a nameless component and an empty hint. Of the four memo lines only the
  // first two are written, so the line equal to the component's name and the line after it are
  // left out.
  w.components = {
      {"OkButton", QString::fromUtf8("Готово"), std::nullopt, QString("Press"), {}, {}},
      {"outLabel", QString("skip me"), {}, {}, {}, {}},
      {"Label1", QString("Label1"), {}, QString(""), {}, {}},
      {"N1", QString("-"), {}, {}, {}, {}},
      {"", QString("nameless"), {}, {}, {}, {}},
      {"Memo1", {}, {}, {}, QStringList{"one", "", "Memo1", "after"}, {}},
      {"Kind", {}, {}, {}, {}, QStringList{"a", "b"}},
  };
  QTemporaryDir dir;
  // The template is written as Custom.ini in the folder, and Keys returns the keys in file order;
  // the writer spells the properties "Lines" and "Items".
  ASSERT_TRUE(Succeeded(ExportLanguageTemplate(dir.path(), {w})));
  IniFile out(IniDialect::Language);
  ASSERT_TRUE(Succeeded(out.Load(dir.filePath("Custom.ini"))));
  EXPECT_EQ(out.Keys("MaskForm"),
            (QStringList{"MaskForm.Caption", "MaskForm.OkButton.Caption", "MaskForm.OkButton.Hint",
                         "MaskForm.Memo1.Lines[0]", "MaskForm.Memo1.Lines[1]",
                         "MaskForm.Kind.Items[0]", "MaskForm.Kind.Items[1]"}));
  // The reader finds what the writer wrote, whatever the letter case of "Lines" and "Items".
  EXPECT_EQ(TranslatedMemoLine(&out, "MaskForm", "Memo1", 0), QString("one"));
  EXPECT_EQ(TranslatedItem(&out, "MaskForm", "Kind", 1), QString("b"));
  EXPECT_EQ(TranslatedText(&out, "MaskForm", "OkButton", "Caption"), QString::fromUtf8("Готово"));
}

TEST(Language, IdentifierFromTheLocaleAndTheSetting) {
  struct Case {
    const char* locale;
    int id;
  } cases[] = {{"ru_RU.UTF-8", 5}, {"fr_FR", 1}, {"de", 2},    {"it_IT.UTF-8", 3},
               {"pl_PL", 4},       {"es_ES", 6}, {"en_US", 0}, {"C", 0},
               {"POSIX", 0},       {"", 0},      {"rus", 0},   {"RU_ru", 5}};
  // Only a two-letter language prefix counts, in any letter case: "RU_ru" gives 5 but "rus" gives
  // 0. The C and POSIX locales, an empty name and unknown languages all give English, id 0.
  for (const Case& c : cases) EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id) << c.locale;

  // A number is taken as the id and a file name matches its language in any case. Custom.ini gives
  // 999, and a path with a folder gives nullopt.
  EXPECT_EQ(LanguageIdOfSetting("2"), 2);
  EXPECT_EQ(LanguageIdOfSetting("german.INI"), 2);
  EXPECT_EQ(LanguageIdOfSetting("Custom.ini"), 999);
  EXPECT_EQ(LanguageIdOfSetting("/tmp/My.ini"), std::nullopt);

  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first that is set decides.
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "TESSELLO_LANG"};
  QByteArray saved[5];
  // qgetenv returns a null array for an unset variable, which is how the restore below tells unset
  // apart from set to empty.
  for (int i = 0; i < 5; ++i) saved[i] = qgetenv(names[i]);
  for (const char* n : names) qunsetenv(n);
  qputenv("LANG", "de_DE.UTF-8");
  qputenv("LC_MESSAGES", "pl_PL.UTF-8");
  // LC_MESSAGES outranks LANG, so Polish (4) wins over German. LANGUAGE then outranks both, and
  // only its first colon-separated entry, "ru", is used.
  EXPECT_EQ(GetLanguageId(), 4);
  qputenv("LANGUAGE", "ru:en");
  EXPECT_EQ(MessagesLocale(), "ru");
  EXPECT_EQ(GetLanguageId(), 5);
  // A locale whose language has no file beside the program gets English; Russian is built in.
  QTemporaryDir folder;
  QFile(folder.filePath("English.ini")).open(QIODevice::WriteOnly);
  // Only English.ini exists in this folder, yet Russian still gives 5 because its texts are built
  // in, while French gives 0 until a French.ini exists, even an empty one.
  EXPECT_EQ(GetLanguageId(nullptr, folder.path()), 5);
  qputenv("LANGUAGE", "fr");
  EXPECT_EQ(GetLanguageId(nullptr, folder.path()), 0);
  EXPECT_FALSE(LanguageAvailable(1, folder.path()));
  QFile(folder.filePath("French.ini")).open(QIODevice::WriteOnly);
  EXPECT_EQ(GetLanguageId(nullptr, folder.path()), 1);
  EXPECT_TRUE(LanguageAvailable(0, folder.path()) && LanguageAvailable(5, folder.path()));
  // Each shipped language is chosen from its locale.
  for (const auto& [locale, id] : {std::pair{"de_AT.UTF-8", 2},
                                   {"fr_CA", 1},
                                   {"es_MX.UTF-8", 6},
                                   {"it_IT", 3},
                                   {"pl_PL.UTF-8", 4},
                                   {"pt_BR", 0}}) {
    qputenv("LANGUAGE", locale);
    // The shipped data folder holds the shipped language files; pt_BR has no language of its own
    // and falls back to 0.
    EXPECT_EQ(GetLanguageId(nullptr, TESSELLO_DATA_DIR), id) << locale;
  }
  // An explicit choice is kept as made.
  qputenv("TESSELLO_LANG", "3");
  // TESSELLO_LANG decides over every locale variable, and id 3 is kept even though this folder has
  // no file for it.
  EXPECT_EQ(GetLanguageId(nullptr, folder.path()), 3);
  qputenv("TESSELLO_LANG", "0");
  EXPECT_EQ(GetLanguageId(), 0);
  // Each variable is put back as it was, or unset if it was unset, so later tests see the original
  // environment.
  for (int i = 0; i < 5; ++i) {
    if (saved[i].isNull())
      qunsetenv(names[i]);
    else
      qputenv(names[i], saved[i]);
  }
}

TEST(Language, MessageTextRules) {
  const IniFile lang = Lang(
      "[messages]\r\n"
      "MSG_LIMIT_LAYERS=Too many layers.|Merge them?|Really\r\n"
      "MSG_NOT_PRINT=   \r\n");
  // An uppercase section name finds the lowercase [messages]. Only the first '|' becomes CR LF,
  // and a blank value, a missing key or a null file all give the default passed in.
  EXPECT_EQ(ReadLangString(&lang, "MESSAGES", "MSG_LIMIT_LAYERS", "x"),
            "Too many layers.\r\nMerge them?|Really");
  EXPECT_EQ(ReadLangString(&lang, "MESSAGES", "MSG_NOT_PRINT", "built-in"), "built-in");
  EXPECT_EQ(ReadLangString(&lang, "MESSAGES", "MSG_ABSENT", "built-in"), "built-in");
  EXPECT_EQ(ReadLangString(nullptr, "MESSAGES", "MSG_LIMIT_LAYERS", "built-in"), "built-in");
}

// A failure's reason speaks the program's language, not the locale's nor a mix of both: the
// system's reasons, a decoder's and a range check's, built in and from the English file, whose
// texts keep every placeholder of the built-in ones.
TEST(MessageTable, FailureReasonsSpeakTheChosenLanguage) {
  QTemporaryDir dir;
  const auto write = [&dir](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QString notAPicture = write("photo.jpg", "not a picture at all");
  // A project whose width w=0 lies outside 1..30000, so loading it fails with a range-check
  // reason.
  const QString project = write("p.tslo", "[Collage]\r\ntype=2\r\n[2]\r\nw=0\r\nh=120\r\n");
  // The five reasons are rebuilt on each call, so every call reflects whichever language is set at
  // that moment.
  const auto reasons = [&] {
    return QStringList{FailFromErrno(ENOENT, "x").text(), FailFromErrno(ENOSPC, "x").text(),
                       LoadPicture(notAPicture).text(),
                       LoadPicture(dir.filePath("gone.png")).text(),
                       LoadCollageFile(project, CollageSettings(), dir.path()).text()};
  };
  // Any character in the Cyrillic block marks text taken from the built-in messages.
  const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

  // With no file, even the system's errno texts come from the built-in messages, not from the C
  // library in the process locale.
  SetLanguageFile(nullptr);
  for (const QString& reason : reasons())
    EXPECT_TRUE(reason.contains(cyrillic)) << reason.toStdString();

  SetLanguage(kEnglishLanguageId, TESSELLO_DATA_DIR);
  ASSERT_NE(LanguageFile(), nullptr);
  const QStringList english = reasons();
  // English reasons have the form "name: reason", as in "x: No such file or directory".
  EXPECT_EQ(english[0], "x: No such file or directory");
  EXPECT_EQ(english[1], "x: No space left on device");
  EXPECT_TRUE(english[2].startsWith("The file is not a JPEG picture")) << english[2].toStdString();
  EXPECT_TRUE(english[4].endsWith("w=0 is outside 1..30000")) << english[4].toStdString();
  for (const QString& reason : english)
    EXPECT_FALSE(reason.contains(cyrillic)) << reason.toStdString();

  const QRegularExpression placeholder(QStringLiteral("%\\d"));
  // Collects the %-digit tokens and sorts them, so their order may differ between languages but
  // their set and count may not.
  const auto placeholders = [&placeholder](const QString& text) {
    QStringList found;
    for (const auto& m : placeholder.globalMatch(text)) found << m.captured();
    found.sort();
    return found;
  };
  for (const MessageKey& key : MessageKeys()) {
    EXPECT_EQ(placeholders(MessageText(key.key)), placeholders(QString::fromUtf8(key.builtIn)))
        << key.key;
  }
  // Resets the process-wide file so that later tests start from the built-in texts.
  SetLanguageFile(nullptr);
}

}  // namespace
}  // namespace tessello
