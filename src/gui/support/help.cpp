#include "gui/support/help.h"

#include "core/language/language.h"
#include "core/language/user_guide.h"
#include "core/support/app_folders.h"
#include "core/support/shell.h"

namespace tessello {

void OpenUserGuide() {
  const int language = LanguageFile() ? CurrentLanguageId() : kNoLanguageId;
  OpenInShell(UserGuidePath(ProgramFolder(), language));
}

}  // namespace tessello
