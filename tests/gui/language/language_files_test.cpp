// The language files that ship beside the program, checked against the windows and the message
// table as they are built: every text reachable, nothing that names what does not exist, the same
// format placeholders as English, and menus whose keyboard letters do not collide.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <memory>

#include "core/language/language.h"
#include "core/locale/messages.h"
#include "gui/language/translated_windows.h"
#include "gui/mainwindow/main_window.h"
#include "gui/support/translation.h"
#include "support/status_check.h"

namespace tessello {
namespace {

const char* const kShippedFiles[] = {"English.ini", "German.ini",  "French.ini",
                                     "Spanish.ini", "Italian.ini", "Polish.ini"};

std::unique_ptr<IniFile> Shipped(const char* name) {
  auto file = std::make_unique<IniFile>(IniDialect::Language);
  EXPECT_TRUE(Succeeded(file->Load(QDir(TESSELLO_DATA_DIR).filePath(name))));
  return file;
}

// "section/key" in lower case: the reader ignores letter case in both.
QString Id(const QString& section, const QString& key) { return (section + u'/' + key).toLower(); }

// The keys of a file, each with its value.
std::map<QString, QString> Entries(const IniFile& file) {
  std::map<QString, QString> entries;
  for (const QString& section : file.Sections())
    for (const QString& key : file.Keys(section))
      entries[Id(section, key)] = file.ReadString(section, key, QString());
  return entries;
}

// What a translator's template holds: every text of every translated window and every
// message-table key, with the built-in (Russian) texts.
std::map<QString, QString> TemplateEntries() {
  SetLanguageFile(nullptr);
  const auto windows = MakeTranslatedWindows();
  IniFile file(IniDialect::Language);
  for (QWidget* w : windows->List()) AddLanguageTemplate(file, {WindowTextsOf(w)});
  for (const MessageKey& k : MessageKeys())
    file.WriteString(k.section, k.key, QString::fromUtf8(k.builtIn));
  return Entries(file);
}

// The placeholders of a text as the code fills them: printf-style ones in their order (they are
// filled in order), numbered ones as a sorted list (a translation may reorder them).
QStringList Placeholders(const QString& text) {
  static const QRegularExpression printfStyle(QStringLiteral("%(?:ll|l)?[sdiuxfc]"));
  static const QRegularExpression numbered(QStringLiteral("%L?[1-9][0-9]?"));
  QStringList ordered, sorted;
  for (const auto& m : printfStyle.globalMatch(text)) ordered << m.captured();
  for (const auto& m : numbered.globalMatch(text)) sorted << m.captured();
  sorted.sort();
  return ordered + sorted;
}

TEST(ShippedLanguageFiles, HoldEveryKeyOfTheTemplateAndNoOther) {
  const std::map<QString, QString> templ = TemplateEntries();
  ASSERT_GT(templ.size(), 300u);
  for (const char* name : kShippedFiles) {
    const std::map<QString, QString> file = Entries(*Shipped(name));
    QStringList missing, extra;
    for (const auto& [id, text] : templ) {
      auto found = file.find(id);
      if (found == file.end() || found->second.trimmed().isEmpty()) missing << id;
    }
    for (const auto& entry : file)
      if (!templ.count(entry.first)) extra << entry.first;
    EXPECT_TRUE(missing.isEmpty()) << name << " lacks:\n" << missing.join('\n').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << name << " names nothing with:\n"
                                 << extra.join('\n').toStdString();
  }
  // A text on an unnamed widget is one no file can reach.
  const auto english = Shipped("English.ini");
  const auto windows = MakeTranslatedWindows();
  for (QWidget* w : windows->List()) {
    const QStringList untranslated = UntranslatedTexts(w, *english);
    EXPECT_TRUE(untranslated.isEmpty())
        << w->objectName().toStdString() << ": " << untranslated.join('\n').toStdString();
  }
}

TEST(ShippedLanguageFiles, KeepTheEnglishPlaceholders) {
  EXPECT_EQ(Placeholders("%1 of %2: %s, %d%% %L1"), (QStringList{"%s", "%d", "%1", "%2", "%L1"}));
  EXPECT_TRUE(Placeholders("5% of the width, 100%").isEmpty());

  const std::map<QString, QString> english = Entries(*Shipped("English.ini"));
  auto compare = [&](const QString& what, const std::map<QString, QString>& texts) {
    for (const auto& [id, text] : texts) {
      auto reference = english.find(id);
      if (reference == english.end()) continue;  // the key check reports it
      EXPECT_EQ(Placeholders(text), Placeholders(reference->second))
          << what.toStdString() << " " << id.toStdString() << ": " << text.toStdString();
    }
  };
  compare(QStringLiteral("built-in"), TemplateEntries());
  for (const char* name : kShippedFiles)
    compare(QString::fromLatin1(name), Entries(*Shipped(name)));
}

// The keyboard letters ("&F") of a menu's items, folded to one case, with the items that share one.
QStringList CollidingMnemonics(const QList<QAction*>& actions) {
  std::map<QString, QStringList> byLetter;
  for (const QAction* a : actions) {
    if (a->isSeparator()) continue;
    const QString text = a->text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] == u'&') {
        ++i;  // "&&" is an ampersand
        continue;
      }
      byLetter[text[i + 1].toCaseFolded()] << text;
      break;
    }
  }
  QStringList collisions;
  for (const auto& [letter, items] : byLetter)
    if (items.size() > 1)
      collisions << letter + QStringLiteral(": ") + items.join(QStringLiteral(", "));
  return collisions;
}

// Every menu the main window builds, the menu bar included, so an item added to the window is
// checked without a word here.
TEST(ShippedLanguageFiles, GiveNoTwoItemsOfAMenuOneKeyboardLetter) {
  QAction open("&Open"), saveAs("Save &as"), print("&Print && &Go"), paste("P&aste");
  EXPECT_EQ(CollidingMnemonics({&open, &saveAs, &print, &paste}),
            QStringList{"a: Save &as, P&aste"});

  std::vector<QString> languages{QString()};  // the built-in texts first
  for (const char* name : kShippedFiles) languages.push_back(QString::fromLatin1(name));
  for (const QString& language : languages) {
    SetLanguageFile(language.isEmpty() ? nullptr : Shipped(qPrintable(language)));
    MainWindow::Services services;
    MemorySettingsStore store;
    services.store = &store;
    MainWindow main(services);
    const QString name = language.isEmpty() ? QStringLiteral("built-in") : language;
    EXPECT_TRUE(CollidingMnemonics(main.menuBar()->actions()).isEmpty()) << name.toStdString();
    const QList<QMenu*> menus = main.findChildren<QMenu*>();
    EXPECT_GE(menus.size(), 8);
    for (const QMenu* menu : menus) {
      const QStringList collisions = CollidingMnemonics(menu->actions());
      EXPECT_TRUE(collisions.isEmpty())
          << name.toStdString() << " " << menu->objectName().toStdString() << ":\n"
          << collisions.join('\n').toStdString();
    }
  }
  SetLanguageFile(nullptr);
}

}  // namespace
}  // namespace tessello
