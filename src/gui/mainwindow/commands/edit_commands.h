#pragma once
// The layer commands of the canvas's context menu and of the "Правка" menu: each command has an
// item in both (the context menu's name ends in 1, the menu's in 2), enabled alike.

namespace tessello {

class Layer;
class LayerStack;
class TMainForm;

class EditCommands {
 public:
  explicit EditCommands(TMainForm& frame);

  // The z-order of the selected layer: one step up or down, to the front or to the back.
  void TopItem1Click();
  void BottomItem1Click();
  void TopAllItem1Click();
  void BottomAllItem1Click();

 private:
  // Moves the selection by `move` and redraws where it lies.
  void MoveSelection(bool (*move)(LayerStack&, const Layer*));

  TMainForm& frame_;
};

}  // namespace tessello
