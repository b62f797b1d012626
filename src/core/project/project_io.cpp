#include "core/project/project_io.h"

#include <QFileInfo>

#include "core/background/draw_fon.h"
#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/ini/ini_file.h"
#include "core/layers/layer.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"
#include "core/project/layers_file.h"
#include "core/project/project_check.h"
#include "core/support/app_folders.h"

namespace tessello {

namespace {

// Another project took the document's place: everything that shows it shows it again.
void AnnounceProject(CollageDocument& doc) {
  DocumentNotifier& n = doc.Notifier();
  emit n.projectOpened();
  emit n.photosReplaced();
  emit n.nameChanged();
  emit n.canvasChanged();
  emit n.documentChanged();
  emit n.collageTypeChanged();
}

}  // namespace

ProjectSave SaveCollageProject(CollageDocument& doc, const QString& path,
                               const QString& programFolder) {
  emit doc.Notifier().aboutToSave();
  ProjectSave save;
  save.file = SaveProjectFile(
      path, doc.settings, doc.photos, programFolder,
      [&](IniFile& ini) { save.layers = SaveLayers(doc, ini); }, doc.largePhotos);
  if (!save.file.ok()) return save;
  doc.CurrentProjectFile = path;
  doc.ProjectName = ProjectNameOf(path, MessageText("CAPTION_DEFAULT_TSLO"));
  doc.SetModified(false);
  emit doc.Notifier().nameChanged();
  emit doc.Notifier().saved();
  return save;
}

Result<OpenFailures> LoadCollageProject(CollageDocument& doc, const QString& path,
                                        const QString& programFolder, ProjectOpen mode) {
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return Fail(ErrorKind::NotFound, MessageText("ERR_NO_PROJECT_FILE").arg(path));
  // The whole text is read and checked before the document is touched, so an unreadable, foreign
  // or damaged file changes nothing.
  Result<LoadedCollage> read = LoadCollageFile(path, doc.settings, programFolder);
  // A photo or any other binary file offered as a project is told as what it is not.
  if (read.kind() == ErrorKind::UnknownFormat)
    return Fail(ErrorKind::UnknownFormat, MessageText("ERR_NOT_A_PROJECT_BINARY").arg(path));
  if (!read.ok()) return read.status();
  LoadedCollage& loaded = *read;
  if (Status is = CheckIsProject(loaded.file, path); !is.ok()) return is;
  const Status whole = CheckProjectComplete(loaded.file, path);
  if (!whole.ok() && mode == ProjectOpen::Whole) return whole;
  if (!loaded.warnings.isEmpty())
    doc.ui()->ShowMessageBox(path + QStringLiteral(":\n") + loaded.warnings.join(u'\n'),
                             mb::Ok | mb::IconInformation);
  doc.Loading = true;
  doc.ClearLayers(true);
  doc.settings = loaded.settings;
  doc.photos = loaded.photos;
  doc.largePhotos = loaded.largePhotos;
  DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
  OpenFailures failures = LoadLayers(doc, loaded.file, path);
  // Wave and room layers are read hidden and replaced by a fresh build; text layers stay.
  if (doc.settings.collageType == 2 || doc.settings.collageType == 3) {
    failures.rebuilt = doc.DoCollage(false);
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (doc.layers.At(i)->Kind() == LayerKind::Text) doc.layers.At(i)->visible = true;
  }
  if (!whole.ok()) {
    // What could be read of a damaged file is a new state of the project, not the file: it must
    // be saved, and saving asks where.
    doc.CurrentProjectFile.clear();
    doc.ProjectName = ProjectNameOf(path, MessageText("CAPTION_DEFAULT_TSLO"));
  } else if (IsInFolder(path, programFolder)) {
    // A shipped template or sample is a starting point: saving must ask for a place of the
    // user's own instead of rewriting the shipped file.
    doc.CurrentProjectFile.clear();
    doc.ProjectName = MessageText("CAPTION_DEFAULT_TSLO");
  } else {
    doc.CurrentProjectFile = path;
    doc.ProjectName = ProjectNameOf(path, MessageText("CAPTION_DEFAULT_TSLO"));
  }
  doc.SetModified(!whole.ok());
  doc.Loading = false;
  AnnounceProject(doc);
  return failures;
}

void BeginNewProject(CollageDocument& doc, const CollageSettings& settings,
                     const QStringList& photos) {
  doc.SetSelection(nullptr);
  doc.ClearLayers(true);
  doc.settings = settings;
  doc.photos = photos;
  doc.largePhotos.clear();
  doc.ProjectName = MessageText("CAPTION_DEFAULT_TSLO");
  doc.CurrentProjectFile.clear();
  DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
  AnnounceProject(doc);
}

}  // namespace tessello
