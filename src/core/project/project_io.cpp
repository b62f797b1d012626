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
#include "core/support/app_folders.h"

namespace tessello {

namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

bool SaveCollageProject(CollageDocument& doc, const QString& path, const QString& programFolder,
                        QString* error) {
  QString why;
  const bool saved = SaveProjectFile(
      path, doc.settings, doc.photos, programFolder, [&doc](IniFile& ini) { SaveLayers(doc, ini); },
      &why);
  if (!saved) {
    SetError(error, why.isEmpty() ? QStringLiteral("cannot write %1").arg(path) : why);
    return false;
  }
  doc.CurrentProjectFile = path;
  doc.ProjectName = ProjectNameOf(path, MessageText("CAPTION_DEFAULT_TSLO"));
  doc.Modified = false;
  return true;
}

bool LoadCollageProject(CollageDocument& doc, const QString& path, const QString& programFolder,
                        QString* error, Status* rebuilt) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    SetError(error, QStringLiteral("no such project file: %1").arg(path));
    return false;
  }
  // The whole text is read before the document is touched, so an unreadable file changes nothing.
  LoadedCollage loaded;
  QString why;
  if (!LoadCollageFile(path, doc.settings, programFolder, &loaded, &why)) {
    SetError(error, why.isEmpty() ? QStringLiteral("cannot read %1").arg(path) : why);
    return false;
  }
  if (!loaded.warnings.isEmpty())
    doc.ui()->ShowMessageBox(path + QStringLiteral(":\n") + loaded.warnings.join(u'\n'),
                             mb::Ok | mb::IconInformation);
  doc.Loading = true;
  doc.ClearLayers(true);
  doc.settings = loaded.settings;
  doc.photos = loaded.photos;
  DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
  LoadLayers(doc, loaded.file);
  // Wave and room layers are read hidden and replaced by a fresh build; text layers stay.
  if (doc.settings.INDEX == 2 || doc.settings.INDEX == 3) {
    Status built = doc.DoCollage(false);  // a failure has been shown
    if (rebuilt) *rebuilt = std::move(built);
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (doc.layers.At(i)->Kind() == LayerKind::Text) doc.layers.At(i)->visible = true;
  }
  if (IsInFolder(path, programFolder)) {
    // A shipped template or sample is a starting point: saving must ask for a place of the
    // user's own instead of rewriting the shipped file.
    doc.CurrentProjectFile.clear();
    doc.ProjectName = MessageText("CAPTION_DEFAULT_TSLO");
  } else {
    doc.CurrentProjectFile = path;
    doc.ProjectName = ProjectNameOf(path, MessageText("CAPTION_DEFAULT_TSLO"));
  }
  doc.Modified = false;
  doc.Loading = false;
  return true;
}

void BeginNewProject(CollageDocument& doc, const TCollageset& settings, const QStringList& photos) {
  doc.SetSelection(nullptr);
  doc.ClearLayers(true);
  doc.settings = settings;
  doc.photos = photos;
  doc.ProjectName = MessageText("CAPTION_DEFAULT_TSLO");
  doc.CurrentProjectFile.clear();
  DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
}

}  // namespace tessello
