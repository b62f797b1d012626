#pragma once
// Which decoder a picture file goes to. The first bytes decide when they carry a signature; the
// extension decides only for formats that have none (TGA, WBMP) or only a weak one (PCX, ICO,
// CUR). There is no guessing fallback: bytes that match neither give a clear error.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace tessello {

enum class PictureFormat {
  Unknown,
  Jpeg,
  Png,
  Gif,
  Tiff,
  Bmp,
  Jp2,  // JPEG 2000 file format (boxes)
  J2k,  // JPEG 2000 bare codestream
  Pcx,
  Dcx,  // multi-page PCX; the first page is read
  Tga,
  Psd,
  Ico,
  Cur,
  Wbmp,
  Pnm,  // PBM, PGM, PPM (text and binary)
  Xpm,
  Xbm,
  Webp,
  Heif,  // HEIC and other HEIF pictures (ISO base media file with a HEIF brand)
  Avif,  // AV1 pictures in the same container
  Jxl,   // JPEG XL, bare codestream or boxed
  Raw,   // camera RAW (CR2, CR3, CRW, NEF, ARW, RAF, ORF, RW2, DNG, PEF, ...): the name decides
  Unsupported,  // recognised as a picture file by name, but no decoder here (WMF, EMF, DCM, ...)
};

// Short upper-case name for messages: "JPEG", "PNG", ...
const char* PictureFormatName(PictureFormat f);

// By the file name's extension, case-insensitive; Unknown when it names no picture format.
PictureFormat FormatFromExtension(const QString& path);

// By signature. Returns Unknown when the bytes carry no signature we trust on their own.
PictureFormat FormatFromSignature(const uint8_t* data, size_t size);

// The routing rule in one place: the decoder for these bytes, given the format the extension
// names. Unknown when the content cannot be matched to a decoder.
PictureFormat ChooseDecoder(const uint8_t* data, size_t size, PictureFormat byExtension);

// True for names whose extension is a picture format: at least *.jpg *.jpeg *.tif *.gif *.pcx
// *.bmp *.ico *.cur *.png *.dcm *.wmf *.emf *.tga *.pxm *.wbmp *.jp2 *.j2k *.dcx *.crw *.psd *.iev
// *.lyr *.all, and every further extension we decode.
bool IsPictureFile(const QString& path);

// The patterns of the phone and camera formats, which the open dialogs offer after their classic
// lists: "*.heic;*.heif;...;", each followed by a semicolon.
QString NewerPictureFormatPatterns();

// The MIME types of the pictures we decode, as the desktop names them, each once: a desktop entry
// that lists them is offered for those files.
QStringList ReadablePictureMimeTypes();

// The picture files of a folder by full path, subfolders not entered; none for a missing folder.
// ByName sorts them by name without regard to letter case; FileSystem keeps the order the file
// system enumerates them in.
enum class FolderOrder { ByName, FileSystem };
QStringList PictureFilesIn(const QString& folder, FolderOrder order);

}  // namespace tessello
