/*
 * Tests ThumbnailService, which reads pictures through the core reader on pool threads and sends
 * each result through its Ready signal with the ticket that Request returned. Collector records
 * deliveries in a map, and Settle waits for the pool before handing over the events posted to the
 * service, so nothing arrives before that step. The tests cover sizes, failures that name the
 * file, cancelled tickets and a service destroyed with work pending.
 */
#include "core/imageio/thumbnails.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>

#include "core/imageio/picture_test_util.h"
#include "core/imageio/psd_writer.h"

namespace tessello {
namespace {

struct Delivered {
  QString path;
  QImage image;
  QString error;
};

// Requests thumbnails and collects what arrives, keyed by ticket.
struct Collector {
  // Results are scaled to fit 96, so a 300 × 200 picture arrives as 96 × 64.
  ThumbnailService service{96};
  std::map<ThumbnailService::Ticket, Delivered> got;
  Collector() {
    QObject::connect(&service, &ThumbnailService::Ready,
                     [this](quint64 t, const QString& p, const QImage& i, const QString& e) {
                       got[t] = {p, i, e};
                     });
  }
  void Settle() {
    // The finished work waits as posted events until sendPostedEvents delivers it on this thread.
    service.WaitForAll();
    QCoreApplication::sendPostedEvents(&service);
  }
};

// A PNG that claims a size beyond the reader's limit in its header.
QByteArray PngClaiming(uint32_t w, uint32_t h) {
  // The PNG signature, a chunk length of 13 and the IHDR tag come first. Width and height follow
  // as big-endian 32-bit values, then five zero bytes and no checksum.
  QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.append(char((v >> s) & 0xFF));
  return b + QByteArray(5, '\0');
}

TEST(Thumbnails, ComeFromTheCoreReaderOffTheCallingThreadWithReasonsForFailures) {
  QTemporaryDir dir;
  // A Photoshop file: Qt has no reader for it, ours has.
  const QString psd = dir.filePath("layers.psd");
  ASSERT_TRUE(SaveLayeredPsd(psd, testing::MakePattern(300, 200), {}, Bitmap32()).ok());
  const QString tiny = dir.filePath("tiny.bmp");
  testing::WriteBytes(tiny, testing::WriteWithQt(testing::MakePattern(20, 10).ToImage(), "bmp"));
  const QString huge = dir.filePath("huge.png");
  testing::WriteBytes(huge, PngClaiming(100000, 100000));
  const QString missing = dir.filePath("missing.jpg");

  Collector c;
  // The tiny picture is requested with a size of -5 and still arrives at its own 20 × 10.
  const auto tPsd = c.service.Request(psd), tTiny = c.service.Request(tiny, -5),
             tHuge = c.service.Request(huge), tMissing = c.service.Request(missing);
  EXPECT_TRUE(c.got.empty()) << "delivered through the event loop, never from the pool thread";
  c.Settle();
  ASSERT_EQ(c.got.size(), 4u);

  EXPECT_EQ(c.got[tPsd].path, psd);
  EXPECT_EQ(c.got[tPsd].image.size(), QSize(96, 64));
  EXPECT_EQ(c.got[tPsd].image.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(c.got[tTiny].image.size(), QSize(20, 10)) << "never enlarged";
  for (auto t : {tHuge, tMissing}) {
    EXPECT_TRUE(c.got[t].image.isNull());
    EXPECT_TRUE(c.got[t].error.contains(c.got[t].path)) << c.got[t].error.toStdString();
  }
  // Called directly, the two failures carry distinct kinds: TooLarge for the size claimed in the
  // header, NotFound for the absent file.
  EXPECT_EQ(MakeThumbnail(huge, 96).kind(), ErrorKind::TooLarge);
  EXPECT_EQ(MakeThumbnail(missing, 96).kind(), ErrorKind::NotFound);
}

TEST(Thumbnails, ACancelledRequestIsNeverDelivered) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.bmp");
  testing::WriteBytes(a, testing::WriteWithQt(testing::MakePattern(200, 100).ToImage(), "bmp"));
  Collector c;
  std::vector<ThumbnailService::Ticket> cancelled;
  // All twenty tickets are for the same file as the kept one, so cancelling must act per ticket,
  // not per path.
  for (int i = 0; i < 20; ++i) cancelled.push_back(c.service.Request(a));
  const auto kept = c.service.Request(a);
  for (auto t : cancelled) c.service.Cancel(t);
  c.Settle();
  ASSERT_EQ(c.got.size(), 1u);
  EXPECT_EQ(c.got.begin()->first, kept);
}

TEST(Thumbnails, AServiceGoneBeforeItsWorkEndsDeliversNothing) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.bmp");
  testing::WriteBytes(a, testing::WriteWithQt(testing::MakePattern(800, 600).ToImage(), "bmp"));
  int delivered = 0;
  {
    ThumbnailService service(96);
    QObject::connect(&service, &ThumbnailService::Ready, [&] { ++delivered; });
    for (int i = 0; i < 8; ++i) service.Request(a);
  }
  // Anything posted before the service was destroyed would be delivered here, and the count must
  // stay zero.
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace tessello
