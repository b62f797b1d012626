/*
 * Builds the about window from labels placed at fixed coordinates on a 550 by 390 window, then
 * sets the message-table texts again and paints a language-specific background under them. The two
 * link labels carry the message key of their web address as a property, and one shared event
 * filter turns a mouse release on either of them into opening that address.
 */
#include "gui/dialogs/about_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "core/language/language.h"
#include "core/support/error_report.h"
#include "core/support/shell.h"
#include "gui/support/language_pictures.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {
// The key is stored rather than the address, so the address is looked up through Msg only when the
// link is clicked.
QLabel* MakeLink(QWidget* parent, const char* name, const QString& text, const char* urlKey) {
  auto* label = new PlainLabel(text, parent);
  label->setObjectName(name);
  QFont f = label->font();
  f.setBold(true);
  f.setUnderline(true);
  label->setFont(f);
  label->setStyleSheet("color: blue;");
  label->setCursor(Qt::PointingHandCursor);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setProperty("urlKey", QString::fromLatin1(urlKey));
  return label;
}

class LinkClickFilter : public QObject {
 public:
  using QObject::QObject;
  // Any mouse button release on a watched label opens its address and is consumed; every other
  // event goes on to the label unchanged.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) {
      OpenInShell(Msg(o->property("urlKey").toString().toLatin1().constData()));
      return true;
    }
    return false;
  }
};
}  // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("AboutForm");
  setWindowTitle("О программе...");
  // The geometries below are hard-coded against this size; the Close button's origin works out to
  // 550 - 24 - 100 = 426 and 390 - 24 - 30 = 336, leaving a 24 pixel margin on the right and
  // bottom.
  setFixedSize(550, 390);

  auto* icon = new PlainLabel(this);
  icon->setObjectName("IconImage");
  QIcon appIcon = QApplication::windowIcon();
  // Falls back to a standard desktop icon when the application has no window icon set.
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_DesktopIcon);
  icon->setPixmap(appIcon.pixmap(48, 48));
  icon->setGeometry(24, 24, 48, 48);

  auto* program = new PlainLabel(Msg("CAPTION_MAIN"), this);
  program->setObjectName("ProgrammLabel");
  QFont bold = program->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 6);
  program->setFont(bold);
  program->setGeometry(88, 24, 430, 32);

  version_ = new PlainLabel(Msg("CAPTION_VERSION") + ": " + kProgramVersion, this);
  version_->setObjectName("VersionLabel");
  version_->setGeometry(88, 60, 430, 20);

  auto* author = new PlainLabel(Msg("CAPTION_AUTHOR") + ": © 2026 Varnholt Labs", this);
  author->setObjectName("AuthorLabel");
  author->setGeometry(88, 82, 430, 20);

  auto* desc = new PlainLabel(
      "ТЕССЕЛЛО - удобная программа для автоматического создания фигурных коллажей. С её помощью "
      "можно подготовить композиции из множества фотографий в различных формах, создавать "
      "трёхмерные коллажи и просто красиво расположить снимки для распечатки.",
      this);
  desc->setObjectName("Label3");
  desc->setWordWrap(true);
  desc->setGeometry(24, 130, 502, 110);

  // Parented to the dialog, so the one filter lives as long as both links that use it.
  auto* filter = new LinkClickFilter(this);
  QLabel* site = MakeLink(this, "Label5", "Сайт программы", "WWW_MAIN");
  site->installEventFilter(filter);
  site->setGeometry(24, 260, 250, 22);
  QLabel* support = MakeLink(this, "Label4", "Техническая поддержка", "WWW_SUPPORT");
  support->installEventFilter(filter);
  support->setGeometry(24, 288, 250, 22);

  auto* close = new QPushButton(Msg("CAPTION_CLOSE"), this);
  close->setObjectName("CloseButton");
  close->setDefault(true);
  close->setGeometry(550 - 24 - 100, 390 - 24 - 30, 100, 30);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // The message table's texts win over the window's own.
  TranslateForm(this);
  // TranslateForm may overwrite these labels, so the composed texts, including the version and
  // rights suffixes, are rebuilt from the message table after it.
  program->setText(Msg("CAPTION_MAIN"));
  version_->setText(Msg("CAPTION_VERSION") + ": " + kProgramVersion);
  author->setText(Msg("CAPTION_AUTHOR") + ": © 2026 Varnholt Labs");
  close->setText(Msg("CAPTION_CLOSE"));
  // Built last, from the final fixed size and the current language, so the picture matches the
  // window pixel for pixel.
  background_ = AboutBackground(size(), CurrentLanguageId());
}

void AboutDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Drawn unscaled at the origin; the child labels paint over it.
  p.drawImage(0, 0, background_);
}

}  // namespace tessello
