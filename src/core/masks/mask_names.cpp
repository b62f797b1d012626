/*
 * Locates the user's mask folder and lists the mask library; the folder name is plain
 * concatenation, so the data folder must already end with a slash.
 */
#include "core/masks/mask_names.h"

#include "core/imageio/picture_format.h"

namespace tessello {

QString UserMaskFolderOf(const QString& userDataFolder) {
  return userDataFolder.isEmpty() ? QString() : userDataFolder + "Masks/";
}

QStringList ListMaskFiles(const QString& programFolder, const QString& userDataFolder) {
  return PictureFilesIn(ShippedMaskFolderOf(programFolder), FolderOrder::FileSystem) +
         PictureFilesIn(UserMaskFolderOf(userDataFolder), FolderOrder::FileSystem);
}

}  // namespace tessello
