// The help menu and buttons: the guide and the web pages reach the desktop's URL handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QToolButton>

#include "core/language/language.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "core/support/settings_store.h"
#include "core/support/shell.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

class HelpTest : public ::testing::Test {
 protected:
  HelpTest() : form(ScriptedServices(&ui, &dialogs)) {
    SetShellOpener([this](const QString& target) {
      opened << target;
      return true;
    });
  }
  ~HelpTest() override { SetShellOpener(nullptr); }

  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  QStringList opened;
};

TEST_F(HelpTest, HelpOpensTheGuideOfTheWindowsLanguage) {
  // No language file is loaded: the window and its guide are Russian.
  const QString guide = ProgramFolder() + "Help/ru/index.html";
  EXPECT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();
  auto* item = form.findChild<QAction*>("HelpItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
  item->trigger();
  auto* button = form.findChild<QToolButton*>("HelpButton");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(opened, QStringList({guide, guide}));
}

TEST_F(HelpTest, WebItemsOpenTheAddressesOfTheMessageTable) {
  const std::pair<const char*, const char*> items[] = {{"UrlItem1", "WWW_MAIN"},
                                                       {"UrlItem2", "WWW_SUPPORT"},
                                                       {"UrlItem3", "WWW_HELP"},
                                                       {"UrlItem4", "WWW_SAMPLES"}};
  for (const auto& [name, key] : items) {
    auto* item = form.findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    opened.clear();
    item->trigger();
    EXPECT_EQ(opened, QStringList{MessageText(key)}) << name;
  }
}

// The language chosen in "Справка" is kept for the next start, the system's when none is.
TEST(HelpLanguage, TheChoiceIsKeptForTheNextStart) {
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MemorySettingsStore store;
  MainWindow form(ScriptedServices(&ui, &dialogs, &store));
  auto* system = form.findChild<QAction*>("LanguageItem");
  auto* english = form.findChild<QAction*>("LanguageItem0");
  ASSERT_TRUE(system && english);
  // Every language ships (Russian built in), so every one is offered; one without its file is
  // not (LanguageAvailable).
  for (int id = 0; id <= 6; ++id) {
    EXPECT_TRUE(form.findChild<QAction*>(QStringLiteral("LanguageItem%1").arg(id))->isVisible())
        << id;
  }
  form.Commands().Refresh();
  EXPECT_TRUE(system->isChecked());

  ui.answers = {MsgResult::Ok};
  english->trigger();
  EXPECT_EQ(store.ReadInt(kLanguageSetting), 0);
  EXPECT_EQ(ui.asked, QStringList{MessageText("MSG_LANGUAGE_NEXT_START")});
  EXPECT_EQ(GetLanguageId(&store), qEnvironmentVariableIsSet("TESSELLO_LANG")
                                       ? GetLanguageId()
                                       : 0);  // the setting wins over the locale
  form.Commands().Refresh();
  EXPECT_TRUE(english->isChecked());
  EXPECT_FALSE(system->isChecked());

  ui.answers = {MsgResult::Ok};
  system->trigger();
  EXPECT_FALSE(store.Contains(kLanguageSetting));
}

}  // namespace
}  // namespace tessello
