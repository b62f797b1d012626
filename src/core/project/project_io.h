#pragma once
// Saving and opening a whole project (".tslo") on a document: the collage settings, the photo
// list and every layer. The window keeps what belongs to it (dialogs, the question about unsaved
// changes, the background page, fitting the view, the recent list and the caption); the command
// line and tests call these directly.

#include <QString>
#include <QStringList>

#include "core/project/layers_file.h"
#include "core/settings/collage_settings.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;

// What a save came to: the file, and the layers it could not write, which do not stop it. The
// caller tells the layers first (SaveFailureNotice), then the file.
struct ProjectSave {
  // Why the file was not replaced: the previous file of that name is intact and the document
  // stays modified.
  Status file;
  // Why layers were left out of the text (SaveLayers); the save went on without them.
  Status layers;
};

// Writes the settings, the photo list and every layer (SaveLayers) to path in one step: the file
// is replaced only when the whole text has been written. When it is, the document's
// CurrentProjectFile and ProjectName name the file and Modified is cleared.
ProjectSave SaveCollageProject(CollageDocument& doc, const QString& path,
                               const QString& programFolder);

// Opens the project at path into the document: the layers are all removed, the settings and the
// photo list are read (missing photos are dropped), the canvas is painted by the background
// settings, the layers are created (LoadLayers), and wave and room collages are rebuilt from the
// photo list, keeping their text layers. Loading is set meanwhile; CurrentProjectFile and
// ProjectName name the file and Modified is cleared at the end. A file in the program folder (a
// shipped template) opens as an untitled project: CurrentProjectFile stays empty and ProjectName
// is the default name. A failure, with nothing changed, when the file does not exist or cannot
// be read. Once open, the failures met on the way (the layers, the rebuilds) come with it, for
// the caller to tell; the values changed to read the file are shown here, as a notice, before
// the layers are read.
//
// A file that is not a project is refused (UnknownFormat), and so is one whose declared parts are
// missing or cut (Truncated, naming the first). Salvage opens such a file all the same, as far as
// it can be read: the project is then modified and names no file, so a save asks where to go
// rather than writing the damage over the original.
enum class ProjectOpen { Whole, Salvage };
Result<OpenFailures> LoadCollageProject(CollageDocument& doc, const QString& path,
                                        const QString& programFolder,
                                        ProjectOpen mode = ProjectOpen::Whole);

// A new project from the wizard's settings and photos: both taken over, the project untitled
// (the default name, no file), every layer gone and the canvas painted by the new background.
// The caller then builds the collage (DoCollage with NewProject) and marks it modified.
void BeginNewProject(CollageDocument& doc, const CollageSettings& settings,
                     const QStringList& photos);

}  // namespace tessello
