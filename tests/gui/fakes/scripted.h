#pragma once
// Scripted stand-ins for the message boxes and dialogs of the editor: each answer is queued by
// the test, and every question asked is recorded.

#include <QStringList>
#include <deque>
#include <optional>

#include "core/engine/ui_host.h"

namespace tessello::testing {

class ScriptedUi : public UiHost {
 public:
  std::deque<MsgResult> answers;
  QStringList asked;
  std::vector<int> flags;
  int progressBegun = 0, progressEnded = 0;
  // Stop is pressed when the progress bar is set for the stopAtProgress-th time (from 0) since
  // the last progress window came up; -1: never.
  int stopAtProgress = -1;

  MsgResult ShowMessageBox(const QString& text, int f) override {
    asked << text;
    flags.push_back(f);
    if (answers.empty()) return MsgResult::Cancel;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  void BeginProgress(const QString&, const StopToken& stop) override {
    ++progressBegun;
    stop_ = stop;
    progressSet_ = 0;
  }
  void SetProgressMax(int) override {}
  void SetProgress(int) override {
    if (progressSet_++ == stopAtProgress) stop_.Stop();
  }
  void EndProgress() override { ++progressEnded; }
  void PumpMessages() override {}

 private:
  StopToken stop_;
  int progressSet_ = 0;
};

class ScriptedDialogs : public FileDialogs {
 public:
  std::deque<std::optional<QStringList>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QColor>> colorAnswers;
  QStringList titles;
  int opened = 0, saved = 0, colors = 0;

  std::optional<QStringList> OpenFiles(const QString& title, const QString&, bool) override {
    ++opened;
    titles << title;
    if (openAnswers.empty()) return std::nullopt;
    auto a = openAnswers.front();
    openAnswers.pop_front();
    return a;
  }
  std::optional<QString> SaveFile(const QString& title, const QString&, const QString&) override {
    ++saved;
    titles << title;
    if (saveAnswers.empty()) return std::nullopt;
    auto a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
  }
  std::optional<QString> Folder(const QString&, const QString&) override { return std::nullopt; }
  std::optional<QColor> Color(const QColor&) override {
    ++colors;
    if (colorAnswers.empty()) return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
  }
};

}  // namespace tessello::testing
