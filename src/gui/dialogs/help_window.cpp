#include "gui/dialogs/help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/support/shell.h"
#include "gui/support/texts.h"

namespace tessello {

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("HelpWindow");
  // A guide beside the collage, not in front of it: the window keeps working while it is open.
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  // Links are followed by hand: QTextBrowser would try to show a web page itself and fail.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  layout->addWidget(browser_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(Msg("CAPTION_CLOSE"), QDialogButtonBox::RejectRole);
  close->setObjectName("HelpCloseButton");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(browser_->documentTitle()); });
  resize(760, 640);
}

void HelpWindow::ShowPage(const QString& path) {
  browser_->setSource(QUrl::fromLocalFile(path));
  show();
  raise();
  activateWindow();
}

bool HelpWindow::StaysInside(const QUrl& link) { return link.isRelative() || link.isLocalFile(); }

void HelpWindow::FollowLink(const QUrl& link) {
  if (!StaysInside(link)) {
    OpenInShell(link.toString());
    return;
  }
  const QUrl target = browser_->source().resolved(link);
  // A section of the page shown only scrolls; setSource would reload the page first.
  if (target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment)) {
    browser_->scrollToAnchor(target.fragment());
    return;
  }
  browser_->setSource(target);
}

}  // namespace tessello
