#pragma once
// The open collage as the windows see it. The core document is plain data without signals, so
// the window announces here each change it makes, and every page, command group and view
// listens only for what it shows.

#include <QObject>

#include "core/engine/collage_document.h"
#include "gui/mainwindow/undo/undo_history.h"

namespace tessello {

class DocumentSignals : public QObject {
  Q_OBJECT
 public:
  explicit DocumentSignals(CollageDocument& doc, QObject* parent = nullptr)
      : QObject(parent), doc_(doc), history_(new UndoHistory(doc, this)) {}

  CollageDocument& Document() const { return doc_; }
  CollageSettings& Settings() const { return doc_.settings; }
  bool HasCanvas() const { return doc_.canvas.Width() > 0; }
  // The layer edits that can be undone.
  UndoHistory& History() const { return *history_; }
  // A control changed the settings or the photo list: the project has unsaved changes, and no
  // undo of a layer edit takes them back.
  void SetModified() const {
    doc_.Modified = true;
    history_->NoteOutsideChange();
  }
  // A layer edit that goes into the history marks the project modified.
  void SetLayersModified() const {
    doc_.Modified = true;
    emit history_->modifiedChanged();
  }

 signals:
  // The project, its settings or its photo list changed: every view shows the document again
  // (the main window's refresh). Controls do not store back what they are shown.
  void documentChanged();
  // The photo page changed the photo list.
  void photosEdited();
  // The photo list was replaced from outside the photo page (a project was opened).
  void photosReplaced();
  // The canvas bitmap was redrawn or resized.
  void canvasChanged();
  void selectionChanged(Layer* layer);
  // The selected caption was resized with the mouse and has a new font height.
  void textLayerResized();
  // A collage of another type may be shown: the collage page shows that type's controls.
  void collageTypeChanged();
  // A project was read: the background page shows its background without drawing anything.
  void projectOpened();
  // A project is about to be written: a page puts into the settings what it shows but has not
  // stored as it changed.
  void aboutToSave();

 private:
  CollageDocument& doc_;
  UndoHistory* history_;
};

}  // namespace tessello
