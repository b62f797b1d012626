/*
 * Builds five clickable kind pictures in a three-column grid, with a bold caption under each. Each
 * picture comes from the first template preview listed for its kind, or is a grey placeholder. An
 * orange frame, lowered behind the pictures, marks the chosen kind. The page filters its pictures'
 * events: a press selects, a double click emits Activated, and a move or a show places the frame
 * again, because the picture positions are set by the layout after construction.
 */
#include "gui/wizard/wizard_kind_page.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

#include "core/imageio/picture_reader.h"
#include "core/project/templates.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

const char* const kCaptions[] = {"Простой", "Фигурный", "Спиральный", "Трехмерный", "Мозаика"};
// Keeps the captions in step with kKinds at compile time.
static_assert(std::size(kCaptions) == WizardKindPage::kKinds);
// The pictures in rows of this many.
constexpr int kColumns = 3;
constexpr QSize kPicture(192, 144);
constexpr int kFrame = 4;

QPixmap KindPicture(int kind, const QString& programFolder) {
  QPixmap pixmap(kPicture);
  pixmap.fill(QColor(236, 236, 236));
  const QStringList previews = ListTemplatePreviews(kind, programFolder, QString());
  // With no preview, or one that cannot be loaded, the grey 192 × 144 pixmap is returned.
  if (previews.isEmpty()) return pixmap;
  const Result<Picture> picture = LoadPicture(previews.first());
  if (!picture.ok()) return pixmap;
  return QPixmap::fromImage(
      picture->bitmap.ToImage().scaled(kPicture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

WizardKindPage::WizardKindPage(const QString& programFolder, QWidget* parent) : QWidget(parent) {
  setObjectName("KindSheet");
  highlight_ = new QWidget(this);
  highlight_->setObjectName("KindFrame");
  highlight_->setAutoFillBackground(true);
  QPalette pal = highlight_->palette();
  pal.setColor(QPalette::Window, QColor(255, 160, 0));
  highlight_->setPalette(pal);
  // The picture grown by kFrame on each side: 200 × 152.
  highlight_->resize(kPicture + QSize(2 * kFrame, 2 * kFrame));

  auto* grid = new QGridLayout(this);
  grid->setSpacing(16);
  for (int kind = 0; kind < kKinds; ++kind) {
    auto* picture = new PlainLabel(this);
    picture->setObjectName(QString("KindImage%1").arg(kind));
    picture->setFixedSize(kPicture);
    picture->setPixmap(KindPicture(kind, programFolder));
    picture->setCursor(Qt::PointingHandCursor);
    picture->installEventFilter(this);
    pictures_[kind] = picture;
    auto* caption = new PlainLabel(QString::fromUtf8(kCaptions[kind]), this);
    caption->setObjectName(QString("KindLabel%1").arg(kind));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* cell = new QVBoxLayout;
    cell->addWidget(picture, 0, Qt::AlignHCenter);
    cell->addWidget(caption, 0, Qt::AlignHCenter);
    // Row and column come from the index: kind 4 lands in row 1, column 1.
    grid->addLayout(cell, kind / kColumns, kind % kColumns);
  }
  // Stacked beneath the pictures, so only its 4-pixel border shows around the chosen one.
  highlight_->lower();
}

void WizardKindPage::SelectKind(int kind) {
  if (kind < 0 || kind >= kKinds) return;
  kind_ = kind;
  // Uses the picture's current position, which is only right once the layout has placed it.
  highlight_->move(pictures_[kind]->pos() - QPoint(kFrame, kFrame));
}

bool WizardKindPage::eventFilter(QObject* watched, QEvent* event) {
  for (int kind = 0; kind < kKinds; ++kind) {
    if (watched != pictures_[kind]) continue;
    if (event->type() == QEvent::MouseButtonPress) SelectKind(kind);
    if (event->type() == QEvent::MouseButtonDblClick) emit Activated();
    // Any picture's move places the frame on the chosen kind again, not on the picture that moved.
    if (event->type() == QEvent::Move) SelectKind(kind_);
  }
  // Events are passed on, not consumed.
  return QWidget::eventFilter(watched, event);
}

void WizardKindPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  SelectKind(kind_);
}

}  // namespace tessello
