#include "core/output/image_export.h"

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"

namespace tessello {

namespace {

Bitmap32 Opaque(Bitmap32 picture) {
  Color32* p = picture.Bits();
  const size_t n = size_t(picture.Width()) * size_t(picture.Height());
  for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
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

QString SaveCollagePicture(const Bitmap32& picture, const QString& path) {
  SaveOptions options;
  options.jpegQuality = 95;
  options.keepAlpha = false;
  return SavePicture(picture, path, options);
}

QString SaveCollageImage(const CollageDocument& doc, const QString& path) {
  return SaveCollagePicture(CollagePicture(doc), path);
}

QString SaveImageItemClick(CollageDocument& doc, FileDialogs& dialogs) {
  doc.SetSelection(nullptr);
  const auto chosen = dialogs.SaveFile(QString(), Messages().SaveImageFilter(), doc.ProjectName);
  if (!chosen || chosen->isEmpty()) return {};
  const QString error = SaveCollageImage(doc, *chosen);
  if (!error.isEmpty()) {
    doc.ui()->ShowMessageBox(MessageText("MSG_NOT_SAVE_IMAGE") + QStringLiteral("\r\n") + error,
                             mb::Ok | mb::IconError);
    return {};
  }
  return *chosen;
}

}  // namespace tessello
