#pragma once
// The photo list as a thumbnail view's model: one row per photo path of the collage's list, in
// its order. Thumbnails come from the shared thumbnail source and appear when ready, so a list
// of thousands of photos scrolls without waiting for the disk.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <functional>

namespace tessello {

class PhotoListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kThumbSize = 96;
  // The same roles as the other thumbnail lists, so one view draws them all.
  enum Roles { PathRole = Qt::UserRole + 1, BrokenRole };

  // The model shows and edits this list (owned by the collage).
  explicit PhotoListModel(QStringList* photos, QObject* parent = nullptr);
  ~PhotoListModel() override;

  // A photo dragged out of the list carries its path under this type.
  static constexpr const char* kPhotoMimeType = "application/x-tessello-photo";

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int Count() const { return int(photos_->size()); }
  // The path of photo i, empty for an index outside the list.
  QString PathAt(int i) const;
  void Insert(int at, const QStringList& paths);
  void Append(const QStringList& paths);
  void Remove(int row);
  void Clear();
  // The list was replaced from outside (a project was opened).
  void Reset();
  // A mark put after a photo's caption ("×2" for a photo marked large), none when empty.
  void SetBadge(std::function<QString(const QString& path)> badge) { badge_ = std::move(badge); }
  // The marks changed: every caption is shown again.
  void BadgesChanged();
  // The photos the last build could not read, each with why: marked broken, the reason in the
  // tool tip.
  void MarkUnreadable(const QHash<QString, QString>& reasons);

  // The thumbnail when it is ready; asks for it otherwise.
  QImage Thumbnail(const QString& path) const;
  // Waits for every pending thumbnail (tests and shutdown).
  void WaitForThumbnails();

 private:
  void ThumbnailReady(const QString& path);

  QStringList* photos_;
  std::function<QString(const QString&)> badge_;
  QHash<QString, QString> unreadable_;
};

}  // namespace tessello
