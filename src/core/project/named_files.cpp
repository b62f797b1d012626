/*
 * Sorts the paths named to the editor in two passes. The first pass finds the first path that is a
 * project. The second pass files every path, in the order named, as a photo, the project or a "not
 * opened" line. Once a project is found it refuses the folders, pictures and other projects named
 * beside it. NotOpenedText turns the refusals into one message whose length is capped.
 */
#include "core/project/named_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/imageio/picture_format.h"
#include "core/locale/messages.h"

namespace tessello {

namespace {

// The desktop knows a renamed project by the same rule: "[Collage]" within its first bytes.
bool BeginsAsProject(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(16);
  const qsizetype at = head.indexOf("[Collage]");
  // "[Collage]" must begin within bytes 0 to 3 of the file, which leaves room for up to three
  // bytes before it, such as a UTF-8 byte order mark.
  return at >= 0 && at <= 3;
}

bool IsProject(const QFileInfo& file) {
  return file.suffix().compare(QLatin1String("tslo"), Qt::CaseInsensitive) == 0 ||
         BeginsAsProject(file.filePath());
}

QString Line(const char* key, const QString& path) {
  return MessageText(key).arg(QDir::toNativeSeparators(path));
}

}  // namespace

NamedFiles SortNamedFiles(const QStringList& paths) {
  NamedFiles named;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Picture names are excluded first, so a picture is never read as a project. isFile is tested
    // before IsProject, so a pipe or a device is never opened.
    if (!path.isEmpty() && info.isFile() && !IsPictureFile(info.fileName()) && IsProject(info)) {
      named.project = info.absoluteFilePath();
      break;
    }
  }
  const bool withProject = !named.project.isEmpty();
  const auto besideProject = [&](const QString& path) {
    named.notOpened << MessageText("MSG_NAMED_BESIDE_PROJECT")
                           .arg(QDir::toNativeSeparators(path),
                                QDir::toNativeSeparators(named.project));
  };
  // Lets only one path through as the project. The same project named a second time falls to
  // besideProject.
  bool projectTaken = false;
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    if (info.isDir()) {
      if (withProject) {
        besideProject(path);
        continue;
      }
      const QStringList pictures = PictureFilesIn(info.absoluteFilePath(), FolderOrder::ByName);
      if (pictures.isEmpty()) named.notOpened << Line("MSG_NAMED_NO_PICTURES", path);
      named.photos += pictures;
    } else if (!info.exists()) {
      named.notOpened << Line("MSG_NAMED_MISSING", path);
    } else if (IsPictureFile(info.fileName())) {
      if (withProject)
        besideProject(path);
      else
        named.photos << info.absoluteFilePath();
    } else if (!info.isFile() || !IsProject(info)) {
      // A pipe or a device is no project, and reading one could wait for ever.
      named.notOpened << Line("MSG_NAMED_UNKNOWN", path);
    } else if (!projectTaken && info.absoluteFilePath() == named.project) {
      projectTaken = true;
    } else {
      besideProject(path);
    }
  }
  return named;
}

QString NotOpenedText(const NamedFiles& named) {
  if (named.notOpened.isEmpty()) return {};
  // Example: 15 refusals show the first 12, then one MSG_NAMED_MORE line saying 3.
  constexpr qsizetype kShown = 12;
  QStringList lines = named.notOpened.mid(0, kShown);
  if (named.notOpened.size() > kShown)
    lines << MessageText("MSG_NAMED_MORE").arg(named.notOpened.size() - kShown);
  return MessageText("MSG_NAMED_NOT_OPENED") + QLatin1String("\n\n") + lines.join(u'\n');
}

}  // namespace tessello
