#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layouts/plan.h"
#include "core/locale/messages.h"
#include "support/scripted_ui.h"

namespace tessello {
namespace {

// Small photos of distinct colours on disk, and one that is not a picture at all.
struct Photos {
  QTemporaryDir dir;
  QStringList files;
  QString bad;
  explicit Photos(int n) {
    for (int i = 0; i < n; ++i) {
      QImage img(40 + 8 * i, 30, QImage::Format_RGB32);
      img.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
      const QString f = dir.filePath(QStringLiteral("p%1.png").arg(i));
      img.save(f);
      files << f;
    }
    bad = dir.filePath(QStringLiteral("broken.jpg"));
    QFile b(bad);
    b.open(QIODevice::WriteOnly);
    b.write("this is no picture at all");
  }
};

struct Doc {
  testing::ScriptedUi host{MsgResult::Ok};
  CollageDocument doc{&host};
  Doc(const QStringList& photos, int rows, int cols, int W = 400, int H = 300) {
    doc.photos = photos;
    doc.settings.collageType = 7;
    doc.settings.W = W;
    doc.settings.H = H;
    doc.settings.rows = int16_t(rows);
    doc.settings.cols = int16_t(cols);
    doc.settings.doubled = false;
    doc.canvas = Bitmap32(W, H, 0xFFFFFFFF);
  }
  QStringList FileNames() const {
    QStringList out;
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (auto* l = dynamic_cast<ImageLayer*>(doc.layers.At(i))) out << l->FileName;
    return out;
  }
};

TEST(BuildDriver, GridBuildsOneLayerPerCellAndReportsTheCount) {
  Photos p(3);
  Doc d(p.files, 2, 3);
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.doc.settings.photoCount, 3);
  // Photos wrap round the list, down each column first.
  EXPECT_EQ(d.FileNames(),
            (QStringList{p.files[0], p.files[1], p.files[2], p.files[0], p.files[1], p.files[2]}));
  EXPECT_EQ(d.host.progressMax, 6);
  EXPECT_EQ(d.host.begun, 1);
  EXPECT_EQ(d.host.ended, 1);
  EXPECT_TRUE(d.host.asked.isEmpty());
  EXPECT_EQ(d.doc.imagesStatus, MessageText("CAPTION_COUNT_IMAGES") + ": 6");
  EXPECT_TRUE(d.doc.Modified);
  const auto* cell = d.doc.layers.At(5);
  EXPECT_EQ(cell->location, (FloatRect{200, 200, 400, 300}));
  EXPECT_EQ(cell->bitmap.Width(), 200);
  EXPECT_EQ(cell->bitmap.Height(), 100);
}

TEST(BuildDriver, EmptyPhotoListStillBuildsWithTheBlankPicture) {
  Doc d({}, 1, 1);
  EXPECT_EQ(d.doc.GetPhotoFileName(0), BlankPicturePath());
  EXPECT_EQ(d.doc.GetPhotoFileName(99), BlankPicturePath());
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.doc.settings.photoCount, 1);
}

TEST(BuildDriver, PhotoIndexWrapsRoundTheList) {
  Doc d({"a", "b", "c"}, 1, 1);
  EXPECT_EQ(d.doc.GetPhotoFileName(7), "b");
  EXPECT_EQ(d.doc.GetPhotoFileName(3), "a");
}

// A photo that cannot be read costs only its own cells: the build places every other photo, lists
// the bad one once (however many cells it had) with the reader's reason, and succeeds; the caller
// tells the list in one warning.
TEST(BuildDriver, AnUnreadablePhotoIsLeftOutAndTheBuildGoesOn) {
  Photos p(2);
  Doc d({p.files[0], p.bad, p.files[1]}, 2, 3);
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.FileNames(), (QStringList{p.files[0], p.files[1], p.files[0], p.files[1]}));
  ASSERT_EQ(d.doc.skippedPhotos.size(), 1u);
  EXPECT_EQ(d.doc.skippedPhotos[0].file, p.bad);
  EXPECT_FALSE(d.doc.skippedPhotos[0].reason.isEmpty());
  EXPECT_TRUE(d.host.asked.isEmpty()) << "the caller tells it";
  EXPECT_EQ(d.host.ended, 1);
  EXPECT_EQ(d.doc.imagesStatus, MessageText("CAPTION_COUNT_IMAGES") + ": 4");
  const FailureNotice notice = SkippedPhotosNotice(d.doc.skippedPhotos);
  EXPECT_TRUE(notice.text.startsWith(MessageText("MSG_PHOTOS_SKIPPED") + "\n\n" + p.bad + "\n"))
      << notice.text.toStdString();
  EXPECT_EQ(notice.flags, mb::Ok | mb::IconWarning);
  EXPECT_TRUE(SkippedPhotosNotice({}).text.isEmpty());
  // The next build starts its list afresh.
  d.doc.photos.removeAt(1);
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_TRUE(d.doc.skippedPhotos.empty());
}

