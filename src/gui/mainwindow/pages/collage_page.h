#pragma once
// The side panel's "Коллаж" page: the controls of the current collage style (one page of a
// stack per style), the photo size group, and the build button.

#include <QWidget>

class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace tessello {

class DocumentSignals;
class HaosPage;
class SettingsBinder;
class TSlimTrackBar;
class TSpinEdit;

class CollagePage : public QWidget {
  Q_OBJECT
 public:
  CollagePage(DocumentSignals& doc, SettingsBinder& binder, QWidget* parent = nullptr);

  // Shows the page of the current collage type, and the photo size group unless the type sizes
  // its photos itself.
  void ShowCollageSettings();
  HaosPage* HaosSheet() const { return haos_; }

 signals:
  // "Применить настройки": build the collage again.
  void buildRequested();

 private:
  QGroupBox* CreateSizeGroup(SettingsBinder& binder);

  DocumentSignals& doc_;
  QStackedWidget* pageControlCollag_;
  HaosPage* haos_ = nullptr;
  QGroupBox* sizeGroupBox_ = nullptr;
  TSlimTrackBar* picSizeBar_ = nullptr;
  TSpinEdit* picWEdit_ = nullptr;
  TSpinEdit* picHEdit_ = nullptr;
  QWidget* createCollagePanel2_ = nullptr;
};

}  // namespace tessello
