#pragma once
// A tiny tmpfs mounted for one test, to see what a save does when the disk fills up. Needs the
// right to mount (root in a container that allows it); a test skips itself when it has not.

#include <sys/mount.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace tessello::testing {

class SmallDisk {
 public:
  explicit SmallDisk(const char* size = "size=64k") {
    if (!dir_.isValid()) return;
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, size) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Remounts the file system read-only.
  bool MakeReadOnly() {
    return mounted_ && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  bool Mounted() const { return mounted_; }
  QString FilePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace tessello::testing
