#include "gui/dialogs/qt_file_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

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

std::optional<QStringList> QtFileDialogs::OpenFiles(const QString& title, const QString& filter,
                                                    bool multiple) {
  QStringList files;
  if (multiple) {
    files = QFileDialog::getOpenFileNames(owner_, title, QString(), ToQtFilter(filter));
  } else {
    const QString f = QFileDialog::getOpenFileName(owner_, title, QString(), ToQtFilter(filter));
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
  // A bare name is offered in the folder saved to last, or at first in the home folder, rather
  // than wherever the program happened to be started.
  QString start = suggested;
  if (!start.isEmpty() && QFileInfo(start).isRelative())
    start = QDir(lastSaveFolder_.isEmpty() ? QDir::homePath() : lastSaveFolder_).filePath(start);
  dialog.selectFile(start);
  // A name typed without an extension gets the one of the file type chosen.
  dialog.setDefaultSuffix(DefaultSuffixOf(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& f) { dialog.setDefaultSuffix(DefaultSuffixOf(f)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().first();
  lastSaveFolder_ = QFileInfo(chosen).absolutePath();
  return chosen;
}

std::optional<QString> QtFileDialogs::Folder(const QString& title, const QString& start) {
  const QString f = QFileDialog::getExistingDirectory(owner_, title, start);
  if (f.isEmpty()) return std::nullopt;
  return f;
}

std::optional<QColor> QtFileDialogs::Color(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, owner_);
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace tessello
