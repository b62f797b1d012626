#pragma once
// The chaos style's group "Форма коллажа:": choose the shape the photos are scattered in from
// the mask browser, or draw a new one in the mask editor. A small preview beside the buttons
// shows the current mask, so the chosen shape is seen without opening the browser.

#include <QGroupBox>
#include <functional>

#include "core/imageio/thumbnails.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessello {

class CollageDocument;
class MaskBrowserDialog;
class MaskEditorDialog;
class UiHost;

class MaskShapeGroup : public QGroupBox {
  Q_OBJECT
 public:
  // The browser lists the masks below programFolder and the user data folder; it is made once
  // and kept with the group.
  MaskShapeGroup(CollageDocument& doc, const QString& programFolder, UiHost* ui,
                 QWidget* parent = nullptr);

  // Show the browser and the editor modally and return their results; tests put scripts here.
  // exec() when unset.
  std::function<int(MaskBrowserDialog&)> runBrowser;
  std::function<int(MaskEditorDialog&)> runEditor;

  MaskBrowserDialog* MaskForm() const { return maskForm_; }
  QLineEdit* HaosEdit1() const { return edit_; }
  QLabel* Preview() const { return preview_; }

  // "Выбрать форму": on OK the browser's choice (empty with none) becomes the mask.
  void onChooseMaskClicked();
  // "Нарисовать форму": a new drawing, once saved, becomes the mask.
  void onDrawMaskClicked();
  // Shows the document's mask in the hidden edit box and the preview (which is made off the UI
  // thread and appears a moment later).
  void ShowMask();

 private:
  void PreviewReady(quint64 ticket, const QImage& image);

  CollageDocument& doc_;
  UiHost* ui_;
  MaskBrowserDialog* maskForm_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLabel* preview_ = nullptr;
  QString previewOf_;  // the path the preview shows; "\n" before the first showing
  QSize previewBox_;
  ThumbnailService thumbnails_;
  ThumbnailService::Ticket previewTicket_ = 0;
};

}  // namespace tessello
