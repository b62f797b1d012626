/*
 * A push button that draws its own content over the style's bevel: an optional glyph on the left,
 * the button text in a bold caption font beside it, a second caption in a smaller font below, and
 * a focus frame inset from the edges. Layout places the glyph and both captions, and paintEvent
 * and sizeHint share its measures. The enter and leave events keep the hover state that paintEvent
 * passes to the style. A click on a Close-kind button closes its window.
 */
#include "gui/controls/two_line_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tessello {

TwoLineButton::TwoLineButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  connect(this, &QPushButton::clicked, this, &TwoLineButton::OnClicked);
}

void TwoLineButton::SetCaption2(const QString& text) {
  if (text == caption2_) return;
  caption2_ = text;
  update();
}

void TwoLineButton::SetGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  update();
}

QFont TwoLineButton::CaptionFont() {
  QFont f("Arial");
  f.setPointSize(12);
  f.setBold(true);
  return f;
}

QFont TwoLineButton::Caption2Font() {
  QFont f("Arial");
  f.setPointSize(10);
  return f;
}

TwoLineButton::ContentLayout TwoLineButton::Layout(bool pressed) const {
  const int gw = glyph_.isNull() ? 0 : glyph_.width();
  const int gh = glyph_.isNull() ? 0 : glyph_.height();
  int x0 = 16;
  int y0 = (height() - gh) / 2;
  // When pressed, the content shifts one pixel right and one pixel down.
  if (pressed) {
    x0 = 17;
    y0 += 1;
  }
  const int textHeight2 = QFontMetrics(Caption2Font()).height();
  ContentLayout l;
  l.glyph = QPoint(x0, y0);
  l.caption = QPoint(x0 + gw + 8, y0 + 3);
  // The second caption's bottom sits 3 pixels above the glyph's bottom. A height of 56 and a
  // 32-pixel glyph give y0 = 12, which puts the first caption at y 15.
  l.caption2 = QPoint(x0 + gw + 8, y0 + gh - textHeight2 - 3);
  return l;
}

QSize TwoLineButton::sizeHint() const {
  const int gw = glyph_.isNull() ? 0 : glyph_.width();
  const int gh = glyph_.isNull() ? 0 : glyph_.height();
  const int tw = std::max(QFontMetrics(CaptionFont()).horizontalAdvance(text()),
                          QFontMetrics(Caption2Font()).horizontalAdvance(caption2_));
  // The wider of the two captions sets the width, between the fixed 16-pixel sides and the 8-pixel
  // gap; the height is at least 56.
  return QSize(16 + gw + 8 + tw + 16, std::max(gh + 16, 56));
}

void TwoLineButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // Cleared so the bevel draws no label or icon of its own under the painted content.
  opt.text.clear();
  opt.icon = QIcon();
  const bool pressed = isDown();
  if (hot_ && isEnabled()) opt.state |= QStyle::State_MouseOver;
  p.drawControl(QStyle::CE_PushButtonBevel, opt);

  const ContentLayout l = Layout(pressed);
  if (!glyph_.isNull() && glyph_.width() > 0) p.drawPixmap(l.glyph, glyph_);

  const QColor textColor = isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                                       : palette().color(QPalette::Disabled, QPalette::WindowText);
  p.setPen(textColor);
  p.setFont(CaptionFont());
  p.drawText(QRect(l.caption, QSize(width() - l.caption.x(), height())),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
  p.setFont(Caption2Font());
  p.drawText(QRect(l.caption2, QSize(width() - l.caption2.x(), height())),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption2_);

  if (hasFocus()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = rect().adjusted(4, 4, -4, -4);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
  }
}

void TwoLineButton::enterEvent(QEnterEvent* event) {
  hot_ = true;
  update();
  QPushButton::enterEvent(event);
}

void TwoLineButton::leaveEvent(QEvent* event) {
  hot_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void TwoLineButton::OnClicked() {
  if (kind_ == Kind::Close) {
    if (QWidget* w = window()) w->close();
  }
  // A help button has no help topics to open on this platform; the click goes on as usual.
}

}  // namespace tessello
