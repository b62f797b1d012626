#pragma once
// Makes project files (".tslo") open with the editor: a desktop entry and a shared-mime-info
// package under a data root (the user's ~/.local/share, and a system-wide one, which fails
// silently without the rights).

#include <QString>

namespace tessello {

inline constexpr const char* kProjectMimeType = "application/x-tessello-project";

struct AssociationInfo {
  QString programPath;    // the executable
  QString programFolder;  // with a trailing "/", where "doc.ico" lies
  QString appName;        // CAPTION_MAIN
  QString typeText;       // the composed CAPTION_TSLO
};

// The texts of the two files.
QString DesktopEntryText(const AssociationInfo& info);
QString MimePackageText(const AssociationInfo& info);

// Writes applications/tessello.desktop and mime/packages/tessello.xml below dataRoot (each only
// when its content changed) and, when runTools is set and something changed, refreshes the
// desktop and mime databases there. False with *error when a file cannot be written.
bool WriteFileAssociation(const QString& dataRoot, const AssociationInfo& info, bool runTools,
                          QString* error = nullptr);

// The user's data root first, then the system-wide "/usr/local/share"; a failure under one root
// does not stop the other. False when any write failed.
bool RegisterFileAssociation(const AssociationInfo& info);

}  // namespace tessello
