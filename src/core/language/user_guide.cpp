#include "core/language/user_guide.h"

#include <QFileInfo>

namespace tessello {

QString UserGuidePath(const QString& programFolder, int languageId) {
  auto page = [&](const QString& code) {
    return programFolder + QStringLiteral("Help/") + code + QStringLiteral("/index.html");
  };
  if (languageId == kRussianLanguageId || languageId == kNoLanguageId)
    return page(QStringLiteral("ru"));
  const QString code = LanguageCode(languageId);
  // English is the guide a reader of any other European language is likeliest to follow.
  if (!code.isEmpty() && QFileInfo(page(code)).isFile()) return page(code);
  return page(QStringLiteral("en"));
}

}  // namespace tessello
