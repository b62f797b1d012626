#pragma once
// Pictures and measures that follow the language of the run rather than a text.

#include <QImage>
#include <QPageLayout>
#include <QPixmap>

class QToolButton;

namespace tessello {

// The letters of the text-style buttons for every language but Russian, whose buttons keep
// their own Cyrillic letters: a bold "B" and an italic "I".
QPixmap BoldImage();
QPixmap ItalicImage();

// Gives the bold and italic buttons of a text panel the pictures above, unless the language is
// Russian.
void ApplyTextStylePictures(QToolButton* bold, QToolButton* italic, int languageId);

// The about window's background picture, of the given size: the English one (its wordmark in
// Latin letters) for identifier 0, the built-in one otherwise.
QImage AboutBackground(const QSize& size, int languageId);

// The measure of the print preview's page setup: metric for Russian, inches otherwise.
QPageLayout::Unit PrintMeasureUnit(int languageId);

}  // namespace tessello
