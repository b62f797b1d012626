/*
 * Picks a free file name in the user's mask folder and writes the editor's drawing there as a new
 * mask.
 */
#include "core/masks/mask_store.h"

#include <QFileInfo>

#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"

namespace tessello {

QString NextUserMaskPath(const QString& folder) {
  // Numbers are tried from 0 up, so a gap left by a deleted mask is reused: with UserMask0 missing
  // and UserMask1 present, the next save is UserMask0.bmp.
  for (int n = 0;; ++n) {
    const QString path = folder + QStringLiteral("UserMask%1.bmp").arg(n);
    // A folder or a broken link of that name takes the number as well.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return path;
  }
}

Result<QString> SaveNewUserMask(const Bitmap32& drawing) {
  const Result<QString> masks = EnsureUserDataFolder(QStringLiteral("Masks"));
  QString folder = masks.ok() ? *masks : GetSpecialFolder(kCsidlAppData);
  if (folder.isEmpty()) return Fail(ErrorKind::NotFound, MessageText("ERR_NO_MASK_FOLDER"));
  const QString path = NextUserMaskPath(folder);
  const Status written = SaveMaskBitmap(drawing, path);
  if (!written.ok()) return written;
  return path;
}

}  // namespace tessello
