#pragma once
// The editor's file, folder and colour dialogs.

#include <QWidget>

#include "core/engine/ui_host.h"

namespace tessello {

// A filter in the program's text form ("description|patterns|description|patterns", patterns
// separated by ";") as a Qt dialog filter ("description (p1 p2);;...").
QString ToQtFilter(const QString& filter);
// The first extension a Qt filter entry names ("Файлы PNG (*.png)" -> "png"), or empty.
QString DefaultSuffixOf(const QString& qtFilter);

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* owner) : owner_(owner) {}
  std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                       bool multiple) override;
  std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                  const QString& suggested) override;
  std::optional<QString> Folder(const QString& title, const QString& start) override;
  std::optional<QColor> Color(const QColor& initial) override;

 private:
  QWidget* owner_;
  QString lastSaveFolder_;
};

}  // namespace tessello
