#pragma once
// "Отменить" and "Повторить" at the top of "Правка": they step through the history of the
// layer edits.

#include <QString>

namespace tessello {

class TMainForm;

class HistoryCommands {
 public:
  explicit HistoryCommands(TMainForm& frame);

  void UndoItemClick();
  void RedoItemClick();

 private:
  QString ShownName(const char* item) const;
  TMainForm& frame_;
};

}  // namespace tessello
