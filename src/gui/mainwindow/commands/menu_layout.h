#pragma once
// Where each command of the main window sits: the menus (menu bar, drop-downs, the canvas's
// context menu) and the tool bar, as lists of command names. An entry whose command has no row
// yet is left out, with the separators it leaves doubled; a command shows up at its place as
// soon as its row is added to the table.

#include <QString>
#include <map>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tessello {

class CommandTable;

struct MenuDef {
  const char* name;     // objectName of the menu
  const char* caption;  // title; empty for a drop-down or the context menu
  // Command names in order; "-" is a separator, and the name of another menu nests it.
  std::vector<const char*> items;
};

// Menus by name, as built for one window.
class BuiltMenus {
 public:
  // Builds every menu of the layout for the window and fills the menu bar and tool bar.
  BuiltMenus(CommandTable& table, QWidget* window, QMenuBar* menuBar, QToolBar* toolBar);
  // The menu of this name; every name in the layout has one.
  QMenu* Menu(const char* name) const;

 private:
  QMenu* Build(const MenuDef& def, CommandTable& table, QWidget* window);
  std::map<QString, QMenu*> menus_;
};

// Names of the menus that a window's code reaches.
namespace menu_name {
constexpr const char* kRecent = "OldProjectsItem";
constexpr const char* kImagePopup = "ImagePopupMenu";
constexpr const char* kSoft = "SoftMenu";
}  // namespace menu_name

}  // namespace tessello
