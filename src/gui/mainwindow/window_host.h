#pragma once
// What a command group asks of the window that shows the document, and nothing more: the busy
// state of long operations, the window as the parent of dialogs, and the few things of the
// window a command works (the zoom bar's fit, the side pages, the menus, the selection as a
// click makes it). The document itself the groups take directly and follow through its
// notifier; the main window implements this, and nothing here refreshes what it shows.

#include <functional>

class QMainWindow;
class QMenu;
class QToolBar;

namespace tessello {

class CanvasView;
class Layer;
class ZoomBar;
struct RecentMenu;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The window, the parent of the dialogs a command opens.
  virtual QMainWindow& Window() = 0;
  // A build, save or load is running (the window is disabled meanwhile).
  virtual bool Busy() const = 0;
  // Runs a long document operation: the window is busy, so that it can neither start another
  // nor close, and its view repaints meanwhile.
  virtual void WhileBusy(const std::function<void()>& work) = 0;
  // Selects a layer as a click on it does: the status bar names its photo (none: nothing).
  virtual void PickLayer(Layer* layer) = 0;
  // The canvas and its zoom bar.
  virtual CanvasView& ShownView() = 0;
  virtual ZoomBar& ZoomControls() = 0;
  // The side pages: 0 photos, 1 background, 2 collage, 3 text.
  virtual int SidePage() const = 0;
  virtual void ShowSidePage(int page) = 0;
  // The menus and the tool bar built from the command table.
  virtual QMenu* Menu(const char* name) const = 0;
  virtual QToolBar& ToolBar() = 0;
  // The recent projects: the "open recent" menu and the start page show them.
  virtual void ShowRecent(const RecentMenu& menu) = 0;
};

}  // namespace tessello
