/*
 * Keeps the zoom controls under the canvas in step with the canvas view's zoom. The slider and
 * SyncZoomControls write a percentage into the box and call onZoomEdited, which parses it, applies
 * it to the view when it lies in 1–500 %, and syncs again, so a change through the box or slider
 * settles on a whole percentage. The fit button stays checked only while the zoom came from
 * fitting; the other controls uncheck it, and onViewResized refits while it is checked.
 */
#include "gui/canvas/zoom_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>

#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_rules.h"
#include "gui/controls/slim_track_bar.h"

namespace tessello {

ZoomBar::ZoomBar(CanvasView* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName("Panel4");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  fit_ = new QToolButton(this);
  fit_->setObjectName("FitButton");
  fit_->setText("Уместить");
  fit_->setCheckable(true);
  scale100_ = new QToolButton(this);
  scale100_->setObjectName("SpeedButton2");
  scale100_->setText("100%");
  edit_ = new QLineEdit("100%", this);
  edit_->setObjectName("ScaleEdit");
  edit_->setFixedWidth(60);
  edit_->setCursor(Qt::PointingHandCursor);
  // Numbers only (the percent sign the box shows itself is let through).
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 %]*"), edit_));
  edit_->installEventFilter(this);
  down_ = new QToolButton(this);
  down_->setObjectName("ScaleDownButton");
  down_->setText("−");
  slider_ = new SlimTrackBar(-zoom::kSliderMax, zoom::kSliderMax, 0, this);
  slider_->setObjectName("ScaleTrackBar");
  slider_->setFixedWidth(160);
  up_ = new QToolButton(this);
  up_->setObjectName("ScaleUpButton");
  up_->setText("+");
  l->addWidget(fit_);
  l->addWidget(scale100_);
  l->addStretch(1);
  l->addWidget(edit_);
  l->addWidget(down_);
  l->addWidget(slider_);
  l->addWidget(up_);

  connect(fit_, &QToolButton::clicked, this, [this] {
    // The click has toggled the button; fitting decides its state itself.
    fit_->setChecked(!fit_->isChecked());
    // FitToWindow checks the button only when the canvas has a size; otherwise the button keeps
    // the state it had before the click.
    FitToWindow();
  });
  connect(scale100_, &QToolButton::clicked, this, &ZoomBar::ZoomToActualSize);
  connect(up_, &QToolButton::clicked, this, &ZoomBar::ZoomIn);
  connect(down_, &QToolButton::clicked, this, &ZoomBar::ZoomOut);
  connect(slider_, &QSlider::valueChanged, this, &ZoomBar::onZoomSliderChanged);
  // Typed digits are applied together, on Enter or when the box loses the focus: "900" must not
  // pass through 9 %.
  connect(edit_, &QLineEdit::editingFinished, this, &ZoomBar::onZoomEdited);
}

bool ZoomBar::FitMode() const { return fit_->isChecked(); }

void ZoomBar::SyncZoomControls() {
  const float z = view_->Zoom();
  {
    // Blocked so that moving the slider here does not re-enter onZoomSliderChanged and rewrite the
    // box.
    const QSignalBlocker block(slider_);
    slider_->setValue(zoom::SliderPosition(z));
  }
  // Setting the text applies it, so every zoom ends on a whole percentage; when the text is
  // already that percentage (a second fit after the view was laid out), it is applied here.
  const int percent = zoom::Percent(z);
  const QString text = QString::number(percent) + "%";
  if (edit_->text() != text) {
    edit_->setText(text);
    // setText does not emit editingFinished, so the edit is applied by hand. That call syncs
    // again, and the second pass finds the text equal and stops.
    onZoomEdited();
  } else if (percent >= 1 && percent <= 500 && z != float(percent) / 100.0f) {
    view_->SetZoom(float(percent) / 100.0f);
  }
}

void ZoomBar::Step(bool in, float factor) {
  const float z = view_->Zoom();
  // Nothing happens at the top of the range or at a zero zoom; the step functions clamp the rest.
  if (in && !(z < zoom::kMax)) return;
  if (!in && !(z > 0)) return;
  view_->SetZoom(in ? zoom::StepIn(z, factor) : zoom::StepOut(z, factor));
  SyncZoomControls();
  fit_->setChecked(false);
}

void ZoomBar::ZoomIn() { Step(true, zoom::kButtonStep); }
void ZoomBar::ZoomOut() { Step(false, zoom::kButtonStep); }
void ZoomBar::WheelZoom(bool up) { Step(up, zoom::kWheelStep); }

void ZoomBar::onZoomSliderChanged(int position) {
  // A slider position maps to a percentage (5 gives 200 %), which then takes the same path as
  // typed text.
  edit_->setText(QString::number(zoom::SliderPercent(position)) + "%");
  onZoomEdited();
  fit_->setChecked(false);
  // The focus goes back to the view, so later keys reach the view rather than the slider.
  view_->setFocus();
}

void ZoomBar::onZoomEdited() {
  const std::optional<int> parsed = zoom::ParseBoxText(edit_->text());
  // An empty box is left as it is.
  if (!parsed) return;
  int value = *parsed;
  if (value >= 1 && value <= 500) {
    view_->SetZoom(float(value) / 100.0f);
  } else {
    // Out-of-range or unreadable text (-1) gives way to the view's current percentage.
    value = zoom::Percent(view_->Zoom());
  }
  const QString text = QString::number(value) + "%";
  if (edit_->text() != text) {
    const QSignalBlocker block(edit_);
    edit_->setText(text);
  }
  // The cursor goes just before the '%' sign.
  edit_->setCursorPosition(text.size() - 1);
  SyncZoomControls();
}

void ZoomBar::FitToWindow() {
  const QSize c = view_->CanvasSize();
  const auto z = zoom::FitZoom(view_->width(), view_->height(), c.width(), c.height());
  if (!z) return;
  view_->SetZoom(*z);
  SyncZoomControls();
  fit_->setChecked(true);
}

void ZoomBar::ZoomToActualSize() {
  view_->SetZoom(1.0f);
  fit_->setChecked(false);
  SyncZoomControls();
}

void ZoomBar::onViewResized() {
  if (fit_->isChecked()) FitToWindow();
}

bool ZoomBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusIn) {
      edit_->setCursor(Qt::IBeamCursor);
      // Queued, so the selection is made after this focus event has been delivered.
      QMetaObject::invokeMethod(edit_, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
      edit_->setCursor(Qt::PointingHandCursor);
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tessello
