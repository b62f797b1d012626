#include "core/engine/layout_files.h"

#include "core/layouts/layouts.h"
#include "core/layouts/styles.h"
#include "core/masks/collage_mask.h"
#include "core/settings/collage_settings.h"

namespace tessello {

LayoutFiles ReadLayoutFiles(const CollageSettings& settings) {
  LayoutFiles files;
  if (GeneratorForType(settings.collageType) == &HaosCollage)
    files.maskRead = LoadCollageMask(settings.maskname, files.mask);
  else
    files.maskRead = Status();
  return files;
}

}  // namespace tessello
