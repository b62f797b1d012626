#pragma once
// The message-table texts the windows show, looked up by key, and the ways they are shown: every
// text may come from a language file, which is data, so none is ever read as markup (an image
// tag would make the window open any file the tag names).

#include <QLabel>
#include <QString>

namespace tessello {

class UiHost;

// The current text of a message-table key (CAPTION_MAIN, MSG_SAVE_PROJECT, ...).
QString Msg(const char* key);

// A tool tip that shows text as written: text Qt would take for markup is escaped.
QString PlainToolTip(const QString& text);

// A label that shows its text as written, whatever it looks like.
class PlainLabel : public QLabel {
 public:
  explicit PlainLabel(QWidget* parent = nullptr);
  explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

// Tells what the start-up had to put right before the window existed, once.
void TellStartupNotices(UiHost& ui);

}  // namespace tessello
