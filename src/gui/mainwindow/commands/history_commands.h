#pragma once
// "Отменить" and "Повторить" at the top of "Правка": they step through the history of the
// layer edits.

#include <QString>

namespace tessello {

class CommandTable;
class UndoHistory;
class WindowHost;

class HistoryCommands {
 public:
  HistoryCommands(CommandTable& table, UndoHistory& history, WindowHost& window);

  void Undo();
  void Redo();

 private:
  QString ShownName(const char* item) const;
  CommandTable& table_;
  UndoHistory& history_;
  WindowHost& window_;
};

}  // namespace tessello
