#pragma once
// The mask browser: thumbnails of the shipped masks, then of the user's own, to pick the shape
// of a chaos collage, to delete one (it goes to the desktop's trash, so nothing is lost by a
// slip) or to open one in the mask editor, which saves the result as a new mask.

#include <QDialog>
#include <functional>

class QPushButton;

namespace tessello {

class MaskEditorDialog;
class ThumbnailList;
class UiHost;

class MaskBrowserDialog : public QDialog {
  Q_OBJECT
 public:
  // Masks are listed from programFolder + "Masks/", then from userDataFolder + "Masks/".
  MaskBrowserDialog(const QString& programFolder, const QString& userDataFolder, UiHost* ui,
                    QWidget* owner = nullptr);

  // Shows the editor modally and returns its result; tests put a script here. exec() when
  // unset.
  std::function<int(MaskEditorDialog&)> runEditor;

  ThumbnailList* MaskBrowser() const { return list_; }
  // The file of the selected thumbnail, or empty with none selected.
  QString ChosenMask() const;

  // Lists the masks anew and selects the first.
  void UpdateMaskBrowser();
  void onEditMaskClicked();
  void onDeleteMaskClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();

  QString programFolder_, userDataFolder_;
  UiHost* ui_;
  ThumbnailList* list_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
};

}  // namespace tessello
