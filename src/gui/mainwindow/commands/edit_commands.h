#pragma once
// The layer commands of the canvas's context menu and of the "Правка" menu: each command has an
// item in both (the context menu's name ends in 1, the menu's in 2), enabled alike. Cut, copy,
// delete and the z-order act on every chosen layer, as one step; replace on the selected one.
// Copy and paste use a clipboard of this window, not the system's; it lasts until the program
// ends.

#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/layers/image_layer.h"
#include "core/layers/layer.h"
#include "core/layers/text_layer.h"
#include "core/undo/undo_history.h"

class QMimeData;
class QWidget;

namespace tessello {

class CollageDocument;
class CommandTable;
class FileDialogs;
class LayerStack;
class PhotoPage;
class UiHost;
class WindowHost;

class EditCommands {
 public:
  // `photos`: the photo page, whose list "Удалить" deletes from while it has the focus.
  EditCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history, WindowHost& window,
               UiHost& ui, FileDialogs& dialogs, PhotoPage& photos);

  void Cut();
  void Copy();
  void Paste();
  void DeleteSelected();
  void ReplacePhoto();
  // The z-order of the selected layer: one step up or down, to the front or to the back.
  void BringForward();
  void SendBackward();
  void BringToFront();
  void SendToBack();

  // A photo dragged from the photo list over the canvas: the photo layer it would replace
  // becomes the selection. True when the drag is one from the photo list.
  bool AcceptsDrop(const QMimeData* data, QPointF canvasPoint);
  void DropOnCanvas(const QMimeData* data, QPointF canvasPoint);

  // The clipboard: "IL" after copying a photo layer, "SL" after a text layer, empty before.
  QString ClipboardLayerID;
  FloatRect ClipboardLocation;
  int ClipboardTag = 0;
  QString ClipboardFileName;
  // How the copied photo was drawn, so the pasted one shows it alike.
  std::optional<PhotoPlacement> ClipboardPlacement;
  TextLayer ClipboardTextLayer;
  // A copy of several layers: each in the form above, bottom first (empty after a copy of one).
  struct ClipboardItem {
    QString id;
    FloatRect location;
    int tag = 0;
    QString fileName;
    std::optional<PhotoPlacement> placement;
    std::shared_ptr<TextLayer> text;
  };
  std::vector<ClipboardItem> ClipboardGroup;

 private:
  // Moves the chosen layers in the stack; the document shows where they lie.
  void MoveSelection(UndoHistory::ZOrder order);
  // Puts one layer into the clipboard's one-layer form.
  void CopyLayer(Layer* layer);
  // A new layer as the clipboard item describes it, or none (a photo that cannot be read: the
  // message says why).
  std::unique_ptr<Layer> PastedLayer(const ClipboardItem& item);
  // The topmost photo layer under a canvas point, or none.
  ImageLayer* PhotoLayerAt(QPointF canvasPoint) const;
  // Puts a new layer on top of the stack and selects it as a click would.
  void AddAndSelect(std::unique_ptr<Layer> layer);
  // Reads `file` into the photo layer as one undoable edit, or says why it kept the old picture.
  void ReloadPhoto(ImageLayer& photo, const QString& file);
  void ShowNotDragMessage();
  bool HasFocus(const QWidget* control) const;

  CommandTable& table_;
  CollageDocument& doc_;
  UndoHistory& history_;
  WindowHost& window_;
  UiHost& ui_;
  FileDialogs& dialogs_;
  PhotoPage& photos_;
};

}  // namespace tessello
