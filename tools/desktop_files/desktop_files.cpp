// Writes an installation's desktop files (the desktop entry, the MIME package and the scalable
// icons) with the very code the program uses for its own association at start, so a program
// installed system-wide finds them as it would write them and leaves them alone.
// Usage: tessello_desktop_files PROGRAM_PATH DATA_ROOT SHIPPED_CONTENT_FOLDER [--refresh]
//   PROGRAM_PATH            where the installed program will be (the desktop entry starts it)
//   DATA_ROOT               the share/ folder to write into (with DESTDIR when staging)
//   SHIPPED_CONTENT_FOLDER  the folder holding tessello.svg and doc.svg
//   --refresh               also refresh the desktop, MIME and icon caches there
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "core/locale/messages.h"
#include "core/project/file_association.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4 || args.size() > 5 || (args.size() == 5 && args[4] != "--refresh")) {
    std::fputs(
        "usage: tessello_desktop_files PROGRAM_PATH DATA_ROOT SHIPPED_CONTENT_FOLDER "
        "[--refresh]\n",
        stderr);
    return 2;
  }
  // The built-in texts: what the program writes when no language file changes them.
  tessello::MessageTable texts;
  texts.Load(nullptr);
  tessello::AssociationInfo info;
  info.programPath = args[1];
  info.programFolder = QDir(args[3]).absolutePath() + u'/';
  info.appName = texts.Text(QStringLiteral("CAPTION_MAIN"));
  info.typeText = texts.Text(QStringLiteral("CAPTION_TSLO"));
  const tessello::Status written = tessello::WriteFileAssociation(args[2], info, args.size() == 5);
  if (!written.ok()) {
    std::fprintf(stderr, "tessello_desktop_files: %s\n", qPrintable(written.text()));
    return 1;
  }
  return 0;
}
