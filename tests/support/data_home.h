#pragma once
// Points the application data folder (XDG_DATA_HOME) at a fresh place for one test.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace tessello::testing {

class DataHome {
 public:
  // Below a fresh temporary folder, or at `path` when given.
  explicit DataHome(const QString& path = QString())
      : path_(path.isEmpty() ? dir_.path() + "/share" : path), old_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", path_.toUtf8());
  }
  ~DataHome() { qputenv("XDG_DATA_HOME", old_); }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;
  QString Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
  QByteArray old_;
};

}  // namespace tessello::testing
