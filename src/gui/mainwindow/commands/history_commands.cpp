#include "gui/mainwindow/undo/history_commands.h"

#include <QAction>
#include <QKeySequence>

#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/document_signals.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/text_page.h"
#include "gui/mainwindow/undo/undo_history.h"

namespace tessello {

HistoryCommands::HistoryCommands(MainWindow& frame) : frame_(frame) {
  CommandTable& table = frame.Commands();
  QUndoStack& stack = frame.Signals().History().Stack();
  table.Add({.name = "UndoItem",
             .caption = "Отменить",
             .run = [this] { UndoItemClick(); },
             .shortcut = QKeySequence("Ctrl+Z"),
             .enabled = [&stack] { return stack.canUndo(); }});
  QAction* redo = table.Add({.name = "RedoItem",
                             .caption = "Повторить",
                             .run = [this] { RedoItemClick(); },
                             .shortcut = QKeySequence("Ctrl+Y"),
                             .enabled = [&stack] { return stack.canRedo(); }});
  redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  QObject::connect(&stack, &QUndoStack::indexChanged, &table, &CommandTable::Refresh);
  QObject::connect(&stack, &QUndoStack::cleanChanged, &table, &CommandTable::Refresh);
}

// The progress window of a long step carries the menu item's name as the window shows it, so it
// follows the language the menus were translated into.
QString HistoryCommands::ShownName(const char* item) const {
  const QAction* action = frame_.Commands().Find(QString::fromLatin1(item));
  return action ? action->text().remove(QLatin1Char('&')) : QString();
}

void HistoryCommands::UndoItemClick() {
  if (frame_.Busy()) return;
  // A caption change still waiting for its redraw becomes its own step first.
  frame_.TextSheet().FlushPendingUpdate();
  UndoHistory& history = frame_.Signals().History();
  const QString title = ShownName("UndoItem");
  frame_.WhileBusy([&history, &title] { (void)history.Undo(title); });
}

void HistoryCommands::RedoItemClick() {
  if (frame_.Busy()) return;
  frame_.TextSheet().FlushPendingUpdate();
  UndoHistory& history = frame_.Signals().History();
  const QString title = ShownName("RedoItem");
  frame_.WhileBusy([&history, &title] { (void)history.Redo(title); });
}

}  // namespace tessello
