#include "gui/mainwindow/commands/collage_commands.h"

#include <QKeySequence>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/layouts/mosaic.h"
#include "core/undo/undo_history.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/mainwindow/window_host.h"

namespace tessello {

CollageCommands::CollageCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history,
                                 WindowHost& window, PhotoPage& photos)
    : doc_(doc), history_(history), window_(window) {
  auto canvas = [&doc] { return doc.HasCanvas(); };
  table.Add({.name = "Add1PhotoItem",
             .caption = "Добавить &папку с фото",
             .run = [&photos] { photos.AddPhotosAtFront(); },
             .enabled = canvas,
             .edits = true});
  table.Add({.name = "Add2PhotoItem",
             .caption = "&Добавить фотографии",
             .run = [&photos] { photos.AddPhotosAtEnd(); },
             .enabled = canvas,
             .edits = true});
  table.Add({.name = "ClearPhotoItem",
             .caption = "&Очистить список фотографий",
             .run = [&photos] { photos.ClearPhotos(); },
             .enabled = canvas,
             .edits = true});
  table.Add({.name = "BuildCollageItem",
             .caption = "&Генерировать коллаж",
             .run = [this] { BuildCollage(); },
             .shortcut = QKeySequence(Qt::Key_F9),
             .enabled = canvas,
             .edits = true});
  table.Add(
      {.name = "ShuffleItem",
       .caption = "Пере&мешать",
       .run = [this] { Shuffle(); },
       .shortcut = QKeySequence(Qt::Key_F8),
       .enabled =
           [&doc] { return doc.HasCanvas() && doc.settings.collageType == collage_type::Mosaic; },
       .edits = true});
}

void CollageCommands::Shuffle() {
  if (!doc_.HasCanvas() || doc_.settings.collageType != collage_type::Mosaic || window_.Busy())
    return;
  doc_.settings.mosaicSeed = NextMosaicSeed(doc_.settings.mosaicSeed);
  RunDoCollage(false);
}

void CollageCommands::BuildCollage() {
  if (!doc_.HasCanvas() || window_.Busy()) return;
  RunDoCollage(false);
}

void CollageCommands::RunDoCollage(bool newProject) {
  // The build replaces every layer: nothing may stay selected, and the view must not draw a
  // frame around a layer that is gone.
  window_.PickLayer(nullptr);
  emit doc_.Notifier().collageTypeChanged();
  // A rebuild is one step of the history; a new project starts the history again.
  UndoHistory::Rebuild rebuild;
  if (!newProject) rebuild = history_.BeginRebuild();
  // The progress window comes up through the UiHost, which disables this window meanwhile.
  Status built;
  window_.WhileBusy([&] { built = newProject ? doc_.DoCollage(true) : doc_.BuildCollage(); });
  // A build the user declined (a shape that cannot be used) has been told already.
  if (!built.ok() && built.kind() != ErrorKind::Cancelled)
    ShowNotice(*doc_.ui(), BuildFailureNotice(built));
  else if (!doc_.skippedPhotos.empty())
    ShowNotice(*doc_.ui(), SkippedPhotosNotice(doc_.skippedPhotos));
  if (newProject)
    history_.Clear();
  else
    history_.CommitRebuild(std::move(rebuild));
  doc_.SetSelection(nullptr);
}

}  // namespace tessello
