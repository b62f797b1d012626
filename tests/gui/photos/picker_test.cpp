#include "gui/photos/photo_picker_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <condition_variable>
#include <mutex>

#include "core/imageio/picture_writer.h"
#include "core/support/settings_store.h"
#include "core/support/thread_pool.h"
#include "gui/photos/thumbnail_source.h"
#include "gui/photos/thumbnail_view.h"

namespace tessello {
namespace {

class PickerTest : public ::testing::Test {
 protected:
  PickerTest() {
    for (int i = 0; i < 5; ++i) {
      const QString path = folder.filePath(QString("p%1.jpg").arg(i));
      EXPECT_TRUE(SavePicture(Bitmap32(60 + i, 40, 0xFF000000u | (0x2040 * i)), path).ok());
      photos << path;
    }
    QFile broken(folder.filePath("zz-broken.jpg"));
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    photos << broken.fileName();
    QFile notes(folder.filePath("notes.txt"));
    EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
  }
  template <class T>
  T* Get(PhotoPickerDialog& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The chosen list's paths.
  static QStringList Chosen(const PhotoPickerDialog& form) {
    QStringList out;
    for (const ThumbItem& item : form.Chosen()) out << item.path;
    return out;
  }

  QTemporaryDir folder, empty;
  QStringList photos;
  MemorySettingsStore store;
};

TEST_F(PickerTest, AFolderFillsTheBrowserAndTheButtonsFollow) {
  PhotoPickerDialog form(&store);
  ASSERT_TRUE(form.SelectFolder(folder.path()));
  EXPECT_EQ(form.BrowserModel()->Paths(), photos);  // pictures only, by name
  EXPECT_EQ(form.ImageBrowser()->SelectedRow(), 0);
  EXPECT_TRUE(Get<QToolButton>(form, "AddButton")->isEnabled());
  EXPECT_TRUE(Get<QToolButton>(form, "AddAllButton")->isEnabled());
  EXPECT_TRUE(Get<QLabel>(form, "FileHelpLabel")->isHidden());
  // Nothing chosen yet: nothing to remove, nothing to confirm.
  for (const char* name : {"DeleteButton", "ClearButton"})
    EXPECT_FALSE(Get<QToolButton>(form, name)->isEnabled()) << name;
  EXPECT_FALSE(Get<QPushButton>(form, "BitBtn2")->isEnabled());
  EXPECT_FALSE(Get<QLabel>(form, "DragHelp")->isHidden());
  EXPECT_EQ(Get<QLabel>(form, "CountLabel")->text(), "Добавлено фотографий: 0");

  form.onAddAllClicked();
  EXPECT_EQ(Chosen(form), photos);
  EXPECT_EQ(Get<QLabel>(form, "CountLabel")->text(), "Добавлено фотографий: 6");
  EXPECT_TRUE(Get<QPushButton>(form, "BitBtn2")->isEnabled());
  EXPECT_TRUE(Get<QLabel>(form, "DragHelp")->isHidden());

  // A folder without pictures says so.
  ASSERT_TRUE(form.SelectFolder(empty.path()));
  EXPECT_EQ(form.BrowserModel()->Count(), 0);
  EXPECT_FALSE(Get<QLabel>(form, "FileHelpLabel")->isHidden());
  EXPECT_FALSE(Get<QToolButton>(form, "AddButton")->isEnabled());
  EXPECT_FALSE(Get<QToolButton>(form, "AddAllButton")->isEnabled());

  // Emptying the chosen list disables OK and the removing buttons again.
  form.onClearClicked();
  EXPECT_FALSE(Get<QPushButton>(form, "BitBtn2")->isEnabled());
  EXPECT_FALSE(Get<QToolButton>(form, "ClearButton")->isEnabled());
  EXPECT_FALSE(Get<QLabel>(form, "DragHelp")->isHidden());
}

TEST_F(PickerTest, AddingAdvancesAndDeletingSelectsTheNeighbour) {
  PhotoPickerDialog form(&store);
  form.SelectFolder(folder.path());
  form.onAddClicked();  // p0, then p1 is selected
  form.onAddClicked();
  EXPECT_EQ(form.ImageBrowser()->SelectedRow(), 2);
  // On the last item: appended, and the selection goes back to the first.
  form.ImageBrowser()->SelectRow(5);
  form.onAddClicked();
  EXPECT_EQ(form.ImageBrowser()->SelectedRow(), 0);
  // The same photo twice stands twice.
  form.onBrowserDoubleClicked();
  form.onBrowserDoubleClicked();
  EXPECT_EQ(Chosen(form), (QStringList{photos[0], photos[1], photos[5], photos[0], photos[0]}));
  EXPECT_EQ(form.ImageBrowser()->SelectedRow(), 0);  // a double click keeps the selection
  EXPECT_EQ(form.ImageList()->SelectedRow(), 4);     // the newest is selected

  // Deleting item 3 selects item 2; deleting the first selects the last remaining one.
  form.ImageList()->SelectRow(3);
  form.onDeleteClicked();
  EXPECT_EQ(form.ImageList()->SelectedRow(), 2);
  form.ImageList()->SelectRow(0);
  QTest::keyClick(form.ImageList(), Qt::Key_Delete);
  EXPECT_EQ(Chosen(form), (QStringList{photos[1], photos[5], photos[0]}));
  EXPECT_EQ(form.ImageList()->SelectedRow(), 2);
}

TEST_F(PickerTest, DroppedPhotosGoInWhereTheyFallInTheOrderSelected) {
  PhotoPickerDialog form(&store);
  form.show();
  form.SelectFolder(folder.path());
  form.ImageBrowser()->SelectRow(1);
  form.onAddClicked();
  form.onAddClicked();
  form.onAddClicked();  // p1, p2, p3
  QCoreApplication::processEvents();
  // Items selected in the order 4, 0, 2.
  auto* selection = form.ImageBrowser()->selectionModel();
  selection->select(form.BrowserModel()->index(4), QItemSelectionModel::ClearAndSelect);
  selection->select(form.BrowserModel()->index(0), QItemSelectionModel::Select);
  selection->select(form.BrowserModel()->index(2), QItemSelectionModel::Select);
  EXPECT_EQ(form.ImageBrowser()->SelectionOrder(), (QList<int>{4, 0, 2}));
  // Dropped on chosen item 2: they become items 2, 3 and 4.
  const QRect target = form.ImageList()->visualRect(form.ChosenModel()->index(2));
  form.onChosenListDropped(target.center());
  EXPECT_EQ(Chosen(form),
            (QStringList{photos[1], photos[2], photos[4], photos[0], photos[2], photos[3]}));
  EXPECT_FALSE(form.ImageBrowser()->selectionModel()->hasSelection());
  // Dragged back onto the browser, the chosen list's selected photo goes.
  form.ImageList()->SelectRow(0);
  form.onBrowserDropped();
  EXPECT_EQ(form.ChosenModel()->Count(), 5);
}

TEST_F(PickerTest, DropIndexFromTheGrid) {
  const QSize cell(120, 146);
  struct Case {
    QPoint at, scroll;
    int gap, clientWidth, count, index;
  };
  const Case cases[] = {
      {{10, 10}, {0, 0}, 4, 500, 20, 0},   {{130, 10}, {0, 0}, 4, 500, 20, 1},  // pitch 124
      {{10, 160}, {0, 0}, 4, 500, 20, 4},   // second row of four columns
      {{10, 10}, {0, 156}, 4, 500, 20, 4},  // scrolled down one row
      {{499, 10}, {0, 0}, 4, 500, 20, 4},   // right of the last column: its end
      {{10, 900}, {0, 0}, 4, 500, 6, 6},    // below the items: the end
      {{10, 300}, {0, 0}, 0, 100, 20, 1},   // narrower than a thumbnail: one column
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThumbnailView::DropIndex(c.at, c.scroll, cell, c.gap, 10, c.clientWidth, c.count),
              c.index)
        << c.at.x() << "," << c.at.y();
}

TEST_F(PickerTest, GapsSpreadTheSpareWidth) {
  struct Case {
    int width, gap, columns;
  };
  const Case cases[] = {{500, 4, 4}, {480, 0, 4}, {359, 39, 2}, {119, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    const ThumbnailView::Grid g = ThumbnailView::GridFor(c.width, 120);
    EXPECT_EQ(g.gap, c.gap) << c.width;
    EXPECT_EQ(g.columns, c.columns) << c.width;
  }
}

TEST_F(PickerTest, SizeStateAndFolderAreRemembered) {
  {
    PhotoPickerDialog form(&store);
    form.resize(700, 400);
    form.SelectFolder(folder.path());
  }
  EXPECT_EQ(store.ReadInt("opW"), 700);
  EXPECT_EQ(store.ReadInt("opH"), 400);
  EXPECT_EQ(store.ReadInt("opWS"), 0);
  EXPECT_EQ(store.ReadString("Path"), folder.path());
  {
    PhotoPickerDialog form(&store);
    EXPECT_EQ(form.size(), QSize(700, 400));
    EXPECT_EQ(form.CurrentFolder(), folder.path());
    EXPECT_EQ(form.BrowserModel()->Count(), 6);
  }
  // Maximised: the stored size is not applied. A folder that is gone is ignored.
  store.WriteInt("opWS", 2);
  store.WriteInt("opW", 333);
  store.WriteString("Path", folder.path() + "/gone");
  PhotoPickerDialog form(&store);
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_NE(form.width(), 333);
  EXPECT_NE(form.CurrentFolder(), folder.path() + "/gone");
  // Minimised, it would block the editor out of sight: it opens as a normal window.
  store.WriteInt("opWS", 1);
  PhotoPickerDialog again(&store);
  EXPECT_FALSE(again.windowState() & Qt::WindowMinimized);
  EXPECT_EQ(again.width(), 333);
}

TEST_F(PickerTest, ThumbnailsArriveAndABrokenPictureIsMarked) {
  PhotoPickerDialog form(&store);
  form.show();
  form.SelectFolder(folder.path());
  ThumbItemModel* model = form.BrowserModel();
  // Asking is what the view does as it paints.
  for (int i = 0; i < model->Count(); ++i) model->data(model->index(i), Qt::DecorationRole);
  ThumbnailSource::Shared().WaitForIdle();
  for (int i = 0; i < 5; ++i) {
    const QImage thumb = model->data(model->index(i), Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(thumb.size(), QSize(60 + i, 40)) << i;  // small pictures keep their size
    EXPECT_FALSE(model->data(model->index(i), ThumbItemModel::BrokenRole).toBool());
  }
  EXPECT_TRUE(model->data(model->index(5), Qt::DecorationRole).value<QImage>().isNull());
  EXPECT_TRUE(model->data(model->index(5), ThumbItemModel::BrokenRole).toBool());
  // The broken tile says why: its path, then the reader's reason.
  const QString path = model->data(model->index(5), ThumbItemModel::PathRole).toString();
  const QString tip = model->data(model->index(5), Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.startsWith(path)) << tip.toStdString();
  EXPECT_GT(tip.size(), path.size() + 2) << tip.toStdString();
  EXPECT_EQ(model->data(model->index(0), Qt::ToolTipRole).toString(),
            model->data(model->index(0), ThumbItemModel::PathRole).toString());
}

TEST_F(PickerTest, WantedRowsAreTheVisibleThenTheScreenBelowThenTheScreenAbove) {
  struct Case {
    int first, last, count;
    QList<int> rows;
  } cases[] = {
      {0, 2, 10, {0, 1, 2, 3, 4, 5}},
      {4, 5, 10, {4, 5, 6, 7, 3, 2}},
      {8, 9, 10, {8, 9, 7, 6}},
      {2, 12, 5, {2, 3, 4, 1, 0}},  // a last row beyond the list
      {-1, -1, 10, {}},             // nothing visible
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThumbnailView::WantedRows(c.first, c.last, c.count), c.rows) << c.first;
}

// The pool is kept busy while the wishes change, then one worker makes the thumbnails: they come
// in the order last wanted, what is no longer wanted never comes, and nothing comes twice.
TEST_F(PickerTest, ThumbnailsComeAsWantedAndOnlyOnce) {
  QTemporaryDir many;
  QStringList paths;
  for (int i = 0; i < 8; ++i) {
    paths << many.filePath(QString("m%1.jpg").arg(i));
    ASSERT_TRUE(SavePicture(Bitmap32(50, 30, 0xFF102030u * (i + 1)), paths.last()).ok());
  }
  ThreadPool& pool = ThreadPool::Instance();
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  bool releaseOne = false, releaseRest = false;
  for (int i = 0; i < pool.Size(); ++i) {
    pool.Submit(
        [&, first = i == 0] {
          std::unique_lock lock(mutex);
          ++running;
          changed.notify_all();
          changed.wait(lock, [&] { return first ? releaseOne : releaseRest; });
          --running;
          changed.notify_all();
        },
        kBandPriority);
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return running == pool.Size(); });
  }
  ThumbnailSource source;
  QStringList arrived;
  QObject::connect(&source, &ThumbnailSource::Ready, [&](const QString& p) { arrived << p; });
  const int a = 0, b = 0;
  source.Want(&a, paths);                           // a whole screen
  source.Want(&a, {paths[3], paths[2], paths[1]});  // scrolled: these, most wanted first
  {
    std::lock_guard lock(mutex);
    releaseOne = true;
  }
  changed.notify_all();
  source.WaitForIdle();
  {
    std::lock_guard lock(mutex);
    releaseRest = true;
  }
  changed.notify_all();
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return running == 0; });
  }
  EXPECT_EQ(arrived, (QStringList{paths[3], paths[2], paths[1]}));
  // Another list wanting the same pictures gets them at once; only the new one is made.
  arrived.clear();
  source.Want(&b, {paths[1], paths[2], paths[3], paths[0]});
  source.WaitForIdle();
  EXPECT_EQ(arrived, QStringList{paths[0]});
  EXPECT_FALSE(source.Get(paths[3], &b).isNull());
}

}  // namespace
}  // namespace tessello
