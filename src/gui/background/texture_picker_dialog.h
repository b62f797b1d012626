#pragma once
// The texture picker: thumbnails of the shipped textures and the tile size list. The background
// page and the text panel share one instance; the chosen thumbnail and size stay between
// openings, and opening a project moves them to the project's texture.

#include <QDialog>
#include <QString>

#include "gui/controls/thumbnail_list.h"

class QComboBox;
class QLabel;

namespace tessello {

class TexturePickerDialog : public QDialog {
  Q_OBJECT
 public:
  // Fills the thumbnail list once from the picture files of textureFolder, in name order.
  TexturePickerDialog(const QString& textureFolder, QWidget* owner);

  ThumbnailList* ImageEnMView1() const { return list_; }
  QComboBox* ScalingBox() const { return scaling_; }

  // The text panel has no use for a tile size.
  void SetSizeListVisible(bool visible);

  // Full path of the selected thumbnail's file, or empty with nothing selected.
  QString SelectedFile() const;
  int SizeIndex() const;
  // Selects the thumbnail of exactly this path, or none when no thumbnail has it.
  void SelectFile(const QString& path);
  // An index outside the list leaves the list as it is.
  void SetSizeIndex(int index);

 private:
  ThumbnailList* list_ = nullptr;
  QLabel* scalingLabel_ = nullptr;
  QComboBox* scaling_ = nullptr;
};

}  // namespace tessello
