// Writes an installation's desktop files (the desktop entry, the MIME package, the scalable icons
// and the AppStream description) in every language the shipped content holds, with the very code
// a program run from a build uses for its own association.
// Usage: tessello_desktop_files PROGRAM_PATH DATA_ROOT SHIPPED_CONTENT_FOLDER METAINFO_TEMPLATE
//                               [--refresh]
//   PROGRAM_PATH            where the installed program will be (the desktop entry starts it)
//   DATA_ROOT               the share/ folder to write into (with DESTDIR when staging)
//   SHIPPED_CONTENT_FOLDER  the folder holding the language files, tessello.svg and doc.svg
//   METAINFO_TEMPLATE       the AppStream description with its translated lines left out
//   --refresh               also refresh the desktop, MIME and icon caches there
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/project/file_association.h"
#include "core/support/atomic_file.h"

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "tessello_desktop_files: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 5 || args.size() > 6 || (args.size() == 6 && args[5] != "--refresh")) {
    std::fputs(
        "usage: tessello_desktop_files PROGRAM_PATH DATA_ROOT SHIPPED_CONTENT_FOLDER "
        "METAINFO_TEMPLATE [--refresh]\n",
        stderr);
    return 2;
  }
  const tessello::AssociationInfo info =
      tessello::ShippedAssociation(args[1], QDir(args[3]).absolutePath() + u'/');
  if (info.texts.genericName.isEmpty() || info.texts.comment.isEmpty())
    return Fail(QStringLiteral("%1 has no English launcher texts").arg(args[3]));
  const tessello::Status written = tessello::WriteFileAssociation(args[2], info, args.size() == 6);
  if (!written.ok()) return Fail(written.text());

  QFile templateFile(args[4]);
  if (!templateFile.open(QIODevice::ReadOnly) || templateFile.size() > 1024 * 1024)
    return Fail(QStringLiteral("%1: cannot read the AppStream template").arg(args[4]));
  const QString metainfo = tessello::MetainfoText(info, QString::fromUtf8(templateFile.readAll()));
  const QString target =
      QDir(args[2]).filePath("metainfo/" + QFileInfo(args[4]).completeBaseName());
  if (!QDir().mkpath(QFileInfo(target).absolutePath()))
    return Fail(
        QStringLiteral("%1: cannot create the folder").arg(QFileInfo(target).absolutePath()));
  if (const tessello::Status saved = tessello::WriteFileAtomically(target, metainfo.toUtf8());
      !saved.ok())
    return Fail(saved.text());
  return 0;
}
