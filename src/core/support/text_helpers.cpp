/*
 * Parses whole decimal numbers strictly, clamps spin-edit text to a range, and finds a string in a
 * list ignoring case. ClampIntText relies on ParseInt32, and the pointer overload of IndexOfText
 * forwards to the reference one.
 */
#include "core/support/text_helpers.h"

#include <limits>

namespace tessello {

bool ParseInt32(const QString& text, int* value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  int i = 0;
  bool negative = false;
  if (t[0] == u'+' || t[0] == u'-') {
    negative = t[0] == u'-';
    i = 1;
  }
  if (i >= t.size()) return false;
  long long acc = 0;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c < u'0' || c > u'9') return false;
    acc = acc * 10 + (c.unicode() - u'0');
    // The limit is INT_MAX+1, the size of INT_MIN, so long long never overflows. "-2147483648"
    // passes here and fits once negated, while "+2147483648" fails at the range check below.
    if (acc > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (negative) acc = -acc;
  if (acc > std::numeric_limits<int>::max() || acc < std::numeric_limits<int>::min()) return false;
  if (value) *value = static_cast<int>(acc);
  return true;
}

QString ClampIntText(const QString& text, int min, int max) {
  if (text.isEmpty()) return text;
  int v = 0;
  // Text that is not an integer becomes max; for example "abc" with max 50 gives "50".
  if (!ParseInt32(text, &v)) return QString::number(max);
  if (v < min) v = min;
  if (v > max) v = max;
  return QString::number(v);
}

int IndexOfText(const QString& text, const QStringList* list) {
  if (!list) return -1;
  return IndexOfText(text, *list);
}

int IndexOfText(const QString& text, const QStringList& list) {
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

}  // namespace tessello
