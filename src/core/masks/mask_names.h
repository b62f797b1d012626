#pragma once
// The mask library: the shipped masks and the user's own. How projects keep a mask's name is in
// core/settings/stored_mask_name.h.

#include <QString>
#include <QStringList>

#include "core/settings/stored_mask_name.h"

namespace tessello {

// The user's own mask folder below the user data folder (which ends with "/"): where the mask
// editor saves its drawings. Empty when the user data folder is unknown.
QString UserMaskFolderOf(const QString& userDataFolder);

// The mask library: every picture file of the shipped folder, then every one of the user folder,
// each folder in the order the file system gives (nothing is sorted, subfolders are not entered).
// A folder that does not exist contributes nothing.
QStringList ListMaskFiles(const QString& programFolder, const QString& userDataFolder);

}  // namespace tessello
