#pragma once
// The side panel's "Фото" page: the photo list with its thumbnails, and the buttons that build
// the collage and add, delete and clear photos.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace tessello {

class CollageDocument;
class FileDialogs;
class PhotoListModel;
class PhotoListView;
class UiHost;

class PhotoPage : public QWidget {
  Q_OBJECT
 public:
  // pickPhotos shows the photo picker: the photos chosen there, or nothing after Cancel.
  PhotoPage(CollageDocument& doc, UiHost& ui, FileDialogs& dialogs,
            std::function<std::optional<QStringList>()> pickPhotos, QWidget* parent = nullptr);

  PhotoListModel* Model() const { return model_; }
  PhotoListView* View() const { return view_; }

  // Adds the photos chosen in the photo picker at the front of the list, in the picker's order.
  void AddPhotosAtFront();
  // Adds chosen files at the end of the list, in the order chosen.
  void AddPhotosAtEnd();
  void DeleteSelectedPhotos();
  // Empties the list after a question.
  void ClearPhotos();
  // Marks the selected photo larger in a mosaic: ordinary, twice, four times the area, round.
  void ToggleLargePhoto();

 signals:
  void buildRequested();
  // The photo the user moved to in the list (its full path).
  void photoHighlighted(const QString& path);

 private:
  // The list changed: the project is modified and the window shows it.
  void PhotosEdited(bool modified);

  CollageDocument& doc_;
  UiHost& ui_;
  FileDialogs& dialogs_;
  std::function<std::optional<QStringList>()> pickPhotos_;
  PhotoListModel* model_;
  PhotoListView* view_;
};

}  // namespace tessello
