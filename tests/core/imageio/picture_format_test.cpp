/*
 * Checks which paths count as pictures and which decoder a file gets. IsPictureFile is tried on
 * every listed extension in lower and upper case and on names whose last suffix is not one of
 * them. ChooseDecoder gets the leading bytes plus the format implied by the name: a recognised
 * signature or ISO box brand wins over the name, and the name decides only for formats that have
 * no signature. NewerPictureFormatPatterns is checked for its first entries, one RAW entry and its
 * trailing separator.
 */
#include "core/imageio/picture_format.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace tessello {
namespace {

TEST(IsPictureFile, DialogPatternsAndDecodableExtensions) {
  for (const char* ext :
       {"jpg", "jpeg", "tif",  "gif",  "pcx", "bmp", "ico", "cur",  "png",  "dcm",  "wmf",
        "emf", "tga",  "pxm",  "wbmp", "jp2", "j2k", "dcx", "crw",  "psd",  "iev",  "lyr",
        "all", "tiff", "webp", "ppm",  "pgm", "pbm", "xpm", "heic", "heif", "avif", "jxl",
        "dng", "cr2",  "cr3",  "nef",  "arw", "raf", "orf", "rw2",  "pef"}) {
    EXPECT_TRUE(IsPictureFile(QString("/photos/a.") + ext)) << ext;
    // The upper-case copy with a different base name shows the extension match ignores case.
    EXPECT_TRUE(IsPictureFile(QString("/photos/B.") + QString(ext).toUpper())) << ext;
  }
  // Each name fails differently: no dot at all, a picture suffix that is not the last one, no
  // suffix, and a dot that sits only in a folder name.
  for (const char* name :
       {"/photos/a.txt", "/photos/jpg", "/photos/a.jpg.bak", "/photos/a", "/photos/.png.d/x"})
    EXPECT_FALSE(IsPictureFile(name)) << name;
}

TEST(ChooseDecoder, SignatureFirstThenOnlyFormatsWithoutOne) {
  // The PNG signature overrides a Jpeg extension, as the first case shows.
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // No signature here, so only a format known to lack one (Tga, or Pcx if the bytes fit) may take
  // it by name; named as Jpeg it gives Unknown.
  const uint8_t tgaLike[] = {0, 0, 2, 0, 0, 0, 0, 0};
  const uint8_t pcx[] = {0x0A, 5, 1, 8};
  struct Case {
    const uint8_t* d;
    size_t n;
    PictureFormat ext, expected;
  };
  // The last case gives Unknown: content that does not match the pcx bytes is not taken as Pcx
  // just because the name says so.
  for (const Case& c : {Case{png, 8, PictureFormat::Jpeg, PictureFormat::Png},
                        Case{tgaLike, 8, PictureFormat::Tga, PictureFormat::Tga},
                        Case{tgaLike, 8, PictureFormat::Jpeg, PictureFormat::Unknown},
                        Case{pcx, 4, PictureFormat::Pcx, PictureFormat::Pcx},
                        Case{pcx, 4, PictureFormat::Bmp, PictureFormat::Unknown},
                        Case{tgaLike, 8, PictureFormat::Pcx, PictureFormat::Unknown}})
    EXPECT_EQ(int(ChooseDecoder(c.d, c.n, c.ext)), int(c.expected));
}

TEST(ChooseDecoder, PhoneAndCameraFormats) {
  const QByteArray tiff("II*\0\x08\0\0\0", 8);
  // For ftyp boxes the brands decide: heic gives Heif even under a .jpg name, and a mif1 major
  // brand that lists avif still gives Avif.
  const QByteArray heic(
      "\0\0\0\x18"
      "ftypheic\0\0\0\0mif1heic",
      24);
  const QByteArray avif(
      "\0\0\0\x1C"
      "ftypavif\0\0\0\0avifmif1miaf",
      28);
  const QByteArray mif1Avif(
      "\0\0\0\x18"
      "ftypmif1\0\0\0\0mif1avif",
      24);
  const QByteArray cr3(
      "\0\0\0\x18"
      "ftypcrx \0\0\0\x01"
      "crx isom",
      24);
  const QByteArray video(
      "\0\0\0\x18"
      "ftypisom\0\0\0\0isomiso2",
      24);
  const QByteArray raf("FUJIFILMCCD-RAW 0201");
  const QByteArray jxlBox("\0\0\0\x0CJXL \r\n\x87\n", 12);
  const QByteArray jxlCode("\xFF\x0A\x01\x02", 4);
  const QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
  struct Case {
    QByteArray bytes;
    const char* name;
    PictureFormat expected;
  };
  // TIFF content is Raw under .nef but Tiff under .tif. The crx brand is Raw only when named .cr3,
  // a plain isom video is never a picture, real JPEG bytes under .dng stay Jpeg, and RAF content
  // named .jpg is refused.
  for (const Case& c :
       {Case{heic, "a.jpg", PictureFormat::Heif}, Case{avif, "a.heic", PictureFormat::Avif},
        Case{mif1Avif, "a.avif", PictureFormat::Avif}, Case{jxlBox, "a.png", PictureFormat::Jxl},
        Case{jxlCode, "a.jxl", PictureFormat::Jxl},
        // RAW: TIFF-structured or signature-less content goes by the name.
        Case{tiff, "a.nef", PictureFormat::Raw}, Case{tiff, "a.tif", PictureFormat::Tiff},
        Case{raf, "a.raf", PictureFormat::Raw}, Case{cr3, "a.cr3", PictureFormat::Raw},
        Case{cr3, "a.heic", PictureFormat::Unknown}, Case{video, "a.heic", PictureFormat::Unknown},
        Case{jpeg, "a.dng", PictureFormat::Jpeg}, Case{raf, "a.jpg", PictureFormat::Unknown}}) {
    const auto* d = reinterpret_cast<const uint8_t*>(c.bytes.constData());
    EXPECT_EQ(int(ChooseDecoder(d, size_t(c.bytes.size()), FormatFromExtension(c.name))),
              int(c.expected))
        << c.name << " " << c.bytes.left(12).toHex().toStdString();
  }
  EXPECT_TRUE(NewerPictureFormatPatterns().startsWith("*.heic;*.heif;"));
  EXPECT_TRUE(NewerPictureFormatPatterns().contains("*.dng;"));
  EXPECT_TRUE(NewerPictureFormatPatterns().endsWith(";"));
}

}  // namespace
}  // namespace tessello
