#include "core/imageio/decode_cost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "picture_test_util.h"

namespace tessello {
namespace {

QByteArray Jpeg(int w, int h, bool progressive, const QByteArray& app1 = {}) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(0xFF3080C0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(image));
  if (app1.isEmpty()) return bytes;
  // A large APP1 block right after SOI, as a camera's EXIF puts it.
  QByteArray segment("\xFF\xE1", 2);
  const int length = int(app1.size()) + 2;
  segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
  return bytes.left(2) + segment + bytes.mid(2);
}

std::optional<JpegFrame> Parse(const QByteArray& b) {
  return ParseJpegFrame(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
}

TEST(DecodeCost, FrameHeaderReadPastLargeSegments) {
  const QByteArray exif(60000, 'x');
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive);
    const QByteArray bytes = Jpeg(123, 45, progressive, exif);
    const auto frame = Parse(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 123);
    EXPECT_EQ(frame->height, 45);
    EXPECT_EQ(frame->progressive, progressive);

    QTemporaryDir dir;
    const QString path = dir.filePath("p.jpg");
    testing::WriteBytes(path, bytes);
    const auto fromFile = ReadJpegFrame(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->width, 123);
    EXPECT_EQ(fromFile->progressive, progressive);
  }
}

// Cut anywhere before the frame, or not a JPEG at all: no frame, and no read beyond the bytes.
TEST(DecodeCost, DamagedHeadersGiveNoFrame) {
  const QByteArray bytes = Jpeg(20, 10, false, QByteArray(300, 'e'));
  const int sof = int(bytes.indexOf("\xFF\xC0"));
  ASSERT_GT(sof, 0);
  for (int cut = 0; cut < sof + 9; ++cut) EXPECT_FALSE(Parse(bytes.left(cut))) << cut;
  EXPECT_TRUE(Parse(bytes.left(sof + 9)));
  EXPECT_FALSE(Parse(QByteArray("\x89PNG\r\n\x1a\n", 8)));
  // A segment length below its own two bytes, and scan data before any frame.
  EXPECT_FALSE(Parse(QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6)));
  EXPECT_FALSE(Parse(QByteArray("\xFF\xD8\xFF\xDA\x00\x08", 6)));
  EXPECT_FALSE(ReadJpegFrame("/nonexistent/photo.jpg"));
}

// A project can name a FIFO or a device as a photo: pricing it must neither wait for a writer
// nor read forever. (Should the open wait, a writer is opened to end the test.)
TEST(DecodeCost, SpecialFilesGiveNoFrameAtOnce) {
  QTemporaryDir dir;
  const QByteArray fifo = QFile::encodeName(dir.filePath("photo.jpg"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  for (const QByteArray& path : {fifo, QByteArray("/dev/zero"), QFile::encodeName(dir.path())}) {
    SCOPED_TRACE(path.toStdString());
    auto frame =
        std::async(std::launch::async, [&] { return ReadJpegFrame(QFile::decodeName(path)); });
    const bool answered = frame.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(frame.get());
    EXPECT_GT(DecodeCostEstimate(QFile::decodeName(path), 10, 10), -1);
  }
}

// A progressive photo costs more than a baseline one of the same size; a larger photo more than
// a smaller one; a file that is no JPEG is priced by its size.
TEST(DecodeCost, EstimatesOrderThePhotos) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const QByteArray& b) {
    testing::WriteBytes(dir.filePath(name), b);
    return dir.filePath(name);
  };
  const QString small = write("small.jpg", Jpeg(320, 200, false));
  const QString large = write("large.jpg", Jpeg(1600, 1000, false));
  const QString prog = write("prog.jpg", Jpeg(1600, 1000, true));
  EXPECT_LT(DecodeCostEstimate(small, 100, 60), DecodeCostEstimate(large, 100, 60));
  EXPECT_LT(DecodeCostEstimate(large, 100, 60), DecodeCostEstimate(prog, 100, 60));
  // A cell needing the whole picture costs more than one a DCT-scaled decode covers.
  EXPECT_LT(DecodeCostEstimate(large, 100, 60), DecodeCostEstimate(large, 1600, 1000));
  const QString other = write("other.png", QByteArray(1000, 'p'));
  EXPECT_GT(DecodeCostEstimate(other, 0, 0), 0);
  EXPECT_EQ(DecodeCostEstimate(dir.filePath("missing.jpg"), 0, 0), 0);
}

}  // namespace
}  // namespace tessello
