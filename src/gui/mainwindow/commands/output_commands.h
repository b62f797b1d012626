#pragma once
// The commands that put the collage out of the program: the flat picture and the layered
// Photoshop file.

namespace tessello {

class TMainForm;

class OutputCommands {
 public:
  explicit OutputCommands(TMainForm& frame);

  // "Сохранить как изображение...": the flat picture in the format its name asks for.
  void SaveImageItemClick();
  // "Сохранить слои в Photoshop...": the layered export behind the progress window.
  void SavePhotoshopItemClick();

 private:
  TMainForm& frame_;
};

}  // namespace tessello
