#pragma once
// Scripted stand-ins for the message boxes and dialogs of the editor: each answer is queued by
// the test, and every question asked is recorded.

#include <QStringList>
#include <deque>
#include <optional>

#include "core/engine/ui_host.h"
#include "support/scripted_ui.h"

namespace tessello::testing {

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
