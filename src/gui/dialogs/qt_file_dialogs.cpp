#include "gui/dialogs/qt_file_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tessello {

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    // The description may already name its patterns in brackets; Qt reads them from there.
    desc.remove(QRegularExpression("\\s*\\([^)]*\\)\\s*$"));
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    out << desc + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

QString DialogStartFolder(const QString& projectFile) {
  if (!projectFile.isEmpty()) {
    const QFileInfo project(projectFile);
    if (project.absoluteDir().exists()) return project.absolutePath();
  }
  // Qt answers the home folder itself when the desktop names no Pictures folder.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

QString QtFileDialogs::StartFolder() const {
  return DialogStartFolder(projectFile_ ? projectFile_() : QString());
}

std::optional<QStringList> QtFileDialogs::OpenFiles(const QString& title, const QString& filter,
                                                    bool multiple) {
  QStringList files;
  if (multiple) {
    files = QFileDialog::getOpenFileNames(owner_, title, StartFolder(), ToQtFilter(filter));
  } else {
    const QString f =
        QFileDialog::getOpenFileName(owner_, title, StartFolder(), ToQtFilter(filter));
    if (!f.isEmpty()) files << f;
  }
  if (files.isEmpty()) return std::nullopt;
  return files;
}

QString DefaultSuffixOf(const QString& qtFilter) {
  const QRegularExpressionMatch m = QRegularExpression("\\*\\.([A-Za-z0-9]+)").match(qtFilter);
  return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<QString> QtFileDialogs::SaveFile(const QString& title, const QString& filter,
                                               const QString& suggested) {
  QFileDialog dialog(owner_, title, QString(), ToQtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The command asks about replacing once it knows the name it will write (an extension may be
  // added) and whether it may write there at all.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A bare name is offered in the start folder rather than wherever the program happened to be
  // started.
  const QString folder = StartFolder();
  dialog.setDirectory(folder);
  if (!suggested.isEmpty())
    dialog.selectFile(QFileInfo(suggested).isRelative() ? QDir(folder).filePath(suggested)
                                                        : suggested);
  // A name typed without an extension gets the one of the file type chosen.
  dialog.setDefaultSuffix(DefaultSuffixOf(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& f) { dialog.setDefaultSuffix(DefaultSuffixOf(f)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::Folder(const QString& title, const QString& start) {
  const QString f =
      QFileDialog::getExistingDirectory(owner_, title, start.isEmpty() ? StartFolder() : start);
  if (f.isEmpty()) return std::nullopt;
  return f;
}

std::optional<QColor> QtFileDialogs::Color(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, owner_);
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace tessello
