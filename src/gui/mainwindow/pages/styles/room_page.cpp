#include <QFormLayout>

#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

using namespace controls;

RoomPage::RoomPage(SettingsBinder& binder) : StylePage("RoomSheet", "room", binder) {
  Form()->addRow("Глубина коллажа:", Track("RoomTBsc", kRoomTBsc, RoomTBscChange,
                                           [](const TCollageset& s) { return int(s.sc); }));
  Form()->addRow("По горизонтали:", Track("RoomTBcx", kRoomTBcx, RoomTBcxChange, CxPosition));
  Form()->addRow("По вертикали:", Track("RoomTBcy", kRoomTBcy, RoomTBcyChange, CyPosition));
  Form()->addRow("Количество по горизонтали:",
                 Spin("RoomRowsEdit", kRoomRowsEdit, RoomRowsEditChange,
                      [](const TCollageset& s) { return int(s.rows); }));
  Form()->addRow("Количество по вертикали:",
                 Spin("RoomColsEdit", kRoomColsEdit, RoomColsEditChange,
                      [](const TCollageset& s) { return int(s.cols); }));
  Form()->addRow("Отступ по вертикали:", Spin("RoomOfsY", kRoomOfsY, RoomOfsYChange,
                                              [](const TCollageset& s) { return int(s.ofsy); }));
  Form()->addRow("Отступ по горизонтали:", Spin("RoomOfsX", kRoomOfsX, RoomOfsXChange,
                                                [](const TCollageset& s) { return int(s.ofsx); }));
}

}  // namespace tessello
