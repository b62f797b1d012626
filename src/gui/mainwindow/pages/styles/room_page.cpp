/*
 * Builds the room style's controls: back-wall depth, horizontal and vertical position, row and
 * column counts, and the two gaps. The depth and the counts store through formulas of their own;
 * every other control edits one schema field.
 */
#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

RoomPage::RoomPage(SettingsBinder& binder) : StylePage("RoomSheet", "room", binder) {
  // The bar shows int(s.scale), so any fractional part of the scale is dropped in what it shows.
  Form()->addRow("Глубина коллажа:", Track("RoomTBsc", kRoomBackWall, SetRoomBackWall,
                                           [](const CollageSettings& s) { return int(s.scale); }));
  Form()->addRow("По горизонтали:", Track("RoomTBcx", "cx"));
  Form()->addRow("По вертикали:", Track("RoomTBcy", "cy"));
  // The counts also set the photo fractions of the room.
  Form()->addRow("Количество по горизонтали:",
                 Spin("RoomRowsEdit", kRoomRows, SetRoomRows, SettingsBinder::Shows("rows")));
  Form()->addRow("Количество по вертикали:",
                 Spin("RoomColsEdit", kRoomCols, SetRoomCols, SettingsBinder::Shows("cols")));
  Form()->addRow("Отступ по вертикали:", Spin("RoomOfsY", "ofsy"));
  Form()->addRow("Отступ по горизонтали:", Spin("RoomOfsX", "ofsx"));
}

}  // namespace tessello
