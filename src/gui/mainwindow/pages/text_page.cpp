#include "gui/mainwindow/pages/text_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessello {

TextPage::TextPage(QWidget* parent) : QWidget(parent) {
  setObjectName("TextSheet");
  auto* column = new QVBoxLayout(this);
  auto* label = new QLabel("Текст надписи", this);
  label->setObjectName("TextLabel");
  column->addWidget(label);
  column->addStretch(1);
  setEnabled(false);
}

}  // namespace tessello
