#include "gui/mainwindow/commands/menu_layout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <cstring>

#include "gui/mainwindow/commands/command_table.h"

namespace tessello {

namespace {

// Submenus come before the menus that nest them.
const MenuDef kMenus[] = {
    {"OldProjectsItem",
     "Н&едавние проекты",
     {"OldProjectItem1", "OldProjectItem2", "OldProjectItem3", "OldProjectItem4", "OldProjectItem5",
      "OldProjectItem6", "OldProjectItem7", "OldProjectItem8", "OldProjectItem9",
      "OldProjectItem10"}},
    {"FileMenu",
     "&Файл",
     {"NewProjectItem", "OpenProjectItem", "OldProjectsItem", "-", "SaveItem", "SaveAsItem",
      "SaveAsTemplateItem", "-", "SaveImageItem", "SavePhotoshopItem", "SavePdfItem", "-",
      "SettingsPrinterItem", "PrintItem", "-", "ExitItem"}},
    {"EditMenu",
     "&Правка",
     {"UndoItem", "RedoItem", "-", "CutItem2", "CopyItem2", "PasteItem2", "DeleteItem2", "-",
      "ReplaceItem2", "-", "TopItem2", "BottomItem2", "TopAllItem2", "BottomAllItem2"}},
    {"ViewItem",
     "&Вид",
     {"FitItem", "Scale100Item", "FullscreenItem", "-", "PanelItem", "StatusBarItem", "-",
      "PanelPage1Item", "PanelPage2Item", "PanelPage3Item", "PanelPage4Item", "-",
      "LayerCacheItem"}},
    {"CollageMenu",
     "&Коллаж",
     {"Add1PhotoItem", "Add2PhotoItem", "ClearPhotoItem", "-", "BuildCollageItem", "ShuffleItem"}},
    {"LanguageMenu",
     "&Язык",
     {"LanguageItem", "-", "LanguageItem0", "LanguageItem1", "LanguageItem2", "LanguageItem3",
      "LanguageItem4", "LanguageItem5", "LanguageItem6"}},
    {"HelpMenu",
     "&Справка",
     {"HelpItem", "-", "UrlItem1", "UrlItem2", "-", "UrlItem3", "UrlItem4", "-", "LanguageMenu",
      "-", "AboutItem"}},
    // The canvas's context menu: the twins of the "Правка" items.
    {"ImagePopupMenu",
     "",
     {"CutItem1", "CopyItem1", "PasteItem1", "DeleteItem1", "-", "ReplaceItem1", "-", "TopItem1",
      "BottomItem1", "TopAllItem1", "BottomAllItem1"}},
    // The drop-down of the tool bar's save button.
    {"SaveMenu", "", {"SaveImageItem", "SaveItem", "SavePhotoshopItem", "SaveAsTemplateItem"}},
    {"SoftMenu", "", {"SoftItem1", "SoftItem2", "SoftItem3", "SoftItem4"}},
};

const char* const kMenuBar[] = {"FileMenu", "EditMenu", "ViewItem", "CollageMenu", "HelpMenu"};

const char* const kToolBar[] = {"NewButton",   "OpenButton",    "SaveButton", "-",
                                "PrintButton", "PreviewButton", "-",          "HelpButton",
                                "SiteButton",  "SoftButton"};

// Tool buttons whose arrow drops a menu down; a click on the button itself runs its command,
// which the menu shows as its default item.
struct DropDown {
  const char* button;
  const char* menu;
  const char* defaultItem;
};
const DropDown kDropDowns[] = {{"SaveButton", "SaveMenu", "SaveImageItem"}};

bool IsSeparator(const char* item) { return std::strcmp(item, "-") == 0; }

// Adds the actions of a list to a menu or tool bar: missing commands are skipped, and a
// separator is added only between two items.
template <class AddAction>
void Fill(const std::vector<const char*>& items, AddAction add) {
  bool any = false, pending = false;
  for (const char* item : items) {
    if (IsSeparator(item)) {
      pending = any;
      continue;
    }
    QAction* action = add(item, pending);
    if (!action) continue;
    any = true;
    pending = false;
  }
}

}  // namespace

BuiltMenus::BuiltMenus(CommandTable& table, QWidget* window, QMenuBar* menuBar, QToolBar* toolBar) {
  for (const MenuDef& def : kMenus) menus_[def.name] = Build(def, table, window);
  for (const char* name : kMenuBar) menuBar->addMenu(Menu(name));
  // F10 opens the first menu, as on the other desktops' programs; Alt and the menus' mnemonics
  // are the menu bar's own.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
  f10->setObjectName("MenuBarKey");
  QObject::connect(f10, &QShortcut::activated, menuBar, [menuBar] {
    const QList<QAction*> menus = menuBar->actions();
    if (!menus.isEmpty()) menuBar->setActiveAction(menus.first());
  });

  const std::vector<const char*> tools(std::begin(kToolBar), std::end(kToolBar));
  Fill(tools, [&](const char* name, bool separate) -> QAction* {
    QAction* action = table.Find(name);
    if (!action) return nullptr;
    if (separate) toolBar->addSeparator();
    toolBar->addAction(action);
    // The button carries the command's name too, as the tool button of that name.
    toolBar->widgetForAction(action)->setObjectName(name);
    return action;
  });
  for (const DropDown& d : kDropDowns) {
    QAction* action = table.Find(d.button);
    if (!action) continue;
    auto* button = static_cast<QToolButton*>(toolBar->widgetForAction(action));
    button->setMenu(Menu(d.menu));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    Menu(d.menu)->setDefaultAction(table.Find(d.defaultItem));
  }
}

QMenu* BuiltMenus::Menu(const char* name) const { return menus_.at(name); }

QMenu* BuiltMenus::Build(const MenuDef& def, CommandTable& table, QWidget* window) {
  auto* menu = new QMenu(QString::fromUtf8(def.caption), window);
  menu->setObjectName(def.name);
  Fill(def.items, [&](const char* name, bool separate) -> QAction* {
    QAction* action = table.Find(name);
    if (!action) {
      auto sub = menus_.find(name);
      if (sub != menus_.end()) action = sub->second->menuAction();
    }
    if (!action) return nullptr;
    if (separate) menu->addSeparator();
    menu->addAction(action);
    return action;
  });
  // A menu shows the states of its items as it opens.
  QObject::connect(menu, &QMenu::aboutToShow, &table, &CommandTable::Refresh);
  return menu;
}

}  // namespace tessello
