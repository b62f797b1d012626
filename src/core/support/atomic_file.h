#pragma once
// Replacing a file so that it is either the old one or the complete new one, never a part: the
// bytes go to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is then renamed over the target. On any failure the target is untouched, the temporary
// file is removed and the reason is reported.

#include <QByteArray>
#include <QString>

#include "core/support/status.h"

namespace tessello {

// Writes data to path atomically. A failure's text is "<file>: <the system's reason>", its kind
// from errno (NoSpace, NoPermission, ReadOnly, ...). A symbolic link at path is kept: its target
// is replaced. An existing file keeps its permission bits.
Status WriteFileAtomically(const QString& path, const QByteArray& data);

}  // namespace tessello
