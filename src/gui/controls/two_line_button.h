#pragma once
// A push button with a picture and two lines of text: a bold caption and a smaller second line
// under it. Used by the start page.

#include <QPixmap>
#include <QPoint>
#include <QPushButton>

namespace tessello {

class TwoLineButton : public QPushButton {
  Q_OBJECT
 public:
  enum class Kind { Custom, Help, Close };

  explicit TwoLineButton(QWidget* parent = nullptr);

  QString Caption2() const { return caption2_; }
  void SetCaption2(const QString& text);
  QPixmap Glyph() const { return glyph_; }
  void SetGlyph(const QPixmap& glyph);
  void SetKind(Kind kind) { kind_ = kind; }
  Kind ButtonKind() const { return kind_; }
  bool Hot() const { return hot_; }

  // Where the picture and the two text lines start, for the given client height and state.
  struct ContentLayout {
    QPoint glyph;
    QPoint caption;   // top-left of the caption's line
    QPoint caption2;  // top-left of the second line
  };
  ContentLayout Layout(bool pressed) const;
  static QFont CaptionFont();
  static QFont Caption2Font();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void nextCheckState() override {}

 private:
  void OnClicked();

  QString caption2_;
  QPixmap glyph_;
  Kind kind_ = Kind::Custom;
  bool hot_ = false;
};

}  // namespace tessello
