#include "core/output/image_export.h"

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"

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
  Bitmap32 picture = Opaque(FlattenLayers(std::move(doc.canvas), doc.layers));
  doc.canvas = Bitmap32();
  return picture;
}

Status SaveCollagePicture(const Bitmap32& picture, const QString& path) {
  SaveOptions options;
  options.jpegQuality = 95;
  options.keepAlpha = false;
  return SavePicture(picture, path, options);
}

Status SaveCollageImage(const CollageDocument& doc, const QString& path) {
  return SaveCollagePicture(CollagePicture(doc), path);
}

QString SaveImageItemClick(CollageDocument& doc, FileDialogs& dialogs) {
  doc.SetSelection(nullptr);
  const auto chosen = dialogs.SaveFile(QString(), Messages().SaveImageFilter(), doc.ProjectName);
  if (!chosen || chosen->isEmpty()) return {};
  const Status saved = SaveCollageImage(doc, *chosen);
  if (!saved.ok()) {
    doc.ui()->ShowMessageBox(
        MessageText("MSG_NOT_SAVE_IMAGE") + QStringLiteral("\r\n") + saved.text(),
        mb::Ok | mb::IconError);
    return {};
  }
  return *chosen;
}

}  // namespace tessello
