#pragma once
// The open dialogs' filters for pictures ("description|patterns"): the message table's
// descriptions with the classic lists, then the phone and camera formats this reader adds.

#include <QString>

namespace tessello {

class MessageTable;

QString BackgroundFilter(const MessageTable& texts);  // background picture
QString PhotoFilter(const MessageTable& texts);       // open photos

}  // namespace tessello
