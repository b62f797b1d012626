/*
 * Shows the start panel, a fixed 480×400 white frame whose widgets are placed by absolute
 * geometry. It holds a two-label caption, big buttons that trigger the window's actions found by
 * command name, and four recent-project labels that ShowRecent fills. The frame is the event
 * filter of the front caption label and the recent labels: hovering underlines them and a release
 * emits captionClicked or recentChosen with the label's list index. Dragging local files onto the
 * panel emits filesDropped with their paths.
 */
#include "gui/mainwindow/start_page.h"

#include <QAction>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include "core/project/recent_projects.h"
#include "gui/controls/two_line_button.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

// The big buttons, top to bottom, each running a command of the window.
struct StartButton {
  const char* name;
  // The name under which CommandTable::Find looks up the action.
  const char* command;
  const char* caption;
  // The smaller second line that TwoLineButton shows under the caption.
  const char* caption2;
  QStyle::StandardPixmap icon;
};
// Array order is screen order, top to bottom.
const StartButton kStartButtons[] = {
    {"NewProjectButton", "NewProjectItem", "Новый проект",
     "Создание коллажа из Ваших фотографий...", QStyle::SP_FileIcon},
    {"OpenProjectButton", "OpenProjectItem", "Открыть файл проекта",
     "Открытие ранее созданного проекта...", QStyle::SP_DialogOpenButton},
};

// Buttons are 64 high, so a step of 74 leaves a 10-pixel gap: the tops are at 72 and 146.
constexpr int kButtonTop = 72, kButtonStep = 74;

// The local files a drag carries; a drag of anything else (web links, text) carries none.
QStringList LocalFiles(const QMimeData* data) {
  QStringList paths;
  // A drag without mime data carries no files.
  if (!data) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

void SetUnderlined(QLabel* label, bool underline) {
  QFont f = label->font();
  f.setUnderline(underline);
  label->setFont(f);
}

}  // namespace

StartPage::StartPage(CommandTable& commands, QWidget* parent)
    : QFrame(parent),
      captionShadow_(new PlainLabel("Автоматический коллаж", this)),
      caption_(new PlainLabel("Автоматический коллаж", this)) {
  setObjectName("ActionPanel");
  setFrameShape(QFrame::StyledPanel);
  // The white palette colour fills the background only because auto-fill is on.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Every geometry below assumes this fixed size.
  setFixedSize(480, 400);
  // Without this the frame gets no drag or drop events.
  setAcceptDrops(true);

  // The caption is drawn twice, grey under blue, one pixel apart, as a shadow.
  captionShadow_->setObjectName("CaptionLabel1");
  QFont big = captionShadow_->font();
  big.setPointSize(18);
  big.setBold(true);
  captionShadow_->setFont(big);
  captionShadow_->setStyleSheet("color: #b0b0b0;");
  captionShadow_->setGeometry(25, 21, 440, 36);
  caption_->setObjectName("CaptionLabel2");
  caption_->setFont(big);
  caption_->setStyleSheet("color: #1f4e9a;");
  caption_->setCursor(Qt::PointingHandCursor);
  caption_->setGeometry(24, 20, 440, 36);
  // Only the front label is filtered; hover and click on the caption go through it.
  caption_->installEventFilter(this);

  AddCommandButtons(commands);

  auto* recent = new PlainLabel("Недавние проекты:", this);
  recent->setObjectName("RecentLabel");
  QFont bold = recent->font();
  bold.setBold(true);
  recent->setFont(bold);
  recent->setGeometry(24, 228, 300, 22);
  for (int i = 1; i <= 4; ++i) {
    auto* icon = new PlainLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    // Slot i is 26 pixels below slot i−1; slot 1's icon is at y 258 and its label at 256.
    icon->setGeometry(30, 232 + i * 26, 16, 16);
    auto* l = new PlainLabel(Msg("CAPTION_EMPTY"), this);
    l->setObjectName(QString("OldProjectLabel%1").arg(i));
    // A slot stays disabled and shows the empty caption until ShowRecent fills it.
    l->setEnabled(false);
    l->setGeometry(52, 230 + i * 26, 400, 20);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    oldProjectLabels_[i - 1] = l;
  }
}

void StartPage::AddCommandButtons(CommandTable& commands) {
  int top = kButtonTop;
  for (const StartButton& start : kStartButtons) {
    QAction* action = commands.Find(start.command);
    // A missing action leaves no button and no gap; the next button takes its place.
    if (!action) continue;
    auto* button = new TwoLineButton(this);
    button->setObjectName(start.name);
    button->setText(start.caption);
    button->SetCaption2(start.caption2);
    button->SetGlyph(style()->standardIcon(start.icon).pixmap(40, 40));
    button->setGeometry(24, top, 432, 64);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    top += kButtonStep;
  }
}

void StartPage::ShowRecent(const RecentMenu& menu) {
  for (int j = 1; j <= 4; ++j) {
    QLabel* l = oldProjectLabels_[j - 1];
    // Menu items beyond the four slots are not shown; slots beyond labelCount are cleared and
    // disabled.
    if (j <= menu.labelCount) {
      const RecentMenuItem& item = menu.menuItems[size_t(j - 1)];
      l->setText(item.fileName);
      // The tag keeps the item's list index, which a click sends with recentChosen.
      l->setProperty("Tag", item.listIndex);
      l->setEnabled(true);
    } else {
      l->setText(Msg("CAPTION_EMPTY"));
      l->setProperty("Tag", -1);
      l->setEnabled(false);
    }
  }
}

void StartPage::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without any local file is not accepted, so it cannot be dropped here.
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void StartPage::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Only the local paths are sent; web links in the same drag are left out.
  emit filesDropped(paths);
}

void StartPage::SetCaptionUnderlined(bool underline) {
  SetUnderlined(captionShadow_, underline);
  SetUnderlined(caption_, underline);
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == caption_) {
    if (event->type() == QEvent::Enter) SetCaptionUnderlined(true);
    if (event->type() == QEvent::Leave) SetCaptionUnderlined(false);
    if (event->type() == QEvent::MouseButtonRelease) {
      // The release is consumed after emitting, so the label does not handle it again; Enter and
      // Leave go on to the base filter.
      emit captionClicked();
      return true;
    }
    return QFrame::eventFilter(watched, event);
  }
  for (QLabel* l : oldProjectLabels_) {
    if (watched != l) continue;
    // Empty, disabled slots never underline on hover, but leaving always removes the underline.
    if (event->type() == QEvent::Enter && l->isEnabled()) SetUnderlined(l, true);
    if (event->type() == QEvent::Leave) SetUnderlined(l, false);
    // A click on a disabled slot emits nothing and goes on to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && l->isEnabled()) {
      emit recentChosen(l->property("Tag").toInt());
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tessello
