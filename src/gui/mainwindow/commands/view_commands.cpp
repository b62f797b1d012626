#include "gui/mainwindow/commands/view_commands.h"

#include <QStatusBar>
#include <QToolBar>

#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {

ViewCommands::ViewCommands(MainWindow& frame) {
  CommandTable& table = frame.Commands();
  auto canvas = [&frame] { return frame.HasCanvas(); };
  table.Add({.name = "FitItem",
             .caption = "Уместить в окне",
             .run = [&frame] { frame.Zoom()->FitToWindow(); },
             .enabled = canvas,
             .checked = [&frame] { return frame.HasCanvas() && frame.Zoom()->FitMode(); }});
  table.Add({.name = "Scale100Item",
             .caption = "Масштаб 100%",
             .run = [&frame] { frame.Zoom()->ZoomToActualSize(); },
             .enabled = canvas,
             .checked = [&frame] { return frame.HasCanvas() && frame.View()->Zoom() == 1.0f; }});
  table.Add({.name = "PanelItem",
             .caption = "Панель инструментов",
             .run = [&frame] { frame.CoolBar()->setVisible(!frame.CoolBar()->isVisible()); },
             .checked = [&frame] { return frame.CoolBar()->isVisible(); }});
  table.Add({.name = "StatusBarItem",
             .caption = "Строка состояния",
             .run = [&frame] { frame.statusBar()->setVisible(!frame.statusBar()->isVisible()); },
             .checked = [&frame] { return frame.statusBar()->isVisible(); }});
  const char* const pages[] = {"Панель фотографий", "Панель выбора фона",
                               "Панель параметров коллажа", "Панель текста"};
  for (int i = 0; i < 4; ++i) {
    table.Add({.name = QString("PanelPage%1Item").arg(i + 1),
               .caption = pages[i],
               .run = [&frame, i] { frame.ShowPanelPage(i); },
               .enabled = canvas,
               .checked = [&frame, i] { return frame.HasCanvas() && frame.PanelPage() == i; }});
  }
}

}  // namespace tessello
