/*
 * Builds the file-dialog filters from the message table; the project filter is pipe-separated
 * caption and pattern pairs, projects first.
 */
#include "gui/mainwindow/dialog_filters.h"

#include "core/locale/messages.h"
#include "gui/support/texts.h"

namespace tessello {

QString ProjectFilter() {
  return Msg("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Msg("CAPTION_FILTER_ALL") +
         " (*.*)|*.*";
}

QString BackgroundFilter() { return Messages().BackgroundFilter(); }

QString PhotoFilter() { return Messages().PhotoFilter(); }

}  // namespace tessello
