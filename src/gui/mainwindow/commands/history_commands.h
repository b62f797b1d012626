#pragma once
// "Отменить" and "Повторить" at the top of "Правка": they step through the history of the
// layer edits.

#include <QString>

namespace tessello {

class MainWindow;

class HistoryCommands {
 public:
  explicit HistoryCommands(MainWindow& frame);

  void UndoItemClick();
  void RedoItemClick();

 private:
  QString ShownName(const char* item) const;
  MainWindow& frame_;
};

}  // namespace tessello
