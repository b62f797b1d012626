#pragma once
// The "Вид" menu: the canvas zoom, the tool bar and status bar, and the side panel's pages.

namespace tessello {

class CollageDocument;
class CommandTable;
class WindowHost;

class ViewCommands {
 public:
  ViewCommands(CommandTable& table, const CollageDocument& doc, WindowHost& window);
};

}  // namespace tessello
