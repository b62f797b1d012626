// The help menu and buttons: the guide in the program's help window, the web pages through the
// desktop's URL handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "core/language/language.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "core/support/settings_store.h"
#include "core/support/shell.h"
#include "gui/dialogs/help_window.h"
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

TEST_F(HelpTest, HelpShowsTheGuideOfTheWindowsLanguageInItsOwnWindow) {
  // No language file is loaded: the window and its guide are Russian.
  const QString guide = ProgramFolder() + "Help/ru/index.html";
  ASSERT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();
  auto* item = form.findChild<QAction*>("HelpItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  auto* help = form.findChild<HelpWindow*>("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser()->source(), QUrl::fromLocalFile(guide));
  EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
  // The tool bar's button shows the same window rather than a second one.
  help->close();
  form.findChild<QToolButton*>("HelpButton")->click();
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(form.findChildren<HelpWindow*>().size(), 1);
  EXPECT_TRUE(opened.isEmpty()) << "nothing was handed to the desktop";
}

// Links between the guide's pages and sections stay in the window; web addresses go to the
// desktop.
TEST_F(HelpTest, TheGuidesLinksStayAndWebLinksGoToTheDesktop) {
  const struct {
    const char* link;
    bool inside;
  } cases[] = {{"#cli", true},
               {"../en/index.html#undo", true},
               {"file:///usr/share/doc/tessello/index.html", true},
               {"https://www.debian.org/", false},
               {"mailto:someone@debian.org", false}};
  for (const auto& c : cases) EXPECT_EQ(HelpWindow::StaysInside(QUrl(c.link)), c.inside) << c.link;

  form.findChild<QAction*>("HelpItem")->trigger();
  auto* help = form.findChild<HelpWindow*>("HelpWindow");
  ASSERT_NE(help, nullptr);
  QTextBrowser* browser = help->Browser();
  emit browser->anchorClicked(QUrl("../en/index.html#cli"));
  EXPECT_EQ(browser->source().adjusted(QUrl::RemoveFragment),
            QUrl::fromLocalFile(ProgramFolder() + "Help/en/index.html"));
  EXPECT_TRUE(browser->toPlainText().contains("command line"));
  emit browser->anchorClicked(QUrl("https://www.debian.org/"));
  EXPECT_EQ(opened, QStringList{"https://www.debian.org/"});
}

// The web items are offered only for addresses that lead somewhere: the placeholders of a build
// without a site hide them, and real ones (from a language file) bring them back.
TEST(HelpWebItems, OnlyRealAddressesAreOffered) {
  QStringList opened;
  SetShellOpener([&opened](const QString& target) {
    opened << target;
    return true;
  });
  const char* const urlKeys[] = {"WWW_MAIN", "WWW_SUPPORT", "WWW_HELP", "WWW_SAMPLES"};
  const char* const programs[] = {"SoftItem1", "SoftItem2", "SoftItem3", "SoftItem4"};
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "real addresses" : "placeholders");
    Messages().Load([real](const MessageKey& key, const QString& builtIn) {
      if (!real || QString(key.section) != "URL") return builtIn;
      return QString("https://tessello.debian.net/%1").arg(key.key);
    });
    testing::ScriptedUi ui;
    testing::ScriptedDialogs dialogs;
    MainWindow form(ScriptedServices(&ui, &dialogs));
    for (int i = 0; i < 4; ++i) {
      auto* item = form.findChild<QAction*>(QString("UrlItem%1").arg(i + 1));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->isVisible(), real) << urlKeys[i];
      EXPECT_EQ(form.findChild<QAction*>(programs[i])->isVisible(), real) << programs[i];
      if (!real) continue;
      opened.clear();
      item->trigger();
      EXPECT_EQ(opened, QStringList{MessageText(urlKeys[i])});
    }
    EXPECT_EQ(form.findChild<QAction*>("SiteButton")->isVisible(), real);
    EXPECT_EQ(form.findChild<QAction*>("SoftButton")->isVisible(), real);
  }
  Messages().Load(nullptr);
  SetShellOpener(nullptr);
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
