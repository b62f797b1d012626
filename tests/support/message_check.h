#pragma once
// A test of a failure's text that holds in every language the program speaks.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <initializer_list>

#include "core/locale/messages.h"

namespace tessello {

// Whether text was made from the message-table text of one of the keys, whatever its arguments:
// its fixed words appear in order, so a test holds in every language.
inline ::testing::AssertionResult MadeFromMessage(const QString& text,
                                                  std::initializer_list<const char*> keys) {
  static const QRegularExpression placeholder(QStringLiteral("%[0-9]"));
  for (const char* key : keys) {
    qsizetype at = 0;
    bool all = true;
    for (const QString& part : MessageText(key).split(placeholder, Qt::SkipEmptyParts)) {
      at = text.indexOf(part, at);
      if (at < 0) {
        all = false;
        break;
      }
      at += part.size();
    }
    if (all) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not one of the messages: " << text.toStdString();
}

}  // namespace tessello
