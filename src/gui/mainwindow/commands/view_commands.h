#pragma once
// The "Вид" menu: the canvas zoom, the tool bar and status bar, the side panel's pages, and the
// layer cache's settings.

namespace tessello {

class CollageDocument;
class CommandTable;
class SettingsStore;
class UiHost;
class WindowHost;

class ViewCommands {
 public:
  ViewCommands(CommandTable& table, const CollageDocument& doc, WindowHost& window,
               SettingsStore& store, UiHost& ui);
};

}  // namespace tessello
