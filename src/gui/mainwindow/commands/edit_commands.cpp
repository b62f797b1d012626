#include "gui/mainwindow/commands/edit_commands.h"

#include <QKeySequence>
#include <functional>

#include "core/layers/layer_stack.h"
#include "gui/canvas/canvas_view.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_form.h"

namespace tessello {

namespace {

// The stack index of the selection, or -1 for none.
int SelectionIndex(const TMainForm& frame) {
  const CollageDocument& doc = frame.Document();
  return doc.Selection() ? doc.layers.IndexOf(doc.Selection()) : -1;
}

}  // namespace

EditCommands::EditCommands(TMainForm& frame) : frame_(frame) {
  // The frame is not in the stack: it always lies on top, so "n - 2" of the frame's count is the
  // stack's last index.
  auto canRaise = [&frame] {
    const int i = SelectionIndex(frame);
    return i >= 0 && i < frame.Document().layers.Count() - 1;
  };
  auto canLower = [&frame] { return SelectionIndex(frame) > 0; };
  struct Twin {
    const char* base;
    const char* caption;
    // The context menu's key acts while the canvas has the focus; a key of the "Правка" item
    // acts anywhere in the window and then belongs to that item only.
    QKeySequence popupKey, editKey;
    bool visible;
    std::function<bool()> enabled;
    void (EditCommands::*handler)();
  };
  const Twin twins[] = {
      {"TopItem", "Переместить выше", {}, {}, false, canRaise, &EditCommands::TopItem1Click},
      {"BottomItem", "Переместить ниже", {}, {}, false, canLower, &EditCommands::BottomItem1Click},
      {"TopAllItem",
       "Поместить на передний план",
       {},
       QKeySequence("Ctrl+PgUp"),
       true,
       canRaise,
       &EditCommands::TopAllItem1Click},
      {"BottomAllItem",
       "Поместить на задний план",
       {},
       QKeySequence("Ctrl+PgDown"),
       true,
       canLower,
       &EditCommands::BottomAllItem1Click},
  };
  CommandTable& table = frame.Commands();
  for (const Twin& t : twins) {
    auto run = [this, handler = t.handler] { (this->*handler)(); };
    table.Add({.name = QString(t.base) + "1",
               .caption = t.caption,
               .run = run,
               .shortcut = t.editKey.isEmpty() ? t.popupKey : QKeySequence(),
               .enabled = t.enabled,
               .shortcutContext = Qt::WidgetWithChildrenShortcut,
               .visible = t.visible});
    table.Add({.name = QString(t.base) + "2",
               .caption = t.caption,
               .run = run,
               .shortcut = t.editKey,
               .enabled = t.enabled,
               .visible = t.visible});
  }
}

void EditCommands::MoveSelection(bool (*move)(LayerStack&, const Layer*)) {
  Layer* selection = frame_.Selection();
  if (selection && move(frame_.Layers(), selection))
    frame_.Image32()->UpdateCanvasRect(selection->location);
  frame_.RefreshEditCommands();
}

void EditCommands::TopItem1Click() { MoveSelection(MoveLayerUp); }
void EditCommands::BottomItem1Click() { MoveSelection(MoveLayerDown); }
void EditCommands::TopAllItem1Click() { MoveSelection(BringLayerToFront); }
void EditCommands::BottomAllItem1Click() { MoveSelection(SendLayerToBack); }

}  // namespace tessello
