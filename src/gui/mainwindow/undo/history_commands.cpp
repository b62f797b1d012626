/*
 * Puts an undo and a redo command into the window's command table and steps the layer-edit history
 * from them. Each command is enabled only while the history's undo stack can undo or redo. Stack
 * changes refresh the table, so both enabled states follow every push, undo and redo. A click is
 * ignored while the window is busy. Otherwise any pending caption update is flushed into its own
 * step before the history moves, and the move runs inside WhileBusy.
 */
#include "gui/mainwindow/undo/history_commands.h"

#include <QAction>
#include <QKeySequence>

#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/document_signals.h"
#include "gui/mainwindow/main_form.h"
#include "gui/mainwindow/pages/text_page.h"
#include "gui/mainwindow/undo/undo_history.h"

namespace tessello {

HistoryCommands::HistoryCommands(TMainForm& frame) : frame_(frame) {
  CommandTable& table = frame.Commands();
  // The enabled lambdas hold this stack by reference and ask it afresh on each table refresh.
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
  // Redo answers both Ctrl+Y and Ctrl+Shift+Z, while undo keeps only Ctrl+Z.
  redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  // Without these two connections the menu and tool bar would keep stale enabled states after an
  // undo, redo or new step.
  QObject::connect(&stack, &QUndoStack::indexChanged, &table, &CommandTable::Refresh);
  QObject::connect(&stack, &QUndoStack::cleanChanged, &table, &CommandTable::Refresh);
}

void HistoryCommands::UndoItemClick() {
  if (frame_.Busy()) return;
  // A caption change still waiting for its redraw becomes its own step first.
  frame_.TextSheet().FlushPendingUpdate();
  UndoHistory& history = frame_.Signals().History();
  // The result of Undo is dropped; the history reacts to the step itself.
  frame_.WhileBusy([&history] { (void)history.Undo(QStringLiteral("Отменить")); });
}

void HistoryCommands::RedoItemClick() {
  if (frame_.Busy()) return;
  frame_.TextSheet().FlushPendingUpdate();
  UndoHistory& history = frame_.Signals().History();
  frame_.WhileBusy([&history] { (void)history.Redo(QStringLiteral("Повторить")); });
}

}  // namespace tessello