// A mosaic fills its page: a photo that cannot be read leaves no hole where its cell would be,
// the page is laid out from the others.
TEST(BuildDriver, AMosaicIsLaidOutAgainWithoutAnUnreadablePhoto) {
  Photos p(3);
  auto build = [&](const QStringList& photos) {
    Doc d(photos, 1, 1);
    d.doc.settings.collageType = collage_type::Mosaic;
    d.doc.settings.mosaicGap = 4;
    EXPECT_TRUE(d.doc.DoCollage(true).ok());
    std::map<QString, FloatRect> places;
    for (int i = 0; i < d.doc.layers.Count(); ++i)
      if (auto* l = dynamic_cast<ImageLayer*>(d.doc.layers.At(i)))
        places[l->FileName] = l->location;
    EXPECT_EQ(d.doc.skippedPhotos.size(), size_t(photos.contains(p.bad)));
    return places;
  };
  const auto withBad = build({p.files[0], p.bad, p.files[1], p.files[2]});
  EXPECT_EQ(withBad.size(), 3u);
  EXPECT_EQ(withBad, build(p.files)) << "as if the bad photo had not been in the list";
}

TEST(BuildDriver, GridWithoutRowsIsReportedNotBuilt) {
  Photos p(1);
  Doc d(p.files, 0, 2);
  const Status error = d.doc.DoCollage(true);
  EXPECT_EQ(error.kind(), ErrorKind::Invalid);
  EXPECT_TRUE(error.text().contains(MessageText("ERR_INDEX_GRID_COUNT").section('(', 0, 0)))
      << error.text().toStdString();
  EXPECT_EQ(d.doc.layers.Count(), 0);
  EXPECT_TRUE(d.host.asked.isEmpty());
  EXPECT_EQ(d.doc.imagesStatus, MessageText("CAPTION_COUNT_IMAGES") + ": ...");
}

TEST(BuildDriver, StopKeepsThePhotoLayersMadeSoFar) {
  Photos p(4);
  Doc d(p.files, 3, 3);
  // The Stop button is pressed while the third cell's messages are pumped.
  d.host.onPump = [&](int) {
    if (!d.host.progress.empty() && d.host.progress.back() == 2) d.host.shownStop.Stop();
  };
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.doc.layers.Count(), 2);
  EXPECT_EQ(d.doc.imagesStatus, MessageText("CAPTION_COUNT_IMAGES") + ": 2");
  // The next build starts with the flag cleared.
  d.host.onPump = nullptr;
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.doc.layers.Count(), 9);
}

TEST(BuildDriver, RebuildPutsTextLayersBackAtTheirIndex) {
  Photos p(2);
  Doc d(p.files, 2, 1);
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  auto text = std::make_unique<TextLayer>();
  text->Text = "caption";
  d.doc.layers.Insert(1, std::move(text));
  auto top = std::make_unique<TextLayer>();
  top->Text = "far";
  d.doc.layers.Insert(3, std::move(top));
  // Three photo layers now: the caption "far" at index 3 no longer exists after the rebuild.
  d.doc.settings.rows = 1;
  EXPECT_TRUE(d.doc.DoCollage(false).ok());
  ASSERT_EQ(d.doc.layers.Count(), 3);
  auto* a = dynamic_cast<TextLayer*>(d.doc.layers.At(1));
  auto* b = dynamic_cast<TextLayer*>(d.doc.layers.At(2));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Text, "caption");
  EXPECT_EQ(b->Text, "far");
  EXPECT_EQ(a->tag, 0);
  EXPECT_TRUE(d.doc.TextLayersList.empty());
  // A new project drops them.
  EXPECT_TRUE(d.doc.DoCollage(true).ok());
  EXPECT_EQ(d.doc.layers.Count(), 1);
}

