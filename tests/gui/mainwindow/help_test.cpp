// The help menu and buttons: the guide and the web pages reach the desktop's URL handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QToolButton>

#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "core/support/shell.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/main_form.h"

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
  TMainForm form;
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

}  // namespace
}  // namespace tessello
