#pragma once
// Replacing a file so that it is either the old one or the complete new one, never a part: the
// bytes go to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is then renamed over the target. On any failure the target is untouched, the temporary
// file is removed and the reason is reported.

#include <QByteArray>
#include <QString>

namespace tessello {

// Writes data to path atomically. Returns false with a readable reason in *error on failure.
// A symbolic link at path is kept: its target is replaced. An existing file keeps its
// permission bits. A path in the program folder is refused: the shipped content there is never
// replaced.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);

}  // namespace tessello
