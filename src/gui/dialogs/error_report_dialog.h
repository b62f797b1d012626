#pragma once
// The error report window: the report text ready to copy, a support link and Close.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tessello {

class ErrorReportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorReportDialog(QWidget* owner);
  QPlainTextEdit* MessageMemo() const { return memo_; }
  void AppendLines(const QStringList& lines);
  void onSupportClicked();

 private:
  QPlainTextEdit* memo_ = nullptr;
};

}  // namespace tessello
