/*
 * Draws the pictures that depend on the run's language rather than on a text. These are the bold
 * and italic letters of the text-style buttons, the about window's background and the print
 * setup's unit. Each is chosen from the language identifier the caller passes.
 */
#include "gui/support/language_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "core/language/language.h"

namespace tessello {

namespace {

// Drawn at twice the button's icon size, so it stays sharp on a high-density screen.
constexpr int kLetterSide = 16;
// The pixmap holds 32 by 32 device pixels for a 16 by 16 logical icon.
constexpr qreal kLetterScale = 2.0;

QPixmap LetterPicture(const QString& letter, bool bold, bool italic) {
  // Painting on a pixmap with a device pixel ratio of 2 uses logical coordinates, so the 16-unit
  // side below fills all 32 pixels.
  QPixmap picture(QSize(kLetterSide, kLetterSide) * kLetterScale);
  picture.setDevicePixelRatio(kLetterScale);
  picture.fill(Qt::transparent);
  QFont font(QStringLiteral("Serif"));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(15);
  font.setBold(bold);
  font.setItalic(italic);
  QPainterPath path;
  // The text is set on its baseline at the origin, so its box lies mostly above y = 0.
  path.addText(0, 0, font, letter);
  const QRectF box = path.boundingRect();
  // Moves the glyph's bounding-box centre to the picture's centre (8, 8). A box centred at (5, −5)
  // is shifted by (3, 13), whatever the font's metrics.
  path.translate(-box.center() + QPointF(kLetterSide, kLetterSide) / 2);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(path, QColor(20, 20, 20));
  return picture;
}

}  // namespace

QPixmap BoldImage() { return LetterPicture(QStringLiteral("B"), true, false); }

QPixmap ItalicImage() { return LetterPicture(QStringLiteral("I"), false, true); }

void ApplyTextStylePictures(QToolButton* bold, QToolButton* italic, int languageId) {
  // Russian buttons are left exactly as they are, texts and style included.
  if (languageId == kRussianLanguageId) return;
  // Each pair holds the button and its freshly drawn picture. The button then shows only the icon,
  // at the logical size the picture was drawn for.
  for (auto [button, picture] : {std::pair{bold, BoldImage()}, std::pair{italic, ItalicImage()}}) {
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(kLetterSide, kLetterSide));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

QImage AboutBackground(const QSize& size, int languageId) {
  // The image starts with undefined pixels, which the full-size gradient fill below covers
  // entirely.
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // A vertical gradient runs from pale blue at the top to white at the foot, with a 6-pixel red
  // band over it along the top edge.
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, QColor(232, 240, 250));
  g.setColorAt(1, QColor(255, 255, 255));
  p.fillRect(picture.rect(), g);
  p.fillRect(QRect(0, 0, size.width(), 6), QColor(200, 40, 40));
  // A faint wordmark along the foot, in the alphabet of the window's language.
  const QString mark =
      languageId == kEnglishLanguageId ? QStringLiteral("TESSELLO") : QString::fromUtf8("ТЕССЕЛЛО");
  QFont font(QStringLiteral("Sans"));
  font.setBold(true);
  // The letter height follows the picture: a 240-pixel-high background gets 30-pixel letters.
  font.setPixelSize(size.height() / 8);
  p.setFont(font);
  // An alpha of 28 out of 255 keeps the wordmark a faint tint of the band's red.
  p.setPen(QColor(200, 40, 40, 28));
  // The text is anchored 16 pixels from the left edge and 10 pixels above the foot.
  p.drawText(QRect(16, 0, size.width(), size.height() - 10), Qt::AlignLeft | Qt::AlignBottom, mark);
  return picture;
}

QPageLayout::Unit PrintMeasureUnit(int languageId) {
  // The page setup knows no centimetre; millimetres are the metric measure it offers.
  return languageId == kRussianLanguageId ? QPageLayout::Millimeter : QPageLayout::Inch;
}

}  // namespace tessello
