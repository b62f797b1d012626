// The command table of the main window: every item a user can reach runs a row of the table,
// and the rules of the rows decide what is enabled.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/menu_layout.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

// Every action a user can reach from a menu, with the submenus opened.
void Collect(QMenu* menu, QList<QAction*>& out) {
  // Walks the menu depth first: an item that opens a submenu is not added itself, only the items
  // inside it, so the list holds only items that run something when chosen.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      Collect(sub, out);
      continue;
    }
    out << a;
  }
}

// Gathers every action a user can reach: the items of each menu bar menu, the cool bar's buttons
// with the drop-down menus some of them carry, and the image popup and soft menus.
QList<QAction*> Reachable(MainWindow& form) {
  QList<QAction*> out;
  // Each menu bar action is handed to Collect by its menu, so every top-level entry of the bar
  // must open a menu.
  for (QAction* a : form.menuBar()->actions()) Collect(a->menu(), out);
  for (QAction* a : form.CoolBar()->actions()) {
    if (a->isSeparator()) continue;
    out << a;
    // A tool bar button with a drop-down menu counts twice over: as a command of its own and
    // through every item of its menu.
    auto* button = qobject_cast<QToolButton*>(form.CoolBar()->widgetForAction(a));
    if (button && button->menu()) Collect(button->menu(), out);
  }
  Collect(form.Menu(menu_name::kImagePopup), out);
  Collect(form.Menu(menu_name::kSoft), out);
  return out;
}

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : form(ScriptedServices(&ui, &dialogs)) {}
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
};

TEST_F(CommandsTest, EveryReachableItemIsARowWithAHandler) {
  const QList<QAction*> actions = Reachable(form);
  // A floor on the count, so a menu bar left empty or half built cannot pass the loop below
  // without checking anything.
  ASSERT_GT(actions.size(), 30);
  for (QAction* a : actions) {
    // RowOf leads from an action back to the table row that made it; null means the action was
    // created outside the table.
    const Command* row = form.Commands().RowOf(a);
    ASSERT_NE(row, nullptr) << a->text().toStdString() << " is not a command";
    EXPECT_TRUE(bool(row->run)) << row->name.toStdString();
    // The action's object name equals its row's name, which is what lets the name checks below
    // find items by row name.
    EXPECT_EQ(a->objectName(), row->name);
  }
  // Each menu item carries the name of the command row it runs.
  QSet<QString> names;
  for (QAction* a : actions) names << a->objectName();
  for (const char* name :
       {"OpenProjectItem", "OldProjectItem10", "SaveItem", "ExitItem", "TopAllItem1", "TopAllItem2",
        "FitItem", "PanelPage4Item", "BuildCollageItem", "AboutItem", "SoftItem4", "SaveButton",
        "NewProjectItem", "NewButton", "SaveImageItem", "SaveAsTemplateItem"})
    EXPECT_TRUE(names.contains(name)) << name;
}

TEST_F(CommandsTest, MissingCommandsLeaveNoStraySeparators) {
  QList<QList<QAction*>> lists;
  for (QAction* a : form.menuBar()->actions()) lists << a->menu()->actions();
  lists << form.Menu(menu_name::kImagePopup)->actions() << form.CoolBar()->actions();
  for (const QList<QAction*>& list : lists) {
    ASSERT_FALSE(list.isEmpty());
    EXPECT_FALSE(list.first()->isSeparator());
    EXPECT_FALSE(list.last()->isSeparator());
    // Starts at 1 to compare each entry with the one before it, so two separators in a row are
    // caught wherever they are.
    for (int i = 1; i < list.size(); ++i)
      EXPECT_FALSE(list[i]->isSeparator() && list[i - 1]->isSeparator());
  }
}

TEST(CommandTable, TriggerRunsTheRowAndRefreshAppliesItsRules) {
  QWidget window;
  CommandTable table(&window);
  int runs = 0;
  bool allowed = false, on = true;
  // Because a checked rule is given, the table makes the action checkable; neither rule is read
  // until Refresh runs.
  QAction* a = table.Add({.name = "DoItem",
                          .caption = "Сделать",
                          .run = [&] { ++runs; },
                          .enabled = [&] { return allowed; },
                          .checked = [&] { return on; }});
  EXPECT_EQ(table.Find("DoItem"), a);
  EXPECT_EQ(table.Find("NoItem"), nullptr);
  EXPECT_TRUE(a->isCheckable());
  table.Refresh();
  EXPECT_FALSE(a->isEnabled());
  EXPECT_TRUE(a->isChecked());
  // Qt's QAction::trigger does nothing on a disabled action, so the rule applied by Refresh is
  // what keeps the handler from running.
  a->trigger();  // a disabled command does not run
  EXPECT_EQ(runs, 0);
  allowed = true;
  on = false;
  table.Refresh();
  a->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(a->isEnabled());
}

TEST(CommandTableDeathTest, ARowWithoutAHandlerIsRefused) {
  // The threadsafe style runs the death statement in a fresh run of the test binary instead of
  // forking the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QWidget window;
  CommandTable table(&window);
  // The table must end the process on a row without a handler, with a message matching "has no
  // handler".
  EXPECT_DEATH(table.Add({.name = "EmptyItem", .caption = "Пусто", .run = nullptr}),
               "has no handler");
}

}  // namespace
}  // namespace tessello
