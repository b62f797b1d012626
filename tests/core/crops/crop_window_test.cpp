#include "core/crops/crop_window.h"

#include <gtest/gtest.h>

#include "core/crops/face_search.h"
#include "core/imageio/picture_reader.h"

namespace tessello {
namespace {

constexpr double kTol = 1e-9;

void ExpectRect(const QRectF& got, const QRectF& want) {
  EXPECT_NEAR(got.left(), want.left(), kTol);
  EXPECT_NEAR(got.top(), want.top(), kTol);
  EXPECT_NEAR(got.width(), want.width(), kTol);
  EXPECT_NEAR(got.height(), want.height(), kTol);
}

bool Holds(const QRectF& window, const QRectF& box) {
  constexpr double e = 1e-6;
  return box.left() >= window.left() - e && box.right() <= window.right() + e &&
         box.top() >= window.top() - e && box.bottom() <= window.bottom() + e;
}

TEST(CropWindow, LargestWindowOfTheCellsProportionsStaysInsideThePhoto) {
  const struct {
    double photo, cell;
    QPointF centre;
    QRectF want;
  } cases[] = {
      {2.0, 1.0, {0.5, 0.5}, {0.25, 0, 0.5, 1}},    // narrower cell: full height
      {1.0, 2.0, {0.5, 0.5}, {0, 0.25, 1, 0.5}},    // wider cell: full width
      {1.5, 1.5, {0.1, 0.9}, {0, 0, 1, 1}},         // same proportions: the whole photo
      {2.0, 1.0, {0.05, 0.5}, {0, 0, 0.5, 1}},      // pushed to the left edge
      {2.0, 1.0, {0.99, 0.5}, {0.5, 0, 0.5, 1}},    // and to the right one
      {1.0, 4.0, {0.5, 0.0}, {0, 0, 1, 0.25}},      // top edge
      {1.0, 4.0, {0.5, NAN}, {0, 0.375, 1, 0.25}},  // a damaged centre is the middle
      {0.0, 1.0, {0.5, 0.5}, {0, 0, 1, 1}},         // no photo proportions: all of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.photo << " into " << c.cell);
    ExpectRect(WindowAround(c.centre, c.photo, c.cell), c.want);
  }
}

// A plain grey picture: no detail anywhere, so only the faces given decide.
Bitmap32 Flat(int w, int h) { return Bitmap32(w, h, 0xFF808080); }

TEST(CropWindow, FacesThatFitTogetherAreAllKeptOtherwiseTheLargestNeighbours) {
  const Bitmap32 wide = Flat(400, 100);  // a 4:1 photo into square cells: windows 0.25 wide
  // Two faces near the left edge, together 0.2 wide: both kept, though the middle holds neither.
  const std::vector<QRectF> left = {{0.02, 0.3, 0.06, 0.3}, {0.14, 0.3, 0.08, 0.3}};
  const QRectF w1 = ChooseWindow(left, wide, 1.0);
  EXPECT_NEAR(w1.width(), 0.25, kTol);
  for (const QRectF& f : left) EXPECT_TRUE(Holds(w1, f));
  EXPECT_FALSE(Holds(CentreWindow(4.0, 1.0), left[0]));

  // Three faces too far apart for one window: the two large neighbours on the right win over the
  // small one on the left.
  const std::vector<QRectF> spread = {
      {0.05, 0.2, 0.05, 0.2}, {0.60, 0.2, 0.10, 0.4}, {0.72, 0.2, 0.10, 0.4}};
  const QRectF w2 = ChooseWindow(spread, wide, 1.0);
  EXPECT_TRUE(Holds(w2, spread[1]));
  EXPECT_TRUE(Holds(w2, spread[2]));
  EXPECT_FALSE(Holds(w2, spread[0]));

  // A face larger than any window: the window sits on its middle.
  const std::vector<QRectF> huge = {{0.55, 0.0, 0.4, 1.0}};
  const QRectF w3 = ChooseWindow(huge, wide, 1.0);
  EXPECT_NEAR(w3.center().x(), 0.75, kTol);
}

TEST(CropWindow, WithoutFacesTheMostDetailedRegionThenTheMiddle) {
  // A tall photo, flat but for a striped band near its bottom.
  Bitmap32 tall = Flat(100, 400);
  for (int y = 300; y < 380; ++y)
    for (int x = 0; x < 100; ++x) tall.SetPixel(x, y, (x + y) % 2 ? 0xFF000000 : 0xFFFFFFFF);
  const QRectF busy = ChooseWindow({}, tall, 1.0);  // a square window, a quarter of the height
  EXPECT_NEAR(busy.height(), 0.25, kTol);
  EXPECT_LE(busy.top(), 300.0 / 400);
  EXPECT_GE(busy.bottom(), 380.0 / 400 - 0.01);
  ExpectRect(ChooseWindow({}, Flat(100, 400), 1.0), CentreWindow(0.25, 1.0));
}

// Real photographs: in a wide and a tall cell every face the detector finds lies inside the
// window, where the middle of the same photo cuts it.
TEST(CropWindow, FacesOfRealPhotographsStayInsideWhereTheMiddleCutsThem) {
  const struct {
    const char* file;
    double cellAspect;
  } cases[] = {
      {"face_square.jpg", 2.4},     // a wide cell cuts the forehead at the middle
      {"face_portrait.jpg", 0.39},  // a tall one cuts the right cheek
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DecodeOptions options;
    options.sizeHint = CropSearchSizeHint();
    const Result<Picture> photo =
        LoadPicture(QStringLiteral(TESSELLO_TEST_DATA "/faces/") + c.file, options);
    ASSERT_TRUE(photo.ok()) << photo.status().text().toStdString();
    // Decoded for the search, not at full size.
    EXPECT_LT(photo->bitmap.Width() * photo->bitmap.Height(), photo->width * photo->height);
    const std::vector<QRectF> faces = FindFaces(photo->bitmap);
    ASSERT_FALSE(faces.empty());
    const QRectF window = ChooseCropWindow(photo->bitmap, c.cellAspect);
    const QRectF centre =
        CentreWindow(double(photo->bitmap.Width()) / photo->bitmap.Height(), c.cellAspect);
    bool centreCuts = false;
    for (const QRectF& face : faces) {
      EXPECT_TRUE(Holds(window, face));
      centreCuts = centreCuts || !Holds(centre, face);
    }
    EXPECT_TRUE(centreCuts);
    // The file form decodes the same way and agrees.
    const Result<QRectF> fromFile =
        ChooseCropWindow(QStringLiteral(TESSELLO_TEST_DATA "/faces/") + c.file, c.cellAspect);
    ASSERT_TRUE(fromFile.ok());
    ExpectRect(*fromFile, window);
  }
  // A picture without faces finds none; a missing file names itself.
  EXPECT_TRUE(FindFaces(Flat(320, 240)).empty());
  const Result<QRectF> missing = ChooseCropWindow(QStringLiteral("/nonexistent/x.jpg"), 1.0);
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.status().text().contains("/nonexistent/x.jpg"));
}

}  // namespace
}  // namespace tessello
