#pragma once
// The layers of a project file: one section per photo or text layer, "Layer0", "Layer1", ... from
// the bottom of the stack up, and their number in the key "Layers" of the "Collage" section.
// Photo pixels are not stored: a photo layer keeps its photo's path and place, and the photo is
// read again when the project opens.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/engine/failure_notices.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;
class IniFile;
class Layer;
class ImageLayer;
class TextLayer;
struct PhotoPlacement;

// Writes every layer section and then "Layers" into the project text, behind the progress window;
// Stop ends the loop early. Earlier layer sections in the text are removed first. "Layers" always
// matches the sections written: a layer that cannot be written is dropped whole with the ones
// after it, and the result says why (the caller tells it: SaveFailureNotice).
Status SaveLayers(CollageDocument& doc, IniFile& ProjectFile);

// The failures opening a project met and went past, in the order met; the project is open all
// the same. The caller tells each once the opening is over, in that order (Notices).
struct [[nodiscard]] OpenFailures {
  Status layers;   // the reading of the layers ended here; the layers before it stay
  Status merged;   // the rebuild that replaces a merged photo layer
  Status rebuilt;  // the rebuild of a wave or room collage after its layers were read
  std::vector<FailureNotice> Notices() const;
};

// Creates the layers of the project text on top of the document's stack, behind the progress
// window; Stop keeps the layers made so far. A merged photo layer ("*") ends the reading and
// rebuilds the collage from the photo list, keeping the text layers (its failure: `merged`). A
// layer that fails ends the reading (`layers`); the layers before it stay.
// `file` names the project in the message that lists the values changed to open it, which is
// shown here: it is a notice, not a failure, and comes before the reading's failure.
OpenFailures LoadLayers(CollageDocument& doc, const IniFile& ProjectFile,
                        const QString& file = QString());

// The pieces, one section each.
// Section "Layer" + k for a photo or text layer; false (nothing written) for any other layer.
bool WriteLayerSection(IniFile& ini, int k, const Layer& layer);
void WriteImageLayerSection(IniFile& ini, const QString& section, const ImageLayer& layer);
void WriteTextLayerSection(IniFile& ini, const QString& section, const TextLayer& layer);
// A photo layer a build made also keeps how its bitmap was made (cell, decoration, exact turn,
// master alpha) in keys after "FileName". They are read only when every one is present and within
// its range, the bitmap they ask for within the photo layer limits, and "Angle" rounds to
// "Rotate"; otherwise the layer opens by the reload rule, as a file without them does.
void WritePhotoPlacementKeys(IniFile& ini, const QString& section, const PhotoPlacement& p);
// A cell beyond the photo cell limits is shrunk to them, proportions kept, and `warnings` (when
// given) told the keys and values.
std::optional<PhotoPlacement> ReadPhotoPlacementKeys(const IniFile& ini, const QString& section,
                                                     int rotate, QStringList* warnings = nullptr);
// The keys from "Text" to "Angle" into the layer (not rendered, location untouched).
// canvasHeight gives the default font size, a tenth of it.
void ReadTextLayerKeys(const IniFile& ini, const QString& section, TextLayer& layer,
                       int canvasHeight);

}  // namespace tessello
