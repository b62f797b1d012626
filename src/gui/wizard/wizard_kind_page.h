#pragma once
// The wizard's kind page: five pictures with captions, one per kind of collage ("Простой",
// "Фигурный", "Спиральный", "Трехмерный", "Мозаика"), a highlight frame behind the chosen one. A
// double click on a picture goes on to the next page.

#include <QWidget>

class QLabel;

namespace tessello {

class WizardKindPage : public QWidget {
  Q_OBJECT
 public:
  // Each kind is pictured by the first shipped template of its kind folder.
  WizardKindPage(const QString& programFolder, QWidget* parent = nullptr);

  int Kind() const { return kind_; }
  static constexpr int kKinds = 5;
  // Moves the highlight frame behind picture kind (0..4) and chooses that kind.
  void SelectKind(int kind);
  QLabel* Picture(int kind) const { return pictures_[kind]; }
  QWidget* Highlight() const { return highlight_; }

 signals:
  void Activated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* pictures_[kKinds] = {};
  QWidget* highlight_ = nullptr;
  int kind_ = 0;
};

}  // namespace tessello
