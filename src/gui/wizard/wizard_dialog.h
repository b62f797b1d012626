#pragma once
// The collage wizard, the one way to start a new collage: the page format, the kind of collage,
// a template of that kind and the photos, page by page. It works on its own copy of the settings
// (ChosenSettings) and its own photo list; on Finish the settings get the canvas size in pixels, a
// plain background and the chosen template's layout, and the caller takes both over. Every page
// keeps its values from one opening to the next while the program runs.

#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "core/project/presets.h"
#include "core/settings/collage_settings.h"
#include "gui/photos/thumb_item_model.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tessello {

class FileDialogs;
class UiHost;
class WizardBackgroundPage;
class WizardFormatPage;
class WizardKindPage;
class WizardPhotosPage;
class WizardTemplatePage;

class WizardDialog : public QDialog {
  Q_OBJECT
 public:
  enum Page { FormatPage = 0, BackgroundPage = 1, KindPage = 2, TemplatePage = 3, PhotosPage = 4 };

  struct Services {
    UiHost* ui = nullptr;
    FileDialogs* dialogs = nullptr;
    // The photo picker: the photos chosen there, or nothing when it was cancelled.
    std::function<std::optional<QStringList>()> pickPhotos;
    QString photoFilter;
    QString programFolder;  // shipped templates and kind pictures
    QString userFolder;     // AppPath: the user's templates lie below it
    std::vector<Tformats> presets;
  };
  WizardDialog(Services services, QWidget* parent = nullptr);

  // The working settings: the caller copies the current settings in before opening and takes
  // them back after OK.
  CollageSettings ChosenSettings;
  QString AppPath;

  // The photos chosen, in order.
  QVector<ThumbItem> Photos() const;

  int PageIndex() const;
  // Back to the first page with the buttons as a fresh opening has them (done when shown).
  void Start();
  void onNextClicked();
  void onBackClicked();
  // The forward button carries the OK result (it reads "Готово").
  bool Finishing() const { return finishing_; }

  WizardFormatPage* Format() const { return format_; }
  WizardBackgroundPage* Background() const { return background_; }
  WizardKindPage* Kind() const { return kind_; }
  WizardTemplatePage* Templates() const { return templates_; }
  WizardPhotosPage* PhotosSheet() const { return photos_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* BackButton() const { return back_; }
  QLabel* InfoLabel() const { return info_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage(int page);
  void SetForwardAsFinish(bool finish);
  void UpdateButtons();
  // The settings a finished wizard hands on; false when the chosen template cannot be read.
  bool Finish();
  bool LoadSettings();

  Services services_;
  QStackedWidget* pages_ = nullptr;
  WizardFormatPage* format_ = nullptr;
  WizardBackgroundPage* background_ = nullptr;
  WizardKindPage* kind_ = nullptr;
  WizardTemplatePage* templates_ = nullptr;
  WizardPhotosPage* photos_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  bool finishing_ = false;
};

}  // namespace tessello
