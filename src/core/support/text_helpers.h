#pragma once
// Small text helpers shared by the windows and the core.

#include <QString>
#include <QStringList>

namespace tessello {

// Clamps the text of a spin edit: an empty text stays empty, a text that is not an integer
// becomes max, an integer is limited to [min, max]; the result is in decimal.
QString ClampIntText(const QString& text, int min, int max);

// Index of the first item equal to text without regard to letter case, or -1 (also for null).
int IndexOfText(const QString& text, const QStringList* list);
int IndexOfText(const QString& text, const QStringList& list);

// Parses a whole decimal number with an optional sign (blanks around it allowed); false when the
// text is not one or does not fit a 32-bit integer.
bool ParseInt32(const QString& text, int* value);

}  // namespace tessello
