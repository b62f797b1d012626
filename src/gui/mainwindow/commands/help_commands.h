#pragma once
// The "Справка" menu and the tool bar's help buttons: the help guide, the program's web pages,
// the maker's other programs, and the about window.

#include <QPointer>

class QAction;

namespace tessello {

class CommandTable;
class HelpWindow;
class SettingsStore;
class UiHost;
class WindowHost;

class HelpCommands {
 public:
  HelpCommands(CommandTable& table, WindowHost& window, UiHost& ui, SettingsStore& store);

  // Shows the user guide in the program's help window.
  void ShowHelp();
  // Opens the web address kept under a message-table key.
  void OpenInShellKey(const char* key);
  void ShowAbout();
  // Drops the menu of the maker's programs down from its tool button.
  void ShowSoftMenu();
  // Keeps the language for the next start (-1: the system's) and says when it takes effect.
  void ChooseLanguage(int id);
  // The language kept for the next start, -1 for the system's.
  int ChosenLanguage() const;

 private:
  WindowHost& window_;
  UiHost& ui_;
  SettingsStore& store_;
  QAction* softButton_ = nullptr;
  QPointer<HelpWindow> helpWindow_;
};

}  // namespace tessello
