#pragma once
// What the open collage announces as it changes. The document, its operations and its undo
// history emit these; the windows' pages, command groups, canvas and title listen, each for what
// it shows, so no operation has to know who shows the document.

#include <QObject>

#include "core/layers/layer.h"

namespace tessello {

// Which part of the project an edit by a person touched.
enum class DocumentPart { Settings, Photos, Layers };

class DocumentNotifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  // The project as a whole may show otherwise: a project was made, opened or rebuilt, its
  // settings or its photo list replaced. Every view shows the document again.
  void documentChanged();
  // The canvas bitmap was redrawn or got another size.
  void canvasChanged();
  // The layer stack changed as a whole (a build, an undo or redo): every layer is drawn again.
  void layersChanged();
  // A part of the canvas changed (a layer added, taken out, moved in the stack or redrawn).
  void areaChanged(const FloatRect& area);
  void selectionChanged(Layer* layer);
  // The chosen layers changed (one added or taken out, a band drawn, the primary changed).
  void selectedLayersChanged();
  // A person edited a part of the project; it is modified now, and was `modifiedBefore`.
  void edited(DocumentPart part, bool modifiedBefore);
  // The photo list changed (an edit of the list; photosReplaced when it was replaced whole).
  void photosChanged();
  void photosReplaced();
  // `Modified` was set.
  void modifiedChanged(bool modified);
  // The project's name or file changed (new, open, save).
  void nameChanged();
  // A collage of another type may be shown.
  void collageTypeChanged();
  // A project was read or made: the pages show what it holds without drawing anything.
  void projectOpened();
  // An undo or redo brought back other settings: the pages show all of them, the background's
  // included, without drawing anything (the canvas came back with them).
  void settingsRestored();
  // A project is about to be written: a page puts into the settings what it shows but has not
  // stored as it changed.
  void aboutToSave();
  // The project was written to its file.
  void saved();
  // The selected caption was resized with the mouse and has a new font height.
  void textLayerResized();
};

}  // namespace tessello
