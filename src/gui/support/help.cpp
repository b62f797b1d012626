#include "gui/support/help.h"

#include "core/locale/language.h"
#include "core/support/app_folders.h"
#include "core/support/shell.h"
#include "core/support/user_guide.h"

namespace tessello {

void OpenUserGuide() {
  const int language = LanguageFile() ? GetLanguageId() : kNoLanguageId;
  OpenInShell(UserGuidePath(ProgramFolder(), language));
}

}  // namespace tessello
