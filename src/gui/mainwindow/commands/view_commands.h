#pragma once
// The "Вид" menu: the canvas zoom, the tool bar and status bar, and the side panel's pages.

namespace tessello {

class MainWindow;

class ViewCommands {
 public:
  explicit ViewCommands(MainWindow& frame);
};

}  // namespace tessello
