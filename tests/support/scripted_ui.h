#pragma once
// The person in front of the program, scripted: message boxes are answered from a queue, and
// everything shown (messages, progress windows and their positions, layers that arrived) is
// recorded for the test to look at. Stop can be pressed at a chosen progress step or pump.

#include <QList>
#include <QRectF>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "core/engine/ui_host.h"

namespace tessello::testing {

class ScriptedUi : public UiHost {
 public:
  // `otherwise` answers every message box once `answers` runs out. A person who closes the box
  // cancels, so that is the default.
  explicit ScriptedUi(MsgResult otherwise = MsgResult::Cancel) : otherwise(otherwise) {}

  // Message boxes.
  std::deque<MsgResult> answers;
  MsgResult otherwise;
  QStringList asked;       // every text shown, in order
  std::vector<int> flags;  // the flags each was shown with

  // Progress windows.
  QStringList captions;
  int begun = 0, ended = 0;
  int progressMax = -1;       // the last maximum set
  std::vector<int> progress;  // every position set, in order
  StopToken shownStop;        // the Stop of the operation shown last
  // Stop is pressed when the bar is set for the stopAtProgress-th time (from 0) since the last
  // progress window came up; -1: never.
  int stopAtProgress = -1;

  // Pumps and repaints.
  int pumps = 0;
  int stopAtPump = -1;              // Stop is pressed at this pump (from 1); -1: never
  std::function<void(int)> onPump;  // called with the number of pumps so far
  QList<QRectF> arrived;            // the areas of the layers that arrived

  // Forgets what was recorded, keeping the script.
  void ClearRecords() {
    asked.clear();
    flags.clear();
    captions.clear();
    progress.clear();
    arrived.clear();
    begun = ended = pumps = 0;
    progressMax = -1;
  }

  MsgResult ShowMessageBox(const QString& text, int f) override {
    asked << text;
    flags.push_back(f);
    if (answers.empty()) return otherwise;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  void BeginProgress(const QString& caption, const StopToken& stop) override {
    captions << caption;
    ++begun;
    shownStop = stop;
    progressSet_ = 0;
  }
  void SetProgressMax(int max) override { progressMax = max; }
  void SetProgress(int position) override {
    progress.push_back(position);
    if (progressSet_++ == stopAtProgress) shownStop.Stop();
  }
  void EndProgress() override { ++ended; }
  void PumpMessages() override {
    ++pumps;
    if (pumps == stopAtPump) shownStop.Stop();
    if (onPump) onPump(pumps);
  }
  void LayerArrived(const QRectF& area) override { arrived << area; }

 private:
  int progressSet_ = 0;
};

}  // namespace tessello::testing