// A plan of three cells run over a stack that already holds the limit of layers.
struct AtLimit : ::testing::Test {
  Photos p{1};
  Doc d{QStringList{}, 1, 3};
  Plan plan;
  void SetUp() override {
    d.doc.photos = p.files;
    for (int i = 0; i < kMaxLayers; ++i) {
      auto l = std::make_unique<ImageLayer>();
      l->bitmap = Bitmap32(1, 1, 0xFF000000u | uint32_t(i));
      l->location = FloatRect{float(i % 400), 0, float(i % 400 + 1), 1};
      d.doc.layers.Add(std::move(l));
    }
    plan.progressMax = 3;
    for (int k = 0; k < 3; ++k) {
      PlanItem item;
      item.progress = k;
      item.cell.width = item.cell.height = 10;
      item.location = FloatRect{float(10 * k), 0, float(10 * k + 10), 10};
      plan.items.push_back(item);
    }
  }
};

TEST_F(AtLimit, ExactlyTheLimitAsksNothingAndTheNextLayerAsksOnce) {
  d.host.answers = {MsgResult::No};
  const StopToken stop;
  EXPECT_TRUE(d.doc.RunPlan(plan, stop).ok());
  // 4500 layers: the first cell goes in without a question; the 4501st layer makes the second
  // cell ask, and No stops the build.
  ASSERT_EQ(d.host.asked.size(), 1);
  EXPECT_EQ(d.host.asked[0], MessageText("MSG_LIMIT_LAYERS"));
  EXPECT_EQ(d.host.flags[0], mb::YesNo | mb::IconQuestion);
  EXPECT_TRUE(stop.StopRequested());
  EXPECT_EQ(d.doc.layers.Count(), kMaxLayers + 1);
  EXPECT_FALSE(d.doc.Flating);
}

TEST_F(AtLimit, YesMergesThePhotosIntoOneLayerAndTheBuildGoesOn) {
  d.host.answers = {MsgResult::Yes};
  EXPECT_TRUE(d.doc.RunPlan(plan).ok());
  EXPECT_EQ(d.host.asked.size(), 1);
  EXPECT_TRUE(d.doc.Flating);
  // The merged layer, then the two cells made after the merge.
  ASSERT_EQ(d.doc.layers.Count(), 3);
  auto* merged = static_cast<ImageLayer*>(d.doc.layers.At(0));
  EXPECT_EQ(merged->FileName, "*");
  EXPECT_EQ(merged->location, (FloatRect{0, 0, 400, 300}));
  EXPECT_EQ(merged->bitmap.Pixel(20, 0), 0xFF000000u | 4420u);  // the last layer drawn there wins
  EXPECT_EQ(merged->bitmap.Pixel(7, 5), d.doc.layers.At(1)->bitmap.Pixel(3, 3))
      << "the first cell, made before the merge, is in it";
  EXPECT_EQ(merged->bitmap.Pixel(200, 200), 0u) << "transparent where nothing was";
  EXPECT_EQ(d.doc.GetImageLayersCount(), "...");
}

TEST(BuildDriver, ResultIsTheSameWithOneThreadOrMany) {
  Photos p(5);
  auto build = [&](int threads) {
    Doc d(p.files, 7, 6, 500, 360);
    d.doc.settings.ConturEnabled = true;
    d.doc.settings.ConturW = 4;
    d.doc.settings.ConturColor = 0x3366CC;
    d.doc.settings.ShadowEnabled = true;
    d.doc.settings.ShadowW = 3;
    d.doc.settings.CenterPhoto = true;
    d.doc.settings.doubled = true;
    d.doc.buildThreads = threads;
    EXPECT_TRUE(d.doc.DoCollage(true).ok());
    std::vector<std::pair<FloatRect, Bitmap32>> out;
    for (int i = 0; i < d.doc.layers.Count(); ++i)
      out.emplace_back(d.doc.layers.At(i)->location, d.doc.layers.At(i)->bitmap);
    return out;
  };
  const auto one = build(1), four = build(4);
  ASSERT_EQ(one.size(), four.size());
  EXPECT_GT(one.size(), 2u);
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].first, four[i].first) << i;
    EXPECT_TRUE(one[i].second == four[i].second) << i;
  }
}

}  // namespace
}  // namespace tessello
