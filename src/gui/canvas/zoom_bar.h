#pragma once
// The zoom bar under the canvas: fit, 100 %, the percentage box, and the slider with its two
// buttons. It keeps the controls in agreement with the canvas view's zoom.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tessello {

class CanvasView;
class SlimTrackBar;

class ZoomBar : public QWidget {
  Q_OBJECT
 public:
  ZoomBar(CanvasView* view, QWidget* parent = nullptr);

  QToolButton* FitButton() const { return fit_; }
  QToolButton* Scale100Button() const { return scale100_; }
  QLineEdit* ScaleEdit() const { return edit_; }
  SlimTrackBar* ScaleTrackBar() const { return slider_; }
  bool FitMode() const;

  void ZoomIn();
  void ZoomOut();
  void WheelZoom(bool up);
  void onZoomSliderChanged(int position);
  void onZoomEdited();
  void FitToWindow();
  void ZoomToActualSize();
  void onViewResized();
  void SyncZoomControls();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(bool in, float factor);

  CanvasView* view_;
  QToolButton* fit_ = nullptr;
  QToolButton* scale100_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QToolButton* down_ = nullptr;
  SlimTrackBar* slider_ = nullptr;
  QToolButton* up_ = nullptr;
};

}  // namespace tessello
