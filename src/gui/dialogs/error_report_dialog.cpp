/*
 * Shows an error report for copying: a critical icon, a request to report it, and an unwrapped
 * text area with a permanent scroll bar so long lines stay intact. Lines are added through
 * AppendLines after construction. The support button opens the support address from the message
 * table. The layout is built first, then the size is fixed, then the texts are translated and the
 * title and Close caption reset.
 */
#include "gui/dialogs/error_report_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/support/shell.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

ErrorReportDialog::ErrorReportDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("ExceptionForm");
  setWindowTitle(Msg("CAPTION_MAIN"));
  auto* icon = new PlainLabel(this);
  icon->setObjectName("Image1");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  auto* l1 = new PlainLabel(
      "В процессе работы программы обнаружена ошибка. Просьба сообщить о ней в службу поддержки.",
      this);
  l1->setObjectName("Label1");
  l1->setWordWrap(true);
  auto* l2 = new PlainLabel("Пожалуйста, скопируйте и отправьте сообщение:", this);
  l2->setObjectName("Label2");
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("MessageMemo");
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* support = new QPushButton("Служба поддержки", this);
  support->setObjectName("BitBtn2");
  auto* close = new QPushButton(Msg("CAPTION_CLOSE"), this);
  close->setObjectName("CloseButton");
  // Keeps Close from becoming the default button when it takes focus.
  close->setAutoDefault(false);
  connect(support, &QPushButton::clicked, this, &ErrorReportDialog::onSupportClicked);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(l1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(support);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* l = new QVBoxLayout(this);
  l->addLayout(top);
  l->addWidget(l2);
  l->addWidget(memo_, 1);
  l->addLayout(buttons);
  // Fixed after the layout is set up, so the layout fits its widgets into 419 by 326.
  setFixedSize(419, 326);

  // The message table's texts win over the window's own.
  TranslateForm(this);
  // Reset after TranslateForm so the message table's caption stays final.
  setWindowTitle(Msg("CAPTION_MAIN"));
  close->setText(Msg("CAPTION_CLOSE"));
}

void ErrorReportDialog::AppendLines(const QStringList& lines) {
  // Each entry becomes its own paragraph; an empty list adds nothing.
  for (const QString& line : lines) memo_->appendPlainText(line);
}

void ErrorReportDialog::onSupportClicked() { OpenInShell(Msg("WWW_SUPPORT")); }

}  // namespace tessello
