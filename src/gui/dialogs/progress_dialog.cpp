/*
 * Builds a fixed-size dialog with a 0 to 100 progress bar and a Stop button. The button's click,
 * Enter on the default button and Esc through reject all end in onStopClicked, which calls onStop
 * when it is set and does nothing otherwise. None of these closes the window itself.
 */
#include "gui/dialogs/progress_dialog.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/support/translation.h"

namespace tessello {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("ProgressForm");
  setWindowTitle("Создание коллажа...");
  group_ = new QGroupBox("Состояние:", this);
  group_->setObjectName("GroupBox1");
  bar_ = new QProgressBar(group_);
  bar_->setObjectName("ProgressBar1");
  bar_->setRange(0, 100);
  bar_->setValue(0);
  auto* gl = new QVBoxLayout(group_);
  gl->addWidget(bar_);
  stop_ = new QPushButton("Остановить", this);
  stop_->setObjectName("StopButton");
  stop_->setDefault(true);
  stop_->setAutoDefault(true);
  auto* l = new QVBoxLayout(this);
  l->addWidget(group_);
  l->addWidget(stop_, 0, Qt::AlignHCenter);
  connect(stop_, &QPushButton::clicked, this, &ProgressDialog::onStopClicked);
  setFixedSize(360, 130);
  TranslateForm(this);
}

void ProgressDialog::onStopClicked() {
  if (onStop) onStop();
}

// Going through click keeps Esc on the same path as the button instead of QDialog's closing
// reject.
void ProgressDialog::reject() { stop_->click(); }

}  // namespace tessello
