#include "core/language/user_guide.h"

namespace tessello {

QString UserGuidePath(const QString& programFolder, int languageId) {
  const bool russian = languageId == kRussianLanguageId || languageId == kNoLanguageId;
  return programFolder +
         (russian ? QStringLiteral("Help/ru/index.html") : QStringLiteral("Help/en/index.html"));
}

}  // namespace tessello
