#pragma once
// The window's side of autosave: a timer that, while the project has unsaved changes, hands its
// text to the session's background writer, and the offer to restore the work an editor left
// behind when it crashed.

#include <QObject>
#include <QTimer>
#include <memory>

#include "core/project/autosave.h"

namespace tessello {

class CollageDocument;
class ProjectCommands;
class SettingsStore;
class UiHost;
class WindowHost;

class AutosaveKeeper : public QObject {
  Q_OBJECT
 public:
  // The settings store's "AutosaveMinutes" (default 2; 0 turns autosave off) sets the interval.
  // A save of the project, which the document announces, discards the autosaved file; `project`
  // restores one.
  AutosaveKeeper(CollageDocument& doc, WindowHost& window, UiHost& ui, const SettingsStore& store,
                 ProjectCommands& project, QString programFolder, QObject* parent = nullptr);
  ~AutosaveKeeper() override;

  static constexpr int kDefaultMinutes = 2;

  // One round of the timer: a modified project is written in the background (skipped while the
  // window is busy or the previous write still runs); an unmodified one has nothing to keep.
  void Tick();
  // The project was saved or given up: the autosaved file goes.
  void Discard();
  // Offers each file left by an editor that ended without a clean exit, newest first, until the
  // user restores one; a refused one is removed. True when one was restored.
  bool OfferRecovery();

  AutosaveSession& Session() { return *session_; }
  const QTimer& Timer() const { return timer_; }

 private:
  CollageDocument& doc_;
  WindowHost& window_;
  UiHost& ui_;
  ProjectCommands& project_;
  QString programFolder_;
  std::unique_ptr<AutosaveSession> session_;
  QTimer timer_;
};

}  // namespace tessello
