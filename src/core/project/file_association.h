#pragma once
// Makes project files (".tslo") open with the editor, the desktop's way: a desktop entry naming
// the program, a shared-mime-info package that knows the type by its extension and by the
// "[Collage]" line a project starts with, and the two icons in the hicolor theme, all below a
// data root (the user's ~/.local/share, and the installation's own share/ when the program is
// installed system-wide and may write there).

#include <QString>

#include "core/support/status.h"

namespace tessello {

inline constexpr const char* kProjectMimeType = "application/x-tessello-project";

struct AssociationInfo {
  QString programPath;    // the executable the desktop starts
  QString programFolder;  // with a trailing "/": where the icons "tessello.svg" and "doc.svg" lie
  QString appName;        // CAPTION_MAIN
  QString typeText;       // the composed CAPTION_TSLO ("Файл проекта ТЕССЕЛЛО")
};

// The running program's association: its path and program folder, and the texts of the message
// table read with the language file of the run.
AssociationInfo ProgramAssociation();

// The texts of the desktop entry and of the MIME package.
QString DesktopEntryText(const AssociationInfo& info);
QString MimePackageText(const AssociationInfo& info);

// Where each file of the association lies below a data root.
inline constexpr const char* kDesktopEntryFile = "applications/tessello.desktop";
inline constexpr const char* kMimePackageFile = "mime/packages/tessello.xml";
inline constexpr const char* kAppIconFile = "icons/hicolor/scalable/apps/tessello.svg";
inline constexpr const char* kDocIconFile =
    "icons/hicolor/scalable/mimetypes/application-x-tessello-project.svg";

// Writes the desktop entry, the MIME package and the two icons (copied from the program folder;
// a missing icon is skipped) below dataRoot, each only when its content differs from what is
// there, so repeated starts leave the files alone. When runTools is set, the desktop, MIME and
// (when the root already has one) icon caches are refreshed for what changed, by their tools
// when installed. Fails, naming the file and the reason, when a file cannot be written;
// *changed tells whether anything was written.
Status WriteFileAssociation(const QString& dataRoot, const AssociationInfo& info, bool runTools,
                            bool* changed = nullptr);

// The association at start: under the user's data root first, then under the installation's
// data root when the program runs from a system-wide installation and may write there. A
// failure under one root does not stop the other; the first failure is returned. Shows nothing.
Status RegisterFileAssociation(const AssociationInfo& info);

}  // namespace tessello
