#include "core/project/templates.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/imageio/picture_format.h"
#include "core/imageio/picture_writer.h"
#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/project/collage_file.h"
#include "core/support/app_folders.h"

namespace tessello {

QString TemplateKindFolder(int type) {
  switch (type) {
    case collage_type::Mosaic:
      return QStringLiteral("Mosaic");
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
    case 4:
      return QStringLiteral("Mosaic");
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

// Settings files a save left without their preview when it was killed between the two: nothing
// offers them and their number stays taken. Only those older than a minute go, as a younger one
// may belong to a save still running in another window. (A preview without its settings file is
// a template of its own, which keeps the settings when chosen, so it stays.)
void RemoveStaleTemplateSettings(const QString& folder) {
  const QDir dir(folder);
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
  for (const QFileInfo& e : dir.entryInfoList({QStringLiteral("*.blank")}, QDir::Files)) {
    bool numbered = false;
    (void)e.completeBaseName().toLongLong(&numbered);
    if (!numbered || e.isSymLink() || e.lastModified().toUTC() >= before) continue;
    bool offered = false;
    for (const QFileInfo& other :
         dir.entryInfoList({e.completeBaseName() + QStringLiteral(".*")}, QDir::Files))
      offered = offered || (other.suffix() != e.suffix() && IsPictureFile(other.fileName()));
    if (!offered) QFile::remove(e.absoluteFilePath());
  }
}

}  // namespace

QStringList ListTemplatePreviews(int kind, const QString& programFolder,
                                 const QString& userDataFolder) {
  const QString sub = QStringLiteral("Collages/") + TemplateKindFolderOfChoice(kind);
  QStringList out = PicturesInNumberOrder(QDir(programFolder).filePath(sub));
  if (!userDataFolder.isEmpty()) out += PicturesInNumberOrder(QDir(userDataFolder).filePath(sub));
  return out;
}

QString FirstShippedTemplateOf(int style, const QString& programFolder) {
  const QString sub = QStringLiteral("Collages/") + TemplateKindFolder(style);
  for (const QString& preview : PicturesInNumberOrder(QDir(programFolder).filePath(sub))) {
    const QString file = TemplateSettingsFileFor(preview);
    IniFile ini;
    if (!QFileInfo(file).isFile() || !ini.Load(file).ok()) continue;
    CollageSettings s;
    ReadCollageSettings(ini, s, programFolder, SettingsSource::Template);
    if (collage_type::BuiltAs(s.collageType) == style) return file;
  }
  return {};
}

Status LoadCollageSettings(const QString& fileName, CollageSettings& s,
                           const QString& programFolder, QStringList* warnings) {
  if (!QFileInfo(fileName).isFile())
    return Fail(ErrorKind::NotFound, MessageText("ERR_FILE_NOT_FOUND").arg(fileName));
  IniFile ini;
  if (Status read = ini.Load(fileName); !read.ok()) return read;
  QStringList changed;
  ReadCollageSettings(ini, s, programFolder, SettingsSource::Template, &changed);
  if (warnings)
    for (const QString& w : changed) warnings->append(fileName + QStringLiteral(": ") + w);
  return {};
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

Result<QString> SaveTemplateInFolder(const CollageDocument& doc, const QString& folder) {
  RemoveStaleTemplateSettings(folder);
  const int n = NextTemplateNumber(folder);
  const QString base = QDir(folder).filePath(QString::number(n));
  const QString settingsFile = base + QStringLiteral(".blank");
  const QString previewFile = base + QStringLiteral(".bmp");
  // The wizard offers a template by its preview, so the preview is written last: a save killed
  // before it leaves settings that nothing offers (and the next save tidies), never a preview
  // that opens other settings. A preview already at this number (one whose settings file is
  // gone) is replaced, so it goes first, lest it be paired with these settings.
  if (QFile old(previewFile); old.exists() && !old.remove())
    return Fail(ErrorKind::IoError,
                MessageText("ERR_CANNOT_REPLACE").arg(previewFile, old.errorString()));
  // Drawn before anything is written, so the gap between the two files is only the preview's
  // write.
  const Bitmap32 picture = RenderTemplatePreview(doc.canvas, doc.layers);
  if (Status saved = SaveTemplateFile(settingsFile, doc.settings, ProgramFolder()); !saved.ok())
    return saved;
  const Status preview = SaveMaskBitmap(picture, previewFile);
  if (!preview.ok()) {
    QFile::remove(settingsFile);
    return preview;
  }
  return settingsFile;
}

Result<QString> UserTemplateFolder(int collageType) {
  return EnsureUserDataFolder(QStringLiteral("Collages/") + TemplateKindFolder(collageType));
}

}  // namespace tessello
