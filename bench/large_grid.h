#pragma once
// The large collage the window benchmarks work on: a 20 x 20 index grid of the photos (repeated
// to 400) on a 7800 x 5200 canvas, with shadows.
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"

namespace tessello::bench {

inline QStringList PhotosIn(const char* folder) {
  QStringList photos;
  const QDir dir(QString::fromLocal8Bit(folder));
  for (const QString& name : dir.entryList({"*.jpg", "*.jpeg", "*.png"}, QDir::Files))
    photos << dir.filePath(name);
  return photos;
}

// The photos of the folder named first on the command line; empty (with the reason printed) when
// there is no folder or no photo in it.
inline QStringList PhotosFromArguments(int argc, char** argv, const char* usage) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return {};
  }
  const QStringList photos = PhotosIn(argv[1]);
  if (photos.isEmpty()) std::fprintf(stderr, "no photos in %s\n", argv[1]);
  return photos;
}

inline void MakeLargeGrid(MainWindow& form, const QStringList& photos) {
  CollageSettings& s = form.Settings();
  s.W = 7800;
  s.H = 5200;
  s.collageType = 7;
  s.rows = 20;
  s.cols = 20;
  s.gapX = s.gapY = 0;
  s.picW = s.picH = 0.05f;
  s.ConturEnabled = false;
  s.ShadowEnabled = true;
  QStringList list;
  for (int i = 0; i < 400; ++i) list << photos[i % photos.size()];
  form.PhotoSheet().Model()->Append(list);
  form.Canvas().SetSize(7800, 5200, 0xFFFFFFFFu);
  form.CanvasChanged();
  form.UpdateMainControls();
}

}  // namespace tessello::bench
