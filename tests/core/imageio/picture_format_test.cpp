#include "core/imageio/picture_format.h"

#include <gtest/gtest.h>

namespace tessello {
namespace {

TEST(IsPictureFile, DialogPatternsAndDecodableExtensions) {
  for (const char* ext : {"jpg", "jpeg", "tif", "gif",  "pcx",  "bmp", "ico", "cur", "png", "dcm",
                          "wmf", "emf",  "tga", "pxm",  "wbmp", "jp2", "j2k", "dcx", "crw", "psd",
                          "iev", "lyr",  "all", "tiff", "webp", "ppm", "pgm", "pbm", "xpm"}) {
    EXPECT_TRUE(IsPictureFile(QString("/photos/a.") + ext)) << ext;
    EXPECT_TRUE(IsPictureFile(QString("/photos/B.") + QString(ext).toUpper())) << ext;
  }
  for (const char* name :
       {"/photos/a.txt", "/photos/jpg", "/photos/a.jpg.bak", "/photos/a", "/photos/.png.d/x"})
    EXPECT_FALSE(IsPictureFile(name)) << name;
}

TEST(ChooseDecoder, SignatureFirstThenOnlyFormatsWithoutOne) {
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const uint8_t tgaLike[] = {0, 0, 2, 0, 0, 0, 0, 0};
  const uint8_t pcx[] = {0x0A, 5, 1, 8};
  struct Case {
    const uint8_t* d;
    size_t n;
    PictureFormat ext, expected;
  };
  for (const Case& c : {Case{png, 8, PictureFormat::Jpeg, PictureFormat::Png},
                        Case{tgaLike, 8, PictureFormat::Tga, PictureFormat::Tga},
                        Case{tgaLike, 8, PictureFormat::Jpeg, PictureFormat::Unknown},
                        Case{pcx, 4, PictureFormat::Pcx, PictureFormat::Pcx},
                        Case{pcx, 4, PictureFormat::Bmp, PictureFormat::Unknown},
                        Case{tgaLike, 8, PictureFormat::Pcx, PictureFormat::Unknown}})
    EXPECT_EQ(int(ChooseDecoder(c.d, c.n, c.ext)), int(c.expected));
}

}  // namespace
}  // namespace tessello
