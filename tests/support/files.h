#pragma once
// Whole files in and out of a test.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tessello::testing {

// The whole file, or nothing when it cannot be opened: a comparison with the expected bytes
// then fails and shows the difference.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString ReadText(const QString& path) { return QString::fromUtf8(ReadAll(path)); }

// Replaces the file with bytes; false when it cannot be written whole.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace tessello::testing
