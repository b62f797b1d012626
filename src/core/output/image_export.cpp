/*
 * Turns a collage document into one opaque flat picture and runs the shared save-dialog flow of
 * exports. AskAndExport chooses the name, adds a suffix and confirms replacement, then hands the
 * path to a writer callback, which SaveImage fills with the flat image writer.
 */
#include "core/output/image_export.h"

#include <QFileInfo>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"
#include "core/output/print_layout.h"

namespace tessello {

namespace {

Bitmap32 Opaque(Bitmap32 picture) {
  picture.SetAlpha(255);
  picture.drawMode = DrawMode::Opaque;
  return picture;
}

}  // namespace

Bitmap32 CollagePicture(const CollageDocument& doc) {
  return Opaque(FlattenLayers(doc.canvas, doc.layers));
}

Bitmap32 TakeCollagePicture(CollageDocument& doc) {
  // The canvas is moved into the flattening and then reset to an empty bitmap, so the document is
  // left in a known empty state.
  Bitmap32 picture = Opaque(FlattenLayers(std::move(doc.canvas), doc.layers));
  doc.canvas = Bitmap32();
  return picture;
}

SaveOptions CollagePictureOptions(int dpi) {
  SaveOptions options;
  options.jpegQuality = kExportJpegQuality;
  options.keepAlpha = false;
  options.dpi = dpi;
  return options;
}

Status SaveCollagePicture(const Bitmap32& picture, const QString& path, int dpi) {
  return SavePicture(picture, path, CollagePictureOptions(dpi));
}

Status SaveCollageImage(const CollageDocument& doc, const QString& path) {
  return SaveCollagePicture(CollagePicture(doc), path, PrintDpi(doc.settings));
}

Result<QString> AskAndExport(CollageDocument& doc, FileDialogs& dialogs, const QString& filter,
                             const QString& defaultSuffix,
                             const std::function<Status(const QString&)>& write) {
  const auto chosen = dialogs.SaveFile(QString(), filter, doc.ProjectName);
  // A cancelled dialog returns an empty path and no error, just as a declined replacement does.
  if (!chosen || chosen->isEmpty()) return QString();
  QString path = *chosen;
  // Only a name without any extension gets the default: "poster" becomes "poster.pdf", while
  // "poster.png" is kept as typed.
  if (!defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + defaultSuffix;
  // Without a UI host nothing is asked, and the path goes straight to the writer.
  if (doc.ui()) {
    const Result<bool> replace = ConfirmReplace(*doc.ui(), path);
    if (!replace.ok()) return replace.status();
    if (!*replace) return QString();
  }
  if (Status saved = write(path); !saved.ok()) return saved;
  return path;
}

Result<QString> SaveImage(CollageDocument& doc, FileDialogs& dialogs) {
  doc.SetSelection(nullptr);
  return AskAndExport(doc, dialogs, Messages().SaveImageFilter(), QString(),
                      [&doc](const QString& path) { return SaveCollageImage(doc, path); });
}

}  // namespace tessello
