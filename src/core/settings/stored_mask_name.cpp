/*
 * Converts a mask path to its stored form and back: shipped masks shrink to a bare file name,
 * which is resolved again only while that file exists.
 */
#include "core/settings/stored_mask_name.h"

#include <QFileInfo>

namespace tessello {

QString ShippedMaskFolderOf(const QString& programFolder) { return programFolder + "Masks/"; }

QString MaskFileForProject(const QString& maskname, const QString& programFolder) {
  // With no slash, slash is -1 and folder is empty, so it never matches and the name comes back
  // unchanged.
  const int slash = maskname.lastIndexOf('/');
  const QString folder = maskname.left(slash + 1);
  if (!maskname.isEmpty() && folder.toLower() == ShippedMaskFolderOf(programFolder).toLower())
    return maskname.mid(slash + 1);
  return maskname;
}

QString ResolveMaskName(const QString& stored, const QString& programFolder) {
  const QString shipped = ShippedMaskFolderOf(programFolder) + stored;
  const QFileInfo info(shipped);
  if (!stored.isEmpty() && info.exists() && info.isFile()) return shipped;
  return stored;
}

}  // namespace tessello
