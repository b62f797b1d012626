#pragma once
// The "Справка" menu and the tool bar's help buttons: the help guide, the program's web pages,
// the maker's other programs, and the about window.

class QAction;

namespace tessello {

class TMainForm;

class HelpCommands {
 public:
  explicit HelpCommands(TMainForm& frame);

  void HelpItemClick();
  // Opens the web address kept under a message-table key.
  void OpenInShellKey(const char* key);
  void AboutItemClick();
  // Drops the menu of the maker's programs down from its tool button.
  void SoftButtonClick();

 private:
  TMainForm& frame_;
  QAction* softButton_ = nullptr;
};

}  // namespace tessello
