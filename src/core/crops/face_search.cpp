#include "core/crops/face_search.h"

#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tessello {

namespace {

// Whether a pixel's chroma lies in the range skin of every complexion takes (Cb 77..127,
// Cr 133..173 of YCbCr; Chai and Ngan, 1999), in 1/256 steps of integer arithmetic.
bool SkinChroma(int r, int g, int b) {
  const int cb = (-43 * r - 85 * g + 128 * b) / 256 + 128;
  const int cr = (128 * r - 107 * g - 21 * b) / 256 + 128;
  return cb >= 77 && cb <= 127 && cr >= 133 && cr <= 173;
}

// The luminance of `picture` reduced by an area average so its shorter side is at most
// kFaceSearchShortSide, and whether a face may be in it at all: the smallest face the detector
// finds covers some 80 x 80 pixels here, a good part of them skin, so a colour picture with less
// skin than a quarter of that holds none and is not scanned (the scan costs some hundred times
// more). A picture without colour (black and white, toned) is always scanned.
dlib::array2d<unsigned char> SearchPicture(const Bitmap32& picture, bool* mayHoldFaces) {
  const int w = picture.Width(), h = picture.Height();
  const double scale = std::min(1.0, double(kFaceSearchShortSide) / std::min(w, h));
  const int sw = std::max(1, int(std::lround(w * scale))),
            sh = std::max(1, int(std::lround(h * scale)));
  dlib::array2d<unsigned char> gray(sh, sw);
  long skin = 0, colourful = 0;
  for (int y = 0; y < sh; ++y) {
    const int y0 = y * h / sh, y1 = std::max(y0 + 1, (y + 1) * h / sh);
    for (int x = 0; x < sw; ++x) {
      const int x0 = x * w / sw, x1 = std::max(x0 + 1, (x + 1) * w / sw);
      unsigned r = 0, g = 0, b = 0, n = 0;
      for (int yy = y0; yy < y1; ++yy) {
        const Color32* row = picture.ScanLine(yy);
        for (int xx = x0; xx < x1; ++xx, ++n) {
          const Color32 c = row[xx];
          r += RedOf(c), g += GreenOf(c), b += BlueOf(c);
        }
      }
      r /= n, g /= n, b /= n;
      gray[y][x] = static_cast<unsigned char>((77u * r + 150u * g + 29u * b) >> 8);
      skin += SkinChroma(int(r), int(g), int(b));
      const int spread = int(std::max({r, g, b})) - int(std::min({r, g, b}));
      colourful += spread > 24;
    }
  }
  constexpr long kSmallestFaceSkin = 80 * 80 / 4;
  const long pixels = long(sw) * sh;
  *mayHoldFaces = skin >= kSmallestFaceSkin || colourful * 10 < pixels;
  return gray;
}

}  // namespace

std::vector<QRectF> FindFaces(const Bitmap32& picture) {
  std::vector<QRectF> faces;
  if (picture.Empty()) return faces;
  try {
    // The detector keeps the picture it scans inside itself, so each thread has its own.
    thread_local dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    bool mayHoldFaces = true;
    const dlib::array2d<unsigned char> gray = SearchPicture(picture, &mayHoldFaces);
    if (!mayHoldFaces) return faces;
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
