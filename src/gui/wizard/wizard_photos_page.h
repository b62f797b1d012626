#pragma once
// The wizard's photos page: the list of photos the collage will be made of, filled from the
// photo picker ("Добавить папку", the Insert key) or the photo open dialog ("Добавить фото", a
// double click on the list), thinned by "Удалить фото" (the Delete key) and "Очистить список".

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tessello {

class FileDialogs;
class ThumbItemModel;
class ThumbnailView;
class UiHost;

class WizardPhotosPage : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    UiHost* ui = nullptr;
    FileDialogs* dialogs = nullptr;
    // The photo picker: the photos chosen there, or nothing when it was cancelled.
    std::function<std::optional<QStringList>()> pickPhotos;
    QString photoFilter;  // the open dialog's filter
  };
  WizardPhotosPage(Services services, QWidget* parent = nullptr);

  ThumbItemModel* ImageList() const { return model_; }
  ThumbnailView* View() const { return view_; }
  QLabel* Hint() const { return hint_; }

  void onAddFolderClicked();
  void onAddPhotoClicked();
  void onDeletePhotoClicked();
  void onClearListClicked();
  // Adds photos after those in the list.
  void AddPhotos(const QStringList& paths);
  // The hint shows only on an empty list; CountChanged tells the wizard how many photos there
  // are, which decides whether it may finish.
  void UpdateButtons();

 signals:
  void CountChanged(int count);

 private:
  Services services_;
  ThumbItemModel* model_ = nullptr;
  ThumbnailView* view_ = nullptr;
  QLabel* hint_ = nullptr;
};

}  // namespace tessello
