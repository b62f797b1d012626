#include "core/project/templates.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_format.h"
#include "core/imageio/picture_writer.h"
#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"
#include "core/support/app_folders.h"

namespace tessello {

QString TemplateKindFolder(int type) {
  switch (type) {
    case 6:
      return QStringLiteral("Haos");
    case 4:
    case 5:
      return QStringLiteral("Regular");
    case 1:
    case 2:
    case 3:
      return QStringLiteral("3d");
    default:
      return QStringLiteral("Simple");
  }
}

QString TemplateKindFolderOfChoice(int kind) {
  switch (kind) {
    case 1:
      return QStringLiteral("Haos");
    case 2:
      return QStringLiteral("Regular");
    case 3:
      return QStringLiteral("3d");
    default:
      return QStringLiteral("Simple");
  }
}

int NextTemplateNumber(const QString& folder) {
  const QDir dir(folder);
  int n = 0;
  while (QFileInfo::exists(dir.filePath(QString::number(n) + QStringLiteral(".blank")))) ++n;
  return n;
}

QString TemplateSettingsFileFor(const QString& previewPath) {
  return previewPath.left(std::max<qsizetype>(0, previewPath.size() - 4)) +
         QStringLiteral(".blank");
}

namespace {

// Numbered templates in number order, then any other names by name.
QStringList PicturesInNumberOrder(const QString& folder) {
  QStringList files = PictureFilesIn(folder, FolderOrder::ByName);
  std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qlonglong na = QFileInfo(a).completeBaseName().toLongLong(&okA);
    const qlonglong nb = QFileInfo(b).completeBaseName().toLongLong(&okB);
    if (okA != okB) return okA;
    if (okA && na != nb) return na < nb;
    return false;
  });
  return files;
}

}  // namespace

QStringList ListTemplatePreviews(int kind, const QString& programFolder,
                                 const QString& userDataFolder) {
  const QString sub = QStringLiteral("Collages/") + TemplateKindFolderOfChoice(kind);
  QStringList out = PicturesInNumberOrder(QDir(programFolder).filePath(sub));
  if (!userDataFolder.isEmpty()) out += PicturesInNumberOrder(QDir(userDataFolder).filePath(sub));
  return out;
}

void LoadCollageSettings(const QString& fileName, TCollageset& s, const QString& programFolder) {
  if (!QFileInfo(fileName).isFile()) return;
  IniFile ini;
  if (!ini.Load(fileName)) return;
  ReadCollageSettings(ini, s, programFolder, SettingsSource::Template);
}

Bitmap32 RenderTemplatePreview(const Bitmap32& canvas, const LayerStack& layers) {
  Bitmap32 preview;
  if (canvas.Empty()) return preview;
  const Bitmap32 flat = FlattenLayers(canvas, layers);
  // Area averaging, so a large canvas shrinks without sparkle.
  preview =
      Bitmap32::FromImage(flat.ToImage().scaled(kTemplatePreviewWidth, kTemplatePreviewHeight,
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return preview;
}

QString SaveTemplateInFolder(const CollageDocument& doc, const QString& folder, QString* error) {
  const int n = NextTemplateNumber(folder);
  const QString base = QDir(folder).filePath(QString::number(n));
  const QString settingsFile = base + QStringLiteral(".blank");
  if (!SaveTemplateFile(settingsFile, doc.settings, ProgramFolder(), error)) return {};
  // Without its preview the template still works; the wizard just does not offer it.
  SaveMaskBitmap(RenderTemplatePreview(doc.canvas, doc.layers), base + QStringLiteral(".bmp"));
  return settingsFile;
}

QString SaveCollageAsTemplate(CollageDocument& doc) {
  if (doc.canvas.Width() <= 0) return {};
  UiHost* ui = doc.ui();
  QString error;
  const QString folder = EnsureUserDataFolder(
      QStringLiteral("Collages/") + TemplateKindFolder(doc.settings.INDEX), &error);
  if (folder.isEmpty()) {
    ui->ShowMessageBox(MessageText("MSG_NO_MKDIR_TEMP") + QStringLiteral("\r\n") + error,
                       mb::Ok | mb::IconWarning);
    return {};
  }
  const QString settingsFile = SaveTemplateInFolder(doc, folder, &error);
  if (settingsFile.isEmpty()) return {};
  ui->ShowMessageBox(MessageText("MSG_TEMPLATE_SAVE"), mb::Ok | mb::IconInformation);
  return settingsFile;
}

}  // namespace tessello
