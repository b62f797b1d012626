/*
 * Looks texts up in the core's message table and shows them so that nothing in them is read as
 * markup: tool tips are escaped only when Qt would take them for rich text, and labels are forced
 * to plain text. Also turns start-up notices into warning boxes.
 */
#include "gui/support/texts.h"

#include <QAction>
#include <QTextDocument>

#include "core/engine/ui_host.h"
#include "core/locale/messages.h"
#include "core/support/startup_notices.h"
#include "gui/support/action_text.h"

namespace tessello {

// The message table of the core holds the built-in texts and the language file's replacements.
QString Msg(const char* key) { return MessageText(key); }

QString PlainToolTip(const QString& text) {
  // Text that does not look like markup is already shown as written. Text that does is escaped and
  // wrapped in pre-formatted markup, so it keeps its line breaks and spaces.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

void SetActionText(QAction* action, const QString& text) {
  action->setText(text);
  // The tool tip is read after the text changes, so a tool tip Qt derives from the new text is
  // checked too.
  if (Qt::mightBeRichText(action->toolTip())) action->setToolTip(PlainToolTip(action->toolTip()));
}

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

// Delegates first, so the text format is already plain when the text is set.
PlainLabel::PlainLabel(const QString& text, QWidget* parent) : PlainLabel(parent) { setText(text); }

void TellStartupNotices(UiHost& ui) {
  // Each notice becomes its own warning box: the notice's message text, a blank line, then its
  // detail.
  for (const StartupNotice& n : TakeStartupNotices())
    ui.ShowMessageBox(Msg(n.messageKey) + QStringLiteral("\n\n") + n.detail,
                      mb::Ok | mb::IconWarning);
}

}  // namespace tessello
