#pragma once
// The "Коллаж" menu: the photo list commands and the build.

namespace tessello {

class MainWindow;

class CollageCommands {
 public:
  explicit CollageCommands(MainWindow& frame);

  // Rebuilds the collage behind the progress window (nothing without a canvas, or while a
  // build runs).
  void BuildCollage();
  // Runs a build of the document and shows its result; a new project also takes the photo
  // fractions of its style.
  void RunDoCollage(bool newProject);

 private:
  MainWindow& frame_;
};

}  // namespace tessello
