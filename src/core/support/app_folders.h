#pragma once
// The program's folders. Shipped content (masks, templates, textures, page presets, language
// files) lies in the program folder; the user's own masks and templates go below the user data
// folder, created level by level when something is first written there. Paths use "/" and
// every folder path ends with one.

#include <QString>

#include "core/support/status.h"

namespace tessello {

// Shell special-folder identifiers the program asks for.
constexpr int kCsidlPersonal = 5;     // the user's documents
constexpr int kCsidlMyPictures = 39;  // the user's pictures
constexpr int kCsidlAppData = 26;     // the user's application data

// The program folder, with a trailing "/": where the shipped content lies. A build lays it beside
// the executable; an installation keeps it in share/tessello beside bin/, and then that folder is
// the program folder.
QString ProgramFolder();

// The program folder of an executable in executableFolder: its installation's share/tessello when
// that exists, else executableFolder itself. Empty for an empty folder.
QString ShippedContentFolder(const QString& executableFolder);

// The data root ("share/", with a trailing "/") of the installation the program runs from; empty
// when it runs from a build folder.
QString InstallationDataRoot();

// True when path (a file or folder, existing or not) is folder or lies below it, symbolic links
// resolved. False for an empty or missing folder.
bool IsInFolder(const QString& path, const QString& folder);
// The same for the program folder. The shipped content there is never written to: a template
// opened from it becomes an untitled project, and the atomic writer refuses such paths.
bool IsInProgramFolder(const QString& path);

// The folder of a special-folder identifier with a trailing "/", created when it does not exist
// yet; empty for an identifier we do not know or when the system reports no such folder.
// Application data is the generic data location (~/.local/share, honouring XDG_DATA_HOME).
QString GetSpecialFolder(int csidl);

// Application data + "Varnholt Labs/Tessello/" (not created here); empty when the application
// data folder is unknown.
QString UserDataFolder();

// The user data folder + sub (for example "Masks" or "Collages/3d"), with a trailing "/". Each
// level ("Varnholt Labs/", "Tessello/", then every part of sub) is created when it does not
// exist. Fails, naming the folder, when a level cannot be created.
Result<QString> EnsureUserDataFolder(const QString& sub);

// Creates base + each "/"-separated part of sub in turn (base must exist); returns the full
// path with a trailing "/".
Result<QString> CreateFolderLevels(const QString& base, const QString& sub);

}  // namespace tessello
