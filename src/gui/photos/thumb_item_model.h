#pragma once
// A list of pictures for a thumbnail view: each item a file's full path and its caption, the
// thumbnail fetched from the ThumbnailSource when the view paints it. The photo picker's browser
// and chosen list and the wizard's photo list are such lists.

#include <QAbstractListModel>
#include <QString>
#include <QVector>

namespace tessello {

class ThumbnailSource;

struct ThumbItem {
  QString path;
  QString caption;
  bool operator==(const ThumbItem&) const = default;
};

class ThumbItemModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Roles { PathRole = Qt::UserRole + 1, BrokenRole };

  explicit ThumbItemModel(QObject* parent = nullptr);
  ThumbItemModel(ThumbnailSource* source, QObject* parent);
  ~ThumbItemModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // An item of a file: its path and its name as the caption.
  static ThumbItem ItemOf(const QString& path);

  int Count() const { return int(items_.size()); }
  const QVector<ThumbItem>& Items() const { return items_; }
  ThumbItem At(int row) const { return items_.value(row); }
  QStringList Paths() const;

  // at is clamped to 0 .. Count().
  void Insert(int at, const QVector<ThumbItem>& items);
  void Append(const QVector<ThumbItem>& items) { Insert(Count(), items); }
  void Remove(int row);
  // Removes the rows given, in any order.
  void RemoveRows(QList<int> rows);
  void Clear();
  // The items of another folder: the old ones' pending thumbnails are cancelled.
  void SetItems(const QVector<ThumbItem>& items);
  // The thumbnails of these rows are wanted in this order; those of other rows are not.
  void WantThumbnails(const QList<int>& rows);

 private:
  void ThumbnailReady(const QString& path);

  ThumbnailSource* source_;
  QVector<ThumbItem> items_;
};

}  // namespace tessello
