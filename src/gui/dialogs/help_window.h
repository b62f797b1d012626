#pragma once
// The user guide inside the program: the shipped HTML pages in a browser of our own, so help
// opens whether or not the desktop has a web browser. Links between the guide's pages and to
// its sections stay here; addresses outside it go to the desktop.

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace tessello {

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* owner);

  // Shows the page (a file of the guide) and raises the window.
  void ShowPage(const QString& path);
  QTextBrowser* Browser() const { return browser_; }

  // Whether a link is followed inside the window: a page or picture of the guide, or a section
  // of the page shown; anything else belongs to the desktop.
  static bool StaysInside(const QUrl& link);

 private:
  void FollowLink(const QUrl& link);

  QTextBrowser* browser_ = nullptr;
};

}  // namespace tessello
