// Every writer onto a disk that fails under it: the first, a middle and the last of the system
// calls that carry its bytes to the disk fail in turn, as a full disk would make them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/imageio/picture_writer.h"
#include "core/imageio/psd_writer.h"
#include "core/ini/ini_file.h"
#include "core/output/pdf_export.h"
#include "core/support/atomic_file.h"
#include "core/support/status.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::ReadAll;

// Pixels that no encoder can squeeze much, so each file takes several megabyte-sized writes.
Bitmap32 Noise(int w, int h, bool alpha, uint32_t seed) {
  Bitmap32 b(w, h, 0);
  for (int y = 0; y < h; ++y) {
    Color32* row = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = alpha ? seed : (seed | 0xFF000000u);
    }
  }
  return b;
}

struct Writer {
  const char* file;
  std::function<Status(const QString&)> write;
};

TEST(WriteFaults, EveryWriterStopsAtTheFailedCallKeepsTheOldFileAndSaysWhy) {
  const Bitmap32 picture = Noise(900, 700, false, 1);
  std::vector<PsdLayer> layers(2);
  for (int i = 0; i < 2; ++i) {
    layers[size_t(i)].name = QStringLiteral("layer %1").arg(i);
    // An odd name length and odd sizes leave every section a padding byte to write.
    layers[size_t(i)].bitmap = Noise(501 - 100 * i, 333, true, uint32_t(7 + i));
    layers[size_t(i)].left = 30 * i;
  }
  SaveOptions options;
  options.dpi = 300;
  const Writer writers[] = {
      {"a.jpg", [&](const QString& p) { return SavePicture(picture, p, options); }},
      {"a.png", [&](const QString& p) { return SavePicture(picture, p, options); }},
      {"a.gif", [&](const QString& p) { return SavePicture(picture, p, options); }},
      {"a.tif", [&](const QString& p) { return SavePicture(picture, p, options); }},
      {"a.bmp", [&](const QString& p) { return SavePicture(picture, p, options); }},
      {"rows.jpg",
       [&](const QString& p) {
         PictureRowWriter rows(p, picture.Width(), picture.Height(), options);
         for (int y = 0; y < picture.Height(); y += 64)
           (void)rows.WriteRows(picture, y, std::min(y + 64, picture.Height()));
         return rows.Finish();
       }},
      {"a.psd",
       [&](const QString& p) { return SaveLayeredPsd(p, picture, layers, Bitmap32(), 300); }},
      {"a.pdf",
       [&](const QString& p) { return SavePicturePdf(picture, 300, QStringLiteral("t"), p); }},
      {"mask.bmp", [&](const QString& p) { return SaveMaskBitmap(picture, p); }},
      {"a.tslo",
       [](const QString& p) {
         IniFile ini;
         ini.WriteString(QStringLiteral("Collage"), QStringLiteral("type"), QStringLiteral("7"));
         return ini.Save(p);
       }},
  };
  // The reason in the program's language, as every message gives it.
  const QString noSpace = ErrnoText(ENOSPC);
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.file);
    QTemporaryDir dir;
    int calls = 0;
    {
      WriteFaultForTesting counting;
      ASSERT_TRUE(w.write(dir.filePath(QStringLiteral("count.") + w.file)).ok());
      calls = counting.Calls();
    }
    // At least a write, the sync, the close and the rename.
    ASSERT_GE(calls, 4);
    RecordProperty(w.file, calls);
    const QString path = dir.filePath(QString::fromLatin1(w.file));
    const QByteArray old("the file as it was");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const int at : {1, (calls + 1) / 2, calls}) {
      SCOPED_TRACE(QStringLiteral("call %1 of %2").arg(at).arg(calls).toStdString());
      WriteFaultForTesting fault(at);
      const Status s = w.write(path);
      EXPECT_EQ(s.kind(), ErrorKind::NoSpace) << s.text().toStdString();
      EXPECT_TRUE(s.text().contains(QFileInfo(path).absoluteFilePath())) << s.text().toStdString();
      EXPECT_TRUE(s.text().contains(noSpace)) << s.text().toStdString();
      EXPECT_EQ(fault.Calls(), at) << "the writer went on after its write failed";
      EXPECT_EQ(ReadAll(path), old);
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
  }
}

}  // namespace
}  // namespace tessello
