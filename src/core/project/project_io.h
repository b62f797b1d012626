#pragma once
// Saving and opening a whole project (".tslo") on a document: the collage settings, the photo
// list and every layer. The window keeps what belongs to it (dialogs, the question about unsaved
// changes, the background page, fitting the view, the recent list and the caption); the command
// line and tests call these directly.

#include <QString>
#include <QStringList>

#include "core/settings/collage_settings.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;

// Writes the settings, the photo list and every layer (SaveLayers) to path in one step: the file
// is replaced only when the whole text has been written, so on failure the previous file of
// that name is intact, the document stays modified and the status says why. A failure inside
// SaveLayers is told to the user by SaveLayers itself and does not stop the save. On success
// the document's CurrentProjectFile and ProjectName name the file and Modified is cleared.
Status SaveCollageProject(CollageDocument& doc, const QString& path, const QString& programFolder);

// Opens the project at path into the document: the layers are all removed, the settings and the
// photo list are read (missing photos are dropped), the canvas is painted by the background
// settings, the layers are created (LoadLayers), and wave and room collages are rebuilt from the
// photo list, keeping their text layers. Loading is set meanwhile; CurrentProjectFile and
// ProjectName name the file and Modified is cleared at the end. A file in the program folder (a
// shipped template) opens as an untitled project: CurrentProjectFile stays empty and ProjectName
// is the default name. A failure, with nothing changed, when the file does not exist or cannot
// be read. A rebuild that fails has shown its reason; its status goes to *rebuilt (the
// project is open all the same).
Status LoadCollageProject(CollageDocument& doc, const QString& path, const QString& programFolder,
                          Status* rebuilt = nullptr);

// A new project from the wizard's settings and photos: both taken over, the project untitled
// (the default name, no file), every layer gone and the canvas painted by the new background.
// The caller then builds the collage (DoCollage with NewProject) and marks it modified.
void BeginNewProject(CollageDocument& doc, const CollageSettings& settings,
                     const QStringList& photos);

}  // namespace tessello
