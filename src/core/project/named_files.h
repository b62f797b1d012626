#pragma once
// The files the editor is asked to open: named when it starts (a file manager's "Open with", the
// command line) or dropped on its start page. They are one project to open, or photos to start a
// collage with; whatever is not opened is said, file by file.

#include <QString>
#include <QStringList>

namespace tessello {

struct NamedFiles {
  // The project to open; empty when none was named. It alone opens when there is one.
  QString project;
  // Photos for a new collage, by full path: files in the order named, a folder's pictures by name
  // (its subfolders not entered).
  QStringList photos;
  // "file: why it is not opened", in the program's language, in the order named.
  QStringList notOpened;
};

// Sorts the paths: a folder gives its pictures, a file named as a picture format is a photo, and
// one named ".tslo" or beginning as a project does (its "[Collage]" line) is a project. A path
// that is missing, a folder without pictures, a file that is neither, every project after the
// first and, beside a project, every photo are not opened.
NamedFiles SortNamedFiles(const QStringList& paths);

// The message telling what was not opened: its first lines and how many more; empty when
// everything opened.
QString NotOpenedText(const NamedFiles& named);

}  // namespace tessello
