#pragma once
// The editor's file, folder and colour dialogs.

#include <QWidget>
#include <functional>

#include "core/engine/ui_host.h"

namespace tessello {

// A filter in the program's text form ("description|patterns|description|patterns", patterns
// separated by ";") as a Qt dialog filter ("description (p1 p2);;...").
QString ToQtFilter(const QString& filter);
// The first extension a Qt filter entry names ("Файлы PNG (*.png)" -> "png"), or empty.
QString DefaultSuffixOf(const QString& qtFilter);

// Where the file dialogs open: the folder of the project being edited, else the user's Pictures
// folder, else the home folder. A folder that does not exist (any more) is passed over.
QString DialogStartFolder(const QString& projectFile);

class QtFileDialogs : public FileDialogs {
 public:
  // projectFile answers the path of the project being edited (empty for an unsaved one).
  QtFileDialogs(QWidget* owner, std::function<QString()> projectFile)
      : owner_(owner), projectFile_(std::move(projectFile)) {}
  std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                       bool multiple) override;
  std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                  const QString& suggested) override;
  std::optional<QString> Folder(const QString& title, const QString& start) override;
  std::optional<QColor> Color(const QColor& initial) override;

 private:
  QString StartFolder() const;

  QWidget* owner_;
  std::function<QString()> projectFile_;
};

}  // namespace tessello
