#pragma once
// The commands that put the collage out of the program: the layered Photoshop file.

namespace tessello {

class TMainForm;

class OutputCommands {
 public:
  explicit OutputCommands(TMainForm& frame);

  // "Сохранить слои в Photoshop...": the layered export behind the progress window.
  void SavePhotoshopItemClick();

 private:
  TMainForm& frame_;
};

}  // namespace tessello
