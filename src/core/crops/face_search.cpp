#include "core/crops/face_search.h"

#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tessello {

namespace {

// The luminance of `picture` reduced by an area average so its shorter side is at most
// kFaceSearchShortSide.
dlib::array2d<unsigned char> SearchPicture(const Bitmap32& picture) {
  const int w = picture.Width(), h = picture.Height();
  const double scale = std::min(1.0, double(kFaceSearchShortSide) / std::min(w, h));
  const int sw = std::max(1, int(std::lround(w * scale))),
            sh = std::max(1, int(std::lround(h * scale)));
  dlib::array2d<unsigned char> gray(sh, sw);
  for (int y = 0; y < sh; ++y) {
    const int y0 = y * h / sh, y1 = std::max(y0 + 1, (y + 1) * h / sh);
    for (int x = 0; x < sw; ++x) {
      const int x0 = x * w / sw, x1 = std::max(x0 + 1, (x + 1) * w / sw);
      unsigned sum = 0, n = 0;
      for (int yy = y0; yy < y1; ++yy) {
        const Color32* row = picture.ScanLine(yy);
        for (int xx = x0; xx < x1; ++xx, ++n) {
          const Color32 c = row[xx];
          sum += (77u * RedOf(c) + 150u * GreenOf(c) + 29u * BlueOf(c)) >> 8;
        }
      }
      gray[y][x] = static_cast<unsigned char>(sum / n);
    }
  }
  return gray;
}

}  // namespace

std::vector<QRectF> FindFaces(const Bitmap32& picture) {
  std::vector<QRectF> faces;
  if (picture.Empty()) return faces;
  try {
    // The detector keeps the picture it scans inside itself, so each thread has its own.
    thread_local dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    const dlib::array2d<unsigned char> gray = SearchPicture(picture);
    std::vector<dlib::rect_detection> found;
    detector(gray, found);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.detection_confidence > b.detection_confidence;
    });
    const double w = double(gray.nc()), h = double(gray.nr());
    for (const dlib::rect_detection& d : found) {
      const dlib::rectangle& r = d.rect;
      const QRectF box(r.left() / w, r.top() / h, (r.right() + 1 - r.left()) / w,
                       (r.bottom() + 1 - r.top()) / h);
      const QRectF inside = box & QRectF(0, 0, 1, 1);
      if (!inside.isEmpty()) faces.push_back(inside);
    }
  } catch (const std::exception&) {
    // A detector that cannot run leaves the choice to the picture's detail.
    faces.clear();
  }
  return faces;
}

}  // namespace tessello
