#pragma once
// The collage part of a project file (".tslo") and of a template (".blank"): the section
// "Collage" with the collage type, the settings section named by the type in decimal with every
// stored field of CollageSettings in a fixed order, and, in projects, the photo list. The layer
// sections are written and read by the layers file code on the same IniFile.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "core/ini/ini_file.h"
#include "core/settings/collage_settings.h"
#include "core/settings/settings_schema.h"

namespace tessello {

inline constexpr const char* kCollageSection = "Collage";
inline constexpr const char* kProjectExtension = ".tslo";

// The settings section of a collage type ("7" for the index grid).
QString SettingsSectionName(int type);

// The settings keys every project stores, in the order written (a style's own keys follow them).
const QStringList& CollageSettingsKeys();

// Writes "type" to "Collage", then every settings key in order to the settings section.
// maskname is stored by the mask rule: a bare file name for masks in the program's "Masks/"
// folder, the full path otherwise.
void WriteCollageSettings(IniFile& ini, const CollageSettings& s, const QString& programFolder);

// A project gives the whole record; a template leaves the canvas size alone, and a template
// without a type is an ellipse where a project without one is type 0.
enum class SettingsSource { Project, Template };
inline constexpr int kTemplateTypeDefault = collage_type::Ellipse;

// Reads "type" and every settings key, each with its default, into s (the fields a file does
// not store keep their values). A number outside its field's range is clamped into it, and one
// that cannot be read takes the default; each such key adds a line to *warnings. maskname becomes
// the shipped mask's full path when the program's "Masks/" folder holds a file of the stored name.
void ReadCollageSettings(const IniFile& ini, CollageSettings& s, const QString& programFolder,
                         SettingsSource source = SettingsSource::Project,
                         QStringList* warnings = nullptr);

// Photos marked large, by path, with the area they take relative to an ordinary photo (2 or 4).
using LargePhotos = std::map<QString, int>;

// Writes "imagecount" and "im0".."imN-1" to the settings section of the type, then the marks of
// the listed photos that are marked large: "large0".."largeK-1", each the area, "|" and the path
// (keys a reader that knows no marks passes over).
void WritePhotoList(IniFile& ini, int type, const QStringList& photos,
                    const LargePhotos& large = {});

// The marks of the photos listed; a mark of a photo not listed, of another area than 2 or 4, or
// not in that form, is left out.
LargePhotos ReadLargePhotos(const IniFile& ini, int type, const QStringList& photos);

// Reads the photo entries 0 .. imagecount-1 in order; entries whose file does not exist are
// skipped. A path written with backslashes (a project from Windows) is also tried with slashes.
using FileExists = std::function<bool(const QString&)>;
QStringList ReadPhotoList(const IniFile& ini, int type, const FileExists& exists = {});

// The name a chosen project file gets: ".tslo" appended unless it already ends in exactly
// ".tslo" (letter case counts).
QString WithProjectExtension(const QString& chosen);

// The project's display name: the file name without folder and without its last five characters;
// the default name when that file name has five characters or fewer.
QString ProjectNameOf(const QString& fileName, const QString& defaultName);

// Builds a whole project in memory (settings, photo list, then the layer sections by
// writeLayers, which may be empty) and replaces the file atomically: on failure the previous
// file is intact.
Status SaveProjectFile(const QString& path, const CollageSettings& s, const QStringList& photos,
                       const QString& programFolder,
                       const std::function<void(IniFile&)>& writeLayers,
                       const LargePhotos& large = {});

// A template: the settings without photo list and layers, written atomically.
Status SaveTemplateFile(const QString& path, const CollageSettings& s,
                        const QString& programFolder);

// What a project or template file gives: its settings (over a copy of current) and its photo
// list, or why the file cannot be read.
struct LoadedCollage {
  CollageSettings settings;
  QStringList photos;
  LargePhotos largePhotos;
  IniFile file;          // for the layer sections
  QStringList warnings;  // the keys whose values were changed on reading
};
Result<LoadedCollage> LoadCollageFile(const QString& path, const CollageSettings& current,
                                      const QString& programFolder, const FileExists& exists = {});

}  // namespace tessello
