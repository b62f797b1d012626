#pragma once
// The start page shown in the middle of the window while there is no canvas: the program's
// caption (a link to its web site), a big button for each start command, and the four most
// recent projects. Files dropped on it are handed on to be opened.

#include <QFrame>

class QLabel;

namespace tessello {

class CommandTable;
struct RecentMenu;

class StartPage : public QFrame {
  Q_OBJECT
 public:
  // A button is made for each start command that the table has.
  StartPage(CommandTable& commands, QWidget* parent);

  // Fills the recent-project labels; labels without a project read CAPTION_EMPTY, disabled.
  void ShowRecent(const RecentMenu& menu);

 signals:
  // A recent-project label was clicked: its index in the recent list.
  void recentChosen(int listIndex);
  void captionClicked();
  // Local files or folders were dropped on the page, in the order dropped.
  void filesDropped(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AddCommandButtons(CommandTable& commands);
  void SetCaptionUnderlined(bool underline);

  QLabel* captionShadow_;
  QLabel* caption_;
  QLabel* oldProjectLabels_[4];
};

}  // namespace tessello
