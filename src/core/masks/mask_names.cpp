#include "core/masks/mask_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "core/imageio/picture_format.h"

namespace tessello {

QString ShippedMaskFolderOf(const QString& programFolder) { return programFolder + "Masks/"; }

QString UserMaskFolderOf(const QString& userDataFolder) {
  return userDataFolder.isEmpty() ? QString() : userDataFolder + "Masks/";
}

namespace {
void AppendPictureFiles(const QString& folder, QStringList& out) {
  if (folder.isEmpty()) return;
  // QDirIterator hands entries over as the file system enumerates them; QDir would sort.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString path = it.next();
    if (IsPictureFile(it.fileName())) out << path;
  }
}
}  // namespace

QStringList ListMaskFiles(const QString& programFolder, const QString& userDataFolder) {
  QStringList out;
  AppendPictureFiles(ShippedMaskFolderOf(programFolder), out);
  AppendPictureFiles(UserMaskFolderOf(userDataFolder), out);
  return out;
}

QString MaskFileForProject(const QString& maskname, const QString& programFolder) {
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
