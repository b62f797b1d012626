#include "gui/mainwindow/dialog_filters.h"

#include "core/locale/messages.h"

namespace tessello {

QString ProjectFilter() { return Messages().ProjectFilter(); }

QString BackgroundFilter() { return Messages().BackgroundFilter(); }

QString PhotoFilter() { return Messages().PhotoFilter(); }

}  // namespace tessello
