#pragma once
// How the top of the program tells a person of a failure the core returned: the text of the box
// and its flags. The core only returns the Status; the window's command shows the box once with
// UiHost::ShowMessageBox, the command line prints the text.

#include <QString>
#include <vector>

#include "core/support/status.h"

namespace tessello {

class UiHost;
struct SkippedPhoto;

struct FailureNotice {
  QString text;
  int flags = 0;  // mb:: flags
};

// Shows the notice in its box; for the window's commands, which tell each failure once.
void ShowNotice(UiHost& ui, const FailureNotice& notice);

// Before a file chosen in a save dialog (its extension added) is written: the writer's refusal of
// that file, for the caller to tell, with no question asked; otherwise, when a file is there, the
// question MSG_REPLACE_FILE, true when the person lets it be replaced.
Result<bool> ConfirmReplace(UiHost& ui, const QString& path);

// A build that ended early (DoCollage): MSG_ERR_DOCOLLAGE and the reason, for information.
FailureNotice BuildFailureNotice(const Status& failure);
// The reading of a project's layers that ended early (LoadLayers): MSG_ERR_DOCOLLAGE and the
// reason, as an error.
FailureNotice LayersReadNotice(const Status& failure);
// A project, layers left out of it (SaveLayers) or a template that could not be saved:
// MSG_ERR_SAVECOLLAGE and the reason, as an error.
FailureNotice SaveFailureNotice(const Status& failure);
// An export (picture, PDF, Photoshop layers) that could not be written: MSG_NOT_SAVE_IMAGE, then
// the reason on a line of its own, as an error.
FailureNotice ExportFailureNotice(const Status& failure);
// A photo an editing command could not put into its layer: MSG_ERR_DOCOLLAGE, then the file and
// the reason on lines of their own, as an error.
FailureNotice PhotoLoadNotice(const Status& failure);
// Photos a build or an undo could not read and went on without: MSG_PHOTOS_SKIPPED, then each
// file with its reason on lines of their own, as a warning. Empty text when there are none.
FailureNotice SkippedPhotosNotice(const std::vector<SkippedPhoto>& skipped);

}  // namespace tessello
