/*
 * Wires the undo and redo menu items to the layer-edit history. The constructor adds both rows to
 * the command table. Their enabled tests ask the history's QUndoStack. The stack's index and clean
 * signals refresh the table, so the items grey out as soon as a step changes what can be undone.
 * Undo and Redo do nothing while the window is busy. Otherwise they run the history step inside
 * the window's busy wrapper, titled with the menu item's visible caption.
 */
#include "gui/mainwindow/commands/history_commands.h"

#include <QAction>
#include <QKeySequence>

#include "core/undo/undo_history.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/window_host.h"

namespace tessello {

HistoryCommands::HistoryCommands(CommandTable& table, UndoHistory& history, WindowHost& window)
    : table_(table), history_(history), window_(window) {
  QUndoStack& stack = history.Stack();
  table.Add({.name = "UndoItem",
             .caption = "&Отменить",
             .run = [this] { Undo(); },
             .shortcut = QKeySequence("Ctrl+Z"),
             .enabled = [&stack] { return stack.canUndo(); }});
  QAction* redo = table.Add({.name = "RedoItem",
                             .caption = "&Повторить",
                             .run = [this] { Redo(); },
                             .shortcut = QKeySequence("Ctrl+Y"),
                             .enabled = [&stack] { return stack.canRedo(); }});
  // setShortcuts replaces the single Ctrl+Y the row set, so redo answers to both Ctrl+Y and
  // Ctrl+Shift+Z.
  redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  QObject::connect(&stack, &QUndoStack::indexChanged, &table, &CommandTable::Refresh);
  QObject::connect(&stack, &QUndoStack::cleanChanged, &table, &CommandTable::Refresh);
}

// The progress window of a long step carries the menu item's name as the window shows it, so it
// follows the language the menus were translated into.
QString HistoryCommands::ShownName(const char* item) const {
  const QAction* action = table_.Find(QString::fromLatin1(item));
  // For example, "&Отменить" becomes "Отменить". A name with no row in the table gives an empty
  // title.
  return action ? action->text().remove(QLatin1Char('&')) : QString();
}

void HistoryCommands::Undo() {
  if (window_.Busy()) return;
  const QString title = ShownName("UndoItem");
  window_.WhileBusy([this, &title] { (void)history_.Undo(title); });
}

void HistoryCommands::Redo() {
  if (window_.Busy()) return;
  const QString title = ShownName("RedoItem");
  window_.WhileBusy([this, &title] { (void)history_.Redo(title); });
}

}  // namespace tessello
