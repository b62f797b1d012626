#pragma once
// The folder-independent form in which projects and templates keep the chaos mask: masks of the
// shipped "Masks/" folder by bare file name, every other mask by its full path.

#include <QString>
#include <QStringList>

namespace tessello {

// The shipped mask folder below a program folder (which ends with "/").
QString ShippedMaskFolderOf(const QString& programFolder);

// The user's own mask folder below the user data folder (which ends with "/"): where the mask
// editor saves its drawings. Empty when the user data folder is unknown.
QString UserMaskFolderOf(const QString& userDataFolder);

// The mask library: every picture file of the shipped folder, then every one of the user folder,
// each folder in the order the file system gives (nothing is sorted, subfolders are not entered).
// A folder that does not exist contributes nothing.
QStringList ListMaskFiles(const QString& programFolder, const QString& userDataFolder);

// The stored form of maskname: the bare file name when the path's folder (up to and including the
// last "/") equals the shipped mask folder without regard to letter case; otherwise the path as
// it stands (also an empty one).
QString MaskFileForProject(const QString& maskname, const QString& programFolder);

// maskname from its stored form: the shipped folder + stored value when that file exists,
// otherwise the stored value unchanged.
QString ResolveMaskName(const QString& stored, const QString& programFolder);

}  // namespace tessello
