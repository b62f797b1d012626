#pragma once
// The "Коллаж" menu: the photo list commands and the build.

namespace tessello {

class CollageDocument;
class CommandTable;
class PhotoPage;
class UndoHistory;
class WindowHost;

class CollageCommands {
 public:
  CollageCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history,
                  WindowHost& window, PhotoPage& photos);

  // Rebuilds the collage behind the progress window (nothing without a canvas, or while a
  // build runs).
  void BuildCollage();
  // Runs a build of the document, one step of the history (a new project starts the history
  // again); the document announces the layers it made. A new project also takes the photo
  // fractions of its style.
  void RunDoCollage(bool newProject);
  // Rebuilds a mosaic in another arrangement of its photos (the next seed).
  void Shuffle();

 private:
  CollageDocument& doc_;
  UndoHistory& history_;
  WindowHost& window_;
};

}  // namespace tessello
