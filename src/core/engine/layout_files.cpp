/*
 * Collects what a layout needs from files before it runs, picking by generator pointer: the mask
 * for the chaos collage, per-photo aspect ratios for the mosaic.
 */
#include "core/engine/layout_files.h"

#include "core/imageio/picture_reader.h"
#include "core/layouts/layouts.h"
#include "core/layouts/mosaic.h"
#include "core/layouts/styles.h"
#include "core/masks/collage_mask.h"
#include "core/settings/collage_settings.h"

namespace tessello {

LayoutFiles ReadLayoutFiles(const CollageSettings& settings,
                            const std::vector<PhotoToMeasure>& photos) {
  LayoutFiles files;
  const LayoutGenerator layout = GeneratorForType(settings.collageType);
  if (layout == &HaosCollage)
    files.maskRead = LoadCollageMask(settings.maskname, files.mask);
  else
    files.maskRead = Status();
  if (layout == &MosaicCollage) {
    files.photos.reserve(photos.size());
    for (const PhotoToMeasure& p : photos) {
      // A photo whose header fails or reports a zero side keeps PhotoShape's default aspect.
      PhotoShape shape;
      shape.weight = p.weight;
      // The upright size, as the photo will be drawn.
      if (const Result<Picture> header = ReadPictureSize(p.file);
          header.ok() && header->width > 0 && header->height > 0)
        shape.aspect = double(header->width) / header->height;
      // Every photo is pushed, readable or not, so shapes stay index-aligned with the input list.
      files.photos.push_back(shape);
    }
  }
  return files;
}

}  // namespace tessello
