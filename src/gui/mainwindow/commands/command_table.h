#pragma once
// Every command of the main window is one row of this table: its name (the objectName language
// files and tests find it by), caption, shortcut, the rule that enables it and the handler that
// runs it. Menus, the tool bar and the canvas's context menu are built from the rows, so an item
// cannot exist without its handler, and one refresh applies every enabled rule.

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace tessello {

struct Command {
  QString name;
  QString caption;
  std::function<void()> run;  // never empty: a row without a handler is refused
  QKeySequence shortcut = {};
  std::function<bool()> enabled = {};  // empty: always enabled
  std::function<bool()> checked = {};  // empty: not a check item
  QString hint = {};                   // tool tip; the caption when empty
  QIcon icon = {};
  // Where the shortcut acts: the whole window, or only while the widget holding the action
  // (the canvas) has the focus.
  Qt::ShortcutContext shortcutContext = Qt::WindowShortcut;
  bool visible = true;
  // The command edits the open collage: it marks the project modified and is one step of the
  // undo history (the history makes it one, whichever page or group carries it out).
  bool edits = false;
};

class CommandTable : public QObject {
  Q_OBJECT
 public:
  // The actions belong to the window, so their shortcuts act anywhere in it.
  explicit CommandTable(QWidget* window);
  ~CommandTable() override;

  // Adds a row and makes its action; a row without a handler or with a name already taken is
  // a programming error and stops the program.
  QAction* Add(Command command);
  // The action of a row, or none when no row has that name (a command not built yet).
  QAction* Find(const QString& name) const;
  // The row whose action this is, or none for an action that is not a command.
  const Command* RowOf(const QAction* action) const;
  // Applies every enabled and checked rule to its action.
  void Refresh();
  // Every row, in the order they were added.
  std::vector<const Command*> Rows() const;

 private:
  struct Row {
    Command command;
    QAction* action;
  };
  QWidget* window_;
  std::vector<Row> rows_;
};

}  // namespace tessello
