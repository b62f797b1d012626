#pragma once
// Makes project files (".tslo") open with the editor, and offers it for the pictures it reads, the
// desktop's way: a desktop entry naming the program, a shared-mime-info package that knows the type
// by its extension and by the
// "[Collage]" line a project starts with, and the two icons in the hicolor theme, all below a
// data root. An installation writes them into its own share/ folder once (tools/desktop_files);
// a program run from a build or a user's own prefix writes them into the user's ~/.local/share,
// and nothing else ever writes them.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/support/status.h"

namespace tessello {

inline constexpr const char* kProjectMimeType = "application/x-tessello-project";

// What the launcher and the file type say, in one language.
struct DesktopTexts {
  QString name;         // the main window's title
  QString genericName;  // "Photo Collage Editor"
  QString comment;      // the launcher's tooltip, and the AppStream summary
  QString keywords;     // semicolon-separated search words
  QString mimeComment;  // the file type's description
};

struct AssociationInfo {
  QString programPath;    // the executable the desktop starts
  QString programFolder;  // with a trailing "/": where the icons "tessello.svg" and "doc.svg" lie
  DesktopTexts texts;     // the untranslated texts (English)
  // By language code ("de", "ru"), in code order: a text left empty there is not written, so a
  // desktop in that language falls back to the untranslated one.
  std::vector<std::pair<QString, DesktopTexts>> translations;
};

// The association of the program at programPath whose shipped content lies in programFolder:
// English from its English.ini, a translation from every other language file there and from the
// built-in Russian texts. A language file added to the folder is taken in with no other change.
AssociationInfo ShippedAssociation(const QString& programPath, const QString& programFolder);

// The running program's association.
AssociationInfo ProgramAssociation();

// The texts of the desktop entry, of the MIME package and of the AppStream description (the
// template's "@NAMES@", "@SUMMARIES@" and "@KEYWORDS@" lines replaced by their elements in
// every language).
QString DesktopEntryText(const AssociationInfo& info);
QString MimePackageText(const AssociationInfo& info);
QString MetainfoText(const AssociationInfo& info, const QString& metainfoTemplate);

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

// Whether the program runs from an installation whose data folder the desktop reads for every
// user (/usr, /usr/local): the installation wrote the association there, so the program writes
// none of its own.
bool InstalledSystemWide();

// The association at start: under the user's data root, unless installedSystemWide. Never
// writes anywhere else. Shows nothing.
Status RegisterFileAssociation(const AssociationInfo& info, bool installedSystemWide);

// Removes the association's files below dataRoot (and the folders that held only them), then
// refreshes the desktop and MIME caches there, waiting for the tools. The paths removed; fails
// naming the first file that could not be removed.
Result<QStringList> RemoveFileAssociation(const QString& dataRoot);

// The user's data root (~/.local/share), or empty when there is none.
QString UserDataRoot();

}  // namespace tessello
