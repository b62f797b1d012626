#pragma once
// The "Вид" menu: the canvas zoom, the tool bar and status bar, and the side panel's pages.

namespace tessello {

class TMainForm;

class ViewCommands {
 public:
  explicit ViewCommands(TMainForm& frame);
};

}  // namespace tessello
