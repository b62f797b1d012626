#pragma once
// The photo picker: the folder tree on the left, the pictures of the chosen folder as thumbnails
// in the middle, the photos chosen so far on the right. Photos move across by the buttons
// between the lists, by double click and by drag and drop. The main window's "Добавить папку" and
// the wizard share the one picker; each empties the chosen list, shows it and takes the chosen
// photos after OK. Its size, window state and folder are remembered between runs.

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "gui/photos/thumb_item_model.h"

class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeView;

namespace tessello {

class SettingsStore;
class ThumbnailView;

class PhotoPickerDialog : public QDialog {
  Q_OBJECT
 public:
  // store keeps the remembered state (read now, written when the picker is destroyed).
  PhotoPickerDialog(SettingsStore* store, QWidget* parent = nullptr);
  ~PhotoPickerDialog() override;

  // For callers: empty the chosen list before showing, read it after OK.
  void ClearChosen();
  int ChosenCount() const { return chosen_->Count(); }
  QVector<ThumbItem> Chosen() const { return chosen_->Items(); }

  // Selects a folder in the tree (which fills the browser); false when it cannot be selected.
  bool SelectFolder(const QString& folder);
  QString CurrentFolder() const { return folder_; }

  ThumbnailView* ImageBrowser() const { return browserView_; }
  ThumbnailView* ImageList() const { return chosenView_; }
  ThumbItemModel* BrowserModel() const { return browser_; }
  ThumbItemModel* ChosenModel() const { return chosen_; }

  // The handlers, under the names the window's controls are bound by.
  void onFolderChanged();
  void AddToChosen(int iscr, int idst);
  void RemoveFromChosen(int index);
  void UpdateControls();
  void onAddClicked();
  void onBrowserDoubleClicked();
  void onAddAllClicked();
  void onDeleteClicked();
  void onClearClicked();
  // A drop of the browser's selection at pos of the chosen list's visible area.
  void onChosenListDropped(QPoint pos);
  void onBrowserDropped();
  void savetoreg();
  void loadfromreg();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* CreateTreePane();
  QWidget* CreateBrowserPane();
  QWidget* CreateChosenPane();
  void FillPlaces();
  void FillBrowser(const QString& folder);
  // The browser's item the single-item commands act on: the current one when it is selected.
  int BrowserSelected() const;

  SettingsStore* store_;
  QString folder_;
  QFileSystemModel* folders_ = nullptr;
  QTreeView* tree_ = nullptr;
  QListWidget* places_ = nullptr;
  ThumbItemModel* browser_ = nullptr;
  ThumbItemModel* chosen_ = nullptr;
  ThumbnailView* browserView_ = nullptr;
  ThumbnailView* chosenView_ = nullptr;
  QLabel* fileHelp_ = nullptr;
  QLabel* dragHelp_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QToolButton* deleteButton_ = nullptr;
  QToolButton* addAllButton_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

// What every caller of the picker does: empties its chosen list, shows it through run (true on
// OK), and gives the chosen photos in order after OK, nothing after Cancel.
std::optional<QStringList> PickPhotos(PhotoPickerDialog& picker,
                                      const std::function<bool(PhotoPickerDialog&)>& run);

}  // namespace tessello
