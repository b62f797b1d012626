// Makes a folder of camera JPEGs for the photo picker's benchmark: COUNT files of WIDTH x HEIGHT
// (default 2,000 of 4000 x 3000, 12 megapixels) from the photos of SOURCE, each with a 160 x 120
// EXIF preview as cameras and phones store one ("--no-preview": the same files without it).
// Only as many distinct files as SOURCE has photos are encoded; the rest of the names are hard
// links to them, so the folder costs the disk a few dozen files. Thumbnails are cached by name,
// so each name is a picture of its own to the picker.
// Usage: camera_folder SOURCE OUT [COUNT [WIDTHxHEIGHT]] [--no-preview]
#include <unistd.h>

#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "core/imageio/encoders.h"
#include "core/imageio/picture_format.h"
#include "core/imageio/picture_reader.h"
#include "core/raster/resample.h"
#include "core/support/atomic_file.h"
#include "support/exif_preview_fixture.h"

using namespace tessello;

int main(int argc, char** argv) {
  bool preview = true;
  QStringList args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-preview") == 0)
      preview = false;
    else
      args << QString::fromLocal8Bit(argv[i]);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: camera_folder SOURCE OUT [COUNT [WIDTHxHEIGHT]] [--no-preview]\n");
    return 2;
  }
  const int count = args.size() > 2 ? args[2].toInt() : 2000;
  int width = 4000, height = 3000;
  if (args.size() > 3) {
    const QStringList wh = args[3].split('x');
    if (wh.size() == 2) width = wh[0].toInt(), height = wh[1].toInt();
  }
  const QStringList sources = PictureFilesIn(args[0], FolderOrder::ByName);
  if (sources.isEmpty() || count <= 0 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "no photos in %s, or nothing to make\n", argv[1]);
    return 2;
  }
  QDir().mkpath(args[1]);
  const QDir out(args[1]);
  QStringList made;
  for (int i = 0; i < count; ++i) {
    const QString name = out.filePath(QString("IMG_%1.jpg").arg(i, 5, 10, QChar('0')));
    QFile::remove(name);
    if (i < sources.size()) {
      Result<Picture> photo = LoadPicture(sources[i]);
      if (!photo.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(photo.text()));
        return 1;
      }
      const Bitmap32 big = Scaled(photo->bitmap, width, height, Resampler::Linear);
      QByteArray jpeg, small;
      if (!imageio::EncodeJpeg(big, 90, &jpeg).ok() ||
          !imageio::EncodeJpeg(Scaled(big, 160, 160 * height / width, Resampler::Linear), 85,
                               &small)
               .ok())
        return 1;
      if (preview) jpeg = testing::WithExifPreview(jpeg, small, 1);
      if (const Status written = WriteFileAtomically(name, jpeg); !written.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(written.text()));
        return 1;
      }
      made << name;
    } else if (link(QFile::encodeName(made[i % made.size()]).constData(),
                    QFile::encodeName(name).constData()) != 0) {
      std::perror(qPrintable(name));
      return 1;
    }
  }
  std::printf("%d pictures of %d x %d in %s (%d distinct, %s)\n", count, width, height,
              qPrintable(args[1]), int(made.size()),
              preview ? "with EXIF previews" : "no previews");
  return 0;
}
