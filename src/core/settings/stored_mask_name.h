#pragma once
// The folder-independent form in which projects and templates keep the chaos mask: masks of the
// shipped "Masks/" folder by bare file name, every other mask by its full path.

#include <QString>

namespace tessello {

// The shipped mask folder below a program folder (which ends with "/").
QString ShippedMaskFolderOf(const QString& programFolder);

// The stored form of maskname: the bare file name when the path's folder (up to and including the
// last "/") equals the shipped mask folder without regard to letter case; otherwise the path as
// it stands (also an empty one).
QString MaskFileForProject(const QString& maskname, const QString& programFolder);

// maskname from its stored form: the shipped folder + stored value when that file exists,
// otherwise the stored value unchanged.
QString ResolveMaskName(const QString& stored, const QString& programFolder);

}  // namespace tessello
