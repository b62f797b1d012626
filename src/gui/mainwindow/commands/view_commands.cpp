/*
 * Registers the view menu's commands in the command table. Each entry pairs a run action with
 * enabled and checked predicates that read the document and window when the table asks, so no
 * state is cached here. The lambdas capture doc, window, store and ui by reference, so those
 * objects must outlive the table's commands. Zoom and side-page commands depend on a canvas; the
 * tool bar, status bar and layer cache entries carry no enabled predicate.
 */
#include "gui/mainwindow/commands/view_commands.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include "core/engine/collage_document.h"
#include "core/layercache/layer_cache.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/dialogs/layer_cache_dialog.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/window_host.h"

namespace tessello {

ViewCommands::ViewCommands(CommandTable& table, const CollageDocument& doc, WindowHost& window,
                           SettingsStore& store, UiHost& ui) {
  // Shared enabled predicate: the zoom and side-page commands are greyed out until the document
  // has a canvas.
  auto canvas = [&doc] { return doc.HasCanvas(); };
  table.Add(
      {.name = "FitItem",
       .caption = "&Уместить в окне",
       .run = [&window] { window.ZoomControls().FitToWindow(); },
       .enabled = canvas,
       .checked = [&doc, &window] { return doc.HasCanvas() && window.ZoomControls().FitMode(); }});
  // Checked only when the shown view's zoom is exactly 1.0, so a fitted or stepped zoom leaves it
  // unchecked.
  table.Add({.name = "Scale100Item",
             .caption = "&Масштаб 100%",
             .run = [&window] { window.ZoomControls().ZoomToActualSize(); },
             .enabled = canvas,
             .checked =
                 [&doc, &window] { return doc.HasCanvas() && window.ShownView().Zoom() == 1.0f; }});
  // Toggles by reading the current visibility, and the checked predicate reads it back, so the
  // mark also follows a tool bar hidden some other way.
  table.Add({.name = "PanelItem",
             .caption = "Панель &инструментов",
             .run = [&window] { window.ToolBar().setVisible(!window.ToolBar().isVisible()); },
             .checked = [&window] { return window.ToolBar().isVisible(); }});
  table.Add({.name = "StatusBarItem",
             .caption = "&Строка состояния",
             .run =
                 [&window] {
                   QStatusBar* bar = window.Window().statusBar();
                   bar->setVisible(!bar->isVisible());
                 },
             .checked = [&window] { return window.Window().statusBar()->isVisible(); }});
  table.Add({.name = "LayerCacheItem", .caption = "Кэш с&лоёв...", .run = [&window, &store, &ui] {
               // A modal dialog that lives only for this run, working on the shared layer cache
               // instance and parented to the main window.
               LayerCacheDialog dialog(LayerCache::Instance(), store, ui, &window.Window());
               dialog.exec();
             }});
  const char* const pages[] = {"Панель &фотографий", "Панель вы&бора фона",
                               "Панель параметров &коллажа", "Панель &текста"};
  // The loop index doubles as the side page index: PanelPage1Item shows page 0. Each page item is
  // checked only while a canvas exists and its page is the current one.
  for (int i = 0; i < 4; ++i) {
    table.Add(
        {.name = QString("PanelPage%1Item").arg(i + 1),
         .caption = pages[i],
         .run = [&window, i] { window.ShowSidePage(i); },
         .enabled = canvas,
         .checked = [&doc, &window, i] { return doc.HasCanvas() && window.SidePage() == i; }});
  }
}

}  // namespace tessello
