/*
 * Picks the user guide's start page in the program folder for the window's current language.
 */
#include "gui/support/help.h"

#include "core/language/language.h"
#include "core/language/user_guide.h"
#include "core/support/app_folders.h"

namespace tessello {

QString WindowUserGuide() {
  // With no language file loaded, kNoLanguageId is passed rather than the current identifier.
  const int language = LanguageFile() ? CurrentLanguageId() : kNoLanguageId;
  return UserGuidePath(ProgramFolder(), language);
}

}  // namespace tessello
