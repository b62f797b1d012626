#include "gui/mainwindow/main_form.h"

#include <QLabel>

namespace tessello {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowTitle("Tessello");
  auto* start = new QLabel(tr("Tessello"), this);
  start->setAlignment(Qt::AlignCenter);
  setCentralWidget(start);
  resize(1024, 700);
}

}  // namespace tessello
