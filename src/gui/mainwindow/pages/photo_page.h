#pragma once
// The side panel's "Фото" page: the photo list with its thumbnails, and the buttons that build
// the collage and add, delete and clear photos.

#include <QWidget>

namespace tessello {

class DocumentSignals;
class FileDialogs;
class PhotoListModel;
class PhotoListView;
class UiHost;

class PhotoPage : public QWidget {
  Q_OBJECT
 public:
  PhotoPage(DocumentSignals& doc, UiHost& ui, FileDialogs& dialogs, QWidget* parent = nullptr);

  PhotoListModel* Model() const { return model_; }
  PhotoListView* View() const { return view_; }

  // Adds the pictures of a chosen folder at the front of the list, in name order.
  void Add1PhotoButtonClick();
  // Adds chosen files at the end of the list, in the order chosen.
  void Add2PhotoButtonClick();
  void DeletePhotoButtonClick();
  // Empties the list after a question.
  void ClearPhotoButtonClick();

 signals:
  void buildRequested();
  // The photo the user moved to in the list (its full path).
  void photoHighlighted(const QString& path);

 private:
  // The list changed: the project is modified and the window shows it.
  void PhotosEdited(bool modified);

  DocumentSignals& doc_;
  UiHost& ui_;
  FileDialogs& dialogs_;
  PhotoListModel* model_;
  PhotoListView* view_;
};

}  // namespace tessello
