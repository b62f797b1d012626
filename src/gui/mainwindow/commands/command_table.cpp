#include "gui/mainwindow/commands/command_table.h"
#include "gui/support/action_text.h"
#include "gui/support/texts.h"

#include <QAction>
#include <QWidget>

namespace tessello {

CommandTable::CommandTable(QWidget* window) : QObject(window), window_(window) {}

CommandTable::~CommandTable() = default;

QAction* CommandTable::Add(Command command) {
  if (!command.run) qFatal("command %s has no handler", qPrintable(command.name));
  if (Find(command.name)) qFatal("command %s is added twice", qPrintable(command.name));
  auto* action = new QAction(window_);
  SetActionText(action, command.caption);
  action->setObjectName(command.name);
  if (!command.shortcut.isEmpty()) {
    action->setShortcut(command.shortcut);
    action->setShortcutContext(command.shortcutContext);
    // The context menu teaches its keys as the menu bar does, whatever the desktop's habit.
    action->setShortcutVisibleInContextMenu(true);
  }
  if (!command.hint.isEmpty()) action->setToolTip(PlainToolTip(command.hint));
  if (!command.icon.isNull()) action->setIcon(command.icon);
  action->setCheckable(bool(command.checked));
  action->setVisible(command.visible);
  // Actions with a window-wide shortcut must be in the window to act on it; the canvas adds the
  // ones that act only while it has the focus.
  if (command.shortcutContext == Qt::WindowShortcut) window_->addAction(action);
  connect(action, &QAction::triggered, this, [run = command.run] { run(); });
  rows_.push_back({std::move(command), action});
  return action;
}

QAction* CommandTable::Find(const QString& name) const {
  for (const Row& row : rows_) {
    if (row.command.name == name) return row.action;
  }
  return nullptr;
}

const Command* CommandTable::RowOf(const QAction* action) const {
  for (const Row& row : rows_) {
    if (row.action == action) return &row.command;
  }
  return nullptr;
}

std::vector<const Command*> CommandTable::Rows() const {
  std::vector<const Command*> rows;
  rows.reserve(rows_.size());
  for (const Row& row : rows_) rows.push_back(&row.command);
  return rows;
}

void CommandTable::Refresh() {
  for (const Row& row : rows_) {
    if (row.command.enabled) row.action->setEnabled(row.command.enabled());
    if (row.command.checked) row.action->setChecked(row.command.checked());
  }
}

}  // namespace tessello
