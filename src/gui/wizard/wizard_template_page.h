#pragma once
// The wizard's template page: the previews of the chosen kind's templates, the shipped ones
// first, then the user's own. A double click on one goes on to the next page.

#include <QWidget>

class QStandardItemModel;

namespace tessello {

class ThumbnailView;

class WizardTemplatePage : public QWidget {
  Q_OBJECT
 public:
  WizardTemplatePage(const QString& programFolder, const QString& userFolder,
                     QWidget* parent = nullptr);

  // Empties the view and fills it with the previews of kind (0..3).
  void Fill(int kind);
  void SelectFirst();
  // The selected preview's path, or empty.
  QString SelectedPreview() const;
  int Count() const;
  ThumbnailView* View() const { return view_; }

 signals:
  void Activated();

 private:
  QString programFolder_, userFolder_;
  QStandardItemModel* model_ = nullptr;
  ThumbnailView* view_ = nullptr;
};

}  // namespace tessello
