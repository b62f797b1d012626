#include "gui/mainwindow/commands/collage_commands.h"

#include <QKeySequence>

#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/document_signals.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/support/texts.h"

namespace tessello {

CollageCommands::CollageCommands(MainWindow& frame) : frame_(frame) {
  CommandTable& table = frame.Commands();
  auto canvas = [&frame] { return frame.HasCanvas(); };
  table.Add({.name = "Add1PhotoItem",
             .caption = "Добавить папку с фото",
             .run = [&frame] { frame.PhotoSheet().AddPhotosAtFront(); },
             .enabled = canvas});
  table.Add({.name = "Add2PhotoItem",
             .caption = "Добавить фотографии",
             .run = [&frame] { frame.PhotoSheet().AddPhotosAtEnd(); },
             .enabled = canvas});
  table.Add({.name = "ClearPhotoItem",
             .caption = "Очистить список фотографий",
             .run = [&frame] { frame.PhotoSheet().ClearPhotos(); },
             .enabled = canvas});
  table.Add({.name = "BuildCollageItem",
             .caption = "Генерировать коллаж",
             .run = [this] { BuildCollage(); },
             .shortcut = QKeySequence(Qt::Key_F9),
             .enabled = canvas});
}

void CollageCommands::BuildCollage() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  RunDoCollage(false);
}

void CollageCommands::RunDoCollage(bool newProject) {
  CollageDocument& doc = frame_.Document();
  // The build replaces every layer: nothing may stay selected, and the view must not draw a
  // frame around a layer that is gone.
  frame_.SetSelection(nullptr);
  frame_.SetStatusPanel(2, QString());
  emit frame_.Signals().collageTypeChanged();
  frame_.SetStatusPanel(1, Msg("CAPTION_COUNT_IMAGES") + ": ...");
  frame_.CanvasChanged();
  UndoHistory& history = frame_.Signals().History();
  // A rebuild is one step of the history; a new project starts the history again.
  UndoHistory::Rebuild rebuild;
  if (!newProject) rebuild = history.BeginRebuild();
  // The progress window comes up through the UiHost, which disables this window meanwhile.
  frame_.WhileBusy([&] {
    if (newProject) {
      (void)doc.DoCollage(true);  // a failure has been shown
    } else {
      doc.BuildCollage();
    }
  });
  if (newProject)
    history.Clear();
  else
    history.CommitRebuild(std::move(rebuild));
  frame_.SetSelection(nullptr);
  frame_.CanvasChanged();
  frame_.SetStatusPanel(1, doc.imagesStatus);
  frame_.RefreshEditCommands();
}

}  // namespace tessello
