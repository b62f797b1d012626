#pragma once
// Collage templates: a collage's settings without photos or layers, as a numbered pair of files
// in a kind folder, "N.blank" (the settings in project form) and "N.bmp" (a 320 × 240 preview).
// Shipped templates lie under the program folder's "Collages/", the user's own under the user
// data folder's "Collages/".

#include <QString>
#include <QStringList>

#include "core/raster/bitmap32.h"
#include "core/settings/collage_settings.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;
class LayerStack;

constexpr int kTemplatePreviewWidth = 320;
constexpr int kTemplatePreviewHeight = 240;

// The kind folder of a collage type: "Haos" for 6, "Regular" for 4 and 5, "3d" for 1, 2 and 3,
// "Mosaic" for the mosaic, "Simple" for the rest.
QString TemplateKindFolder(int collageType);
// The kind folder of the wizard's kind choice 0..4 ("Simple", "Haos", "Regular", "3d", "Mosaic").
QString TemplateKindFolderOfChoice(int kind);

// The smallest N from 0 up for which folder holds no "N.blank".
int NextTemplateNumber(const QString& folder);

// The settings file of a chosen preview: its path with the last four characters replaced by
// ".blank".
QString TemplateSettingsFileFor(const QString& previewPath);

// The previews the wizard offers for a kind choice: the shipped kind folder's pictures first,
// then the user's, each folder in number order (names that are not numbers after them, by name).
// Only files in a picture format we read are listed.
QStringList ListTemplatePreviews(int kind, const QString& programFolder,
                                 const QString& userDataFolder);

// The settings file of the first shipped template that builds as `style` (a collage type 1..7,
// or the mosaic):
// its kind folder's templates in the order the wizard offers them. Empty when none is shipped.
QString FirstShippedTemplateOf(int style, const QString& programFolder);

// Reads a template's (or a project's) settings into s: "Type" (default 1) and every settings key
// with its default, except "w" and "h": s keeps its canvas size. A missing or unreadable file
// leaves s as it is and fails. Each value that had to be clamped or defaulted adds a line
// naming the file, the key and the value to *warnings.
Status LoadCollageSettings(const QString& fileName, CollageSettings& s,
                           const QString& programFolder, QStringList* warnings = nullptr);

// The canvas with its visible layers squeezed into 320 × 240 (the aspect ratio is not kept).
Bitmap32 RenderTemplatePreview(const Bitmap32& canvas, const LayerStack& layers);

// Saves the document's collage as the next numbered template in folder: "N.blank" with the
// settings and then "N.bmp" with the preview, both or neither. Settings files an earlier save left
// without a preview when it was killed between the two (older than a minute) are removed first.
// Returns the settings file.
Result<QString> SaveTemplateInFolder(const CollageDocument& doc, const QString& folder);

// The user's folder of templates of the collage type's kind, made when it is missing; where
// "Save as template" saves (SaveTemplateInFolder).
Result<QString> UserTemplateFolder(int collageType);

}  // namespace tessello
