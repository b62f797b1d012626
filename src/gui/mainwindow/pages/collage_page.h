#pragma once
// The side panel's "Коллаж" page: the controls of the current collage style (one page of a
// stack per style), the photo size group, and the build button.

#include <QWidget>

class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace tessello {

class CollageDocument;
class SettingsBinder;
class SlimTrackBar;
class SpinEdit;
class UiHost;

class CollagePage : public QWidget {
  Q_OBJECT
 public:
  // The chaos page's mask browser lists the masks below programFolder; ui asks the mask
  // editor's questions.
  CollagePage(CollageDocument& doc, SettingsBinder& binder, const QString& programFolder,
              UiHost& ui, QWidget* parent = nullptr);

  // Shows the page of the current collage type, and the photo size group unless the type sizes
  // its photos itself.
  void ShowCollageSettings();

 signals:
  // "Применить настройки": build the collage again.
  void buildRequested();
  // The mosaic's "Перемешать": another arrangement of the same photos.
  void shuffleRequested();

 private:
  QGroupBox* CreateSizeGroup(SettingsBinder& binder);

  CollageDocument& doc_;
  QStackedWidget* pageControlCollag_;
  QGroupBox* sizeGroupBox_ = nullptr;
  SlimTrackBar* picSizeBar_ = nullptr;
  SpinEdit* picWEdit_ = nullptr;
  SpinEdit* picHEdit_ = nullptr;
  QWidget* buildPanel_ = nullptr;
};

}  // namespace tessello
