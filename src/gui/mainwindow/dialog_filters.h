#pragma once
// The filters of the main window's file dialogs, made from the message table.

#include <QString>

namespace tessello {

// Projects (*.tslo), then every file.
QString ProjectFilter();
// Pictures a background can be made of.
QString BackgroundFilter();
// Every picture kind a photo can be.
QString PhotoFilter();

}  // namespace tessello
