/*
 * Decides which decoder a picture file goes to, from its leading bytes and its name's extension.
 * FormatFromSignature tests fixed signatures in turn, and for HEIF and AVIF falls back to the ISO
 * base media file-type box. FormatFromExtension looks the lower-cased suffix up in kExtensions.
 * ChooseDecoder combines the two: a strong signature wins, and the extension is consulted only for
 * RAW, signature-less and weak-signature formats. The same table also drives the newer-format
 * dialog patterns, the desktop MIME list and the folder listing, so a row added there reaches all
 * of them.
 */
#include "core/imageio/picture_format.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace tessello {

// Any value without a case of its own, Unknown included, falls out of the switch to "unknown".
const char* PictureFormatName(PictureFormat f) {
  switch (f) {
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Tiff:
      return "TIFF";
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Jp2:
      return "JP2";
    case PictureFormat::J2k:
      return "J2K";
    case PictureFormat::Pcx:
      return "PCX";
    case PictureFormat::Dcx:
      return "DCX";
    case PictureFormat::Tga:
      return "TGA";
    case PictureFormat::Psd:
      return "PSD";
    case PictureFormat::Ico:
      return "ICO";
    case PictureFormat::Cur:
      return "CUR";
    case PictureFormat::Wbmp:
      return "WBMP";
    case PictureFormat::Pnm:
      return "PNM";
    case PictureFormat::Xpm:
      return "XPM";
    case PictureFormat::Xbm:
      return "XBM";
    case PictureFormat::Webp:
      return "WebP";
    case PictureFormat::Heif:
      return "HEIF";
    case PictureFormat::Avif:
      return "AVIF";
    case PictureFormat::Jxl:
      return "JPEG XL";
    case PictureFormat::Raw:
      return "camera RAW";
    case PictureFormat::Unsupported:
      return "unsupported";
    case PictureFormat::Unknown:
      break;
  }
  return "unknown";
}

namespace {

// One row of the extension table. ext is lower case without the dot, matching the lower-cased
// suffix that FormatFromExtension compares.
struct ExtensionEntry {
  const char* ext;
  PictureFormat format;
  // The desktop's name (shared MIME database) for this format under this name; none where the
  // database has no type for it or no decoder here reads the format.
  const char* mimeType;
};

// The first kDialogPatterns rows are the patterns the open-photos dialog offers; the rest are
// further extensions of formats we decode.
constexpr size_t kDialogPatterns = 23;
// FormatFromExtension returns the first row whose ext matches. NewerPictureFormatPatterns skips
// the first kDialogPatterns rows, so a row inserted among those 23 shifts that split. Several
// extensions share a format and MIME type.
constexpr ExtensionEntry kExtensions[] = {
    {"jpg", PictureFormat::Jpeg, "image/jpeg"},
    {"jpeg", PictureFormat::Jpeg, "image/jpeg"},
    {"tif", PictureFormat::Tiff, "image/tiff"},
    {"gif", PictureFormat::Gif, "image/gif"},
    {"pcx", PictureFormat::Pcx, "image/vnd.zbrush.pcx"},
    {"bmp", PictureFormat::Bmp, "image/bmp"},
    {"ico", PictureFormat::Ico, "image/vnd.microsoft.icon"},
    {"cur", PictureFormat::Cur, "image/x-win-bitmap"},
    {"png", PictureFormat::Png, "image/png"},
    {"dcm", PictureFormat::Unsupported, nullptr},
    {"wmf", PictureFormat::Unsupported, nullptr},
    {"emf", PictureFormat::Unsupported, nullptr},
    {"tga", PictureFormat::Tga, "image/x-tga"},
    {"pxm", PictureFormat::Pnm, "image/x-portable-anymap"},
    {"wbmp", PictureFormat::Wbmp, "image/vnd.wap.wbmp"},
    {"jp2", PictureFormat::Jp2, "image/jp2"},
    {"j2k", PictureFormat::J2k, "image/x-jp2-codestream"},
    {"dcx", PictureFormat::Dcx, nullptr},
    {"crw", PictureFormat::Raw, "image/x-canon-crw"},
    {"psd", PictureFormat::Psd, "image/vnd.adobe.photoshop"},
    {"iev", PictureFormat::Unsupported, nullptr},
    {"lyr", PictureFormat::Unsupported, nullptr},
    {"all", PictureFormat::Unsupported, nullptr},
    // Beyond the dialog's list.
    {"jpe", PictureFormat::Jpeg, "image/jpeg"},
    {"jfif", PictureFormat::Jpeg, "image/jpeg"},
    {"tiff", PictureFormat::Tiff, "image/tiff"},
    {"dib", PictureFormat::Bmp, "image/bmp"},
    {"j2c", PictureFormat::J2k, "image/x-jp2-codestream"},
    {"jpc", PictureFormat::J2k, "image/x-jp2-codestream"},
    {"jpf", PictureFormat::Jp2, "image/jpx"},
    {"jpx", PictureFormat::Jp2, "image/jpx"},
    {"targa", PictureFormat::Tga, "image/x-tga"},
    {"vda", PictureFormat::Tga, "image/x-tga"},
    {"icb", PictureFormat::Tga, "image/x-tga"},
    {"vst", PictureFormat::Tga, "image/x-tga"},
    {"pbm", PictureFormat::Pnm, "image/x-portable-bitmap"},
    {"pgm", PictureFormat::Pnm, "image/x-portable-graymap"},
    {"ppm", PictureFormat::Pnm, "image/x-portable-pixmap"},
    {"pnm", PictureFormat::Pnm, "image/x-portable-anymap"},
    {"xpm", PictureFormat::Xpm, "image/x-xpixmap"},
    {"xbm", PictureFormat::Xbm, "image/x-xbitmap"},
    {"webp", PictureFormat::Webp, "image/webp"},
    // Phones and cameras; NewerPictureFormatPatterns offers these in the open dialogs.
    {"heic", PictureFormat::Heif, "image/heif"},
    {"heif", PictureFormat::Heif, "image/heif"},
    {"hif", PictureFormat::Heif, "image/heif"},
    {"avif", PictureFormat::Avif, "image/avif"},
    {"jxl", PictureFormat::Jxl, "image/jxl"},
    {"dng", PictureFormat::Raw, "image/x-adobe-dng"},
    {"cr2", PictureFormat::Raw, "image/x-canon-cr2"},
    {"cr3", PictureFormat::Raw, "image/x-canon-cr3"},
    {"nef", PictureFormat::Raw, "image/x-nikon-nef"},
    {"nrw", PictureFormat::Raw, "image/x-nikon-nrw"},
    {"arw", PictureFormat::Raw, "image/x-sony-arw"},
    {"srf", PictureFormat::Raw, "image/x-sony-srf"},
    {"sr2", PictureFormat::Raw, "image/x-sony-sr2"},
    {"raf", PictureFormat::Raw, "image/x-fuji-raf"},
    {"orf", PictureFormat::Raw, "image/x-olympus-orf"},
    {"rw2", PictureFormat::Raw, "image/x-panasonic-rw2"},
    {"rwl", PictureFormat::Raw, nullptr},
    {"pef", PictureFormat::Raw, "image/x-pentax-pef"},
    {"srw", PictureFormat::Raw, nullptr},
    {"3fr", PictureFormat::Raw, nullptr},
    {"erf", PictureFormat::Raw, nullptr},
    {"kdc", PictureFormat::Raw, "image/x-kodak-kdc"},
    {"dcr", PictureFormat::Raw, "image/x-kodak-dcr"},
    {"mrw", PictureFormat::Raw, "image/x-minolta-mrw"},
    {"iiq", PictureFormat::Raw, nullptr},
};

// Marks the formats whose extensions NewerPictureFormatPatterns lists. crw is Raw too, but it sits
// among the dialog rows and so is not listed twice.
bool IsNewerFormat(PictureFormat f) {
  return f == PictureFormat::Heif || f == PictureFormat::Avif || f == PictureFormat::Jxl ||
         f == PictureFormat::Raw;
}

// Reads a big-endian 32-bit value, the byte order of box sizes. The caller must supply four
// readable bytes.
uint32_t Be32At(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Returns false when fewer than len bytes are available, so callers may pass short buffers.
bool StartsWith(const uint8_t* d, size_t n, const char* sig, size_t len) {
  return n >= len && std::memcmp(d, sig, len) == 0;
}

// ISO base media files ("ftyp" first): HEIF and AVIF by their brands. Other brands (video, CR3)
// are no picture signature of their own.
PictureFormat FromFileTypeBox(const uint8_t* d, size_t n) {
  // Sixteen bytes cover the box size, the "ftyp" type, the major brand at 8 and the minor version
  // at 12; compatible brands start at 16.
  if (n < 16 || std::memcmp(d + 4, "ftyp", 4) != 0) return PictureFormat::Unknown;
  // The declared box size bounds the brand scan, clamped to the bytes at hand. A declared size
  // under 20 leaves no compatible brand to read.
  const size_t boxEnd = std::min<size_t>(n, Be32At(d));
  auto isOneOf = [](const uint8_t* brand, std::initializer_list<const char*> brands) {
    for (const char* b : brands)
      if (std::memcmp(brand, b, 4) == 0) return true;
    return false;
  };
  auto classify = [&](const uint8_t* brand) {
    if (isOneOf(brand, {"avif", "avis"})) return PictureFormat::Avif;
    if (isOneOf(brand, {"heic", "heix", "heim", "heis", "hevc", "hevx"}))
      return PictureFormat::Heif;
    return PictureFormat::Unknown;
  };
  // The major brand decides; one that names only the container (mif1, msf1) leaves it to the
  // compatible brands, where an AV1 picture lists avif.
  if (const PictureFormat major = classify(d + 8); major != PictureFormat::Unknown) return major;
  // mif1 and msf1 only say the file is a HEIF-style container. Without a known brand elsewhere,
  // they still count as Heif at the end.
  bool generic = isOneOf(d + 8, {"mif1", "msf1"});
  PictureFormat found = PictureFormat::Unknown;
  // Brands are read four bytes at a time. avif anywhere returns at once, while a HEIF brand is
  // only remembered.
  for (size_t at = 16; at + 4 <= boxEnd; at += 4) {
    const PictureFormat f = classify(d + at);
    if (f == PictureFormat::Avif) return f;
    if (f != PictureFormat::Unknown) found = f;
    generic = generic || isOneOf(d + at, {"mif1", "msf1"});
  }
  // Worked cases: major mif1 with compatible heic gives Heif; major mif1 with compatible avif
  // gives Avif; major mif1 alone gives Heif; major isom with no known brand gives Unknown.
  return found != PictureFormat::Unknown ? found : generic ? PictureFormat::Heif : found;
}

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Signatures too short or too common to be trusted without the extension agreeing.
PictureFormat WeakSignature(const uint8_t* d, size_t n) {
  // ICO and CUR headers: two zero bytes, then a little-endian type of 1 for icons or 2 for
  // cursors, whose high byte is zero.
  if (n >= 4 && d[0] == 0 && d[1] == 0 && d[3] == 0 && (d[2] == 1 || d[2] == 2))
    return d[2] == 1 ? PictureFormat::Ico : PictureFormat::Cur;
  // PCX: a first byte of 0x0A, a version byte up to 5, an encoding byte of 0 or 1, and a
  // bits-per-pixel byte of 1, 2, 4 or 8.
  if (n >= 4 && d[0] == 0x0A && d[1] <= 5 && d[2] <= 1 &&
      (d[3] == 1 || d[3] == 2 || d[3] == 4 || d[3] == 8))
    return PictureFormat::Pcx;
  return PictureFormat::Unknown;
}

}  // namespace

// suffix() is the text after the last dot, so "scan.backup.JPG" gives "jpg". A name ending in a
// dot gives an empty suffix and Unknown.
PictureFormat FormatFromExtension(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext.isEmpty()) return PictureFormat::Unknown;
  for (const auto& e : kExtensions)
    if (ext == QLatin1String(e.ext)) return e.format;
  return PictureFormat::Unknown;
}

// Tests run in order and return on the first match. A null pointer or fewer than two bytes give
// Unknown.
PictureFormat FormatFromSignature(const uint8_t* d, size_t n) {
  if (!d || n < 2) return PictureFormat::Unknown;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::Jpeg;
  if (StartsWith(d, n, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
  if (StartsWith(d, n, "GIF87a", 6) || StartsWith(d, n, "GIF89a", 6)) return PictureFormat::Gif;
  if (StartsWith(d, n, "II*\0", 4) || StartsWith(d, n, "MM\0*", 4) ||
      StartsWith(d, n, "II+\0", 4) || StartsWith(d, n, "MM\0+", 4))
    return PictureFormat::Tiff;
  // "BM" alone is common, so fourteen bytes, a whole BMP file header, must be present.
  if (n >= 14 && d[0] == 'B' && d[1] == 'M') return PictureFormat::Bmp;
  if (StartsWith(d, n, "\0\0\0\x0CjP  \r\n\x87\n", 12)) return PictureFormat::Jp2;
  if (StartsWith(d, n, "\xFF\x4F\xFF\x51", 4)) return PictureFormat::J2k;
  if (StartsWith(d, n, "8BPS", 4)) return PictureFormat::Psd;
  if (n >= 12 && StartsWith(d, n, "RIFF", 4) && std::memcmp(d + 8, "WEBP", 4) == 0)
    return PictureFormat::Webp;
  if (StartsWith(d, n, "\xB1\x68\xDE\x3A", 4)) return PictureFormat::Dcx;
  // P1 to P6 followed by whitespace: the text and binary PBM, PGM and PPM headers.
  if (n >= 3 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6' && IsBlank(d[2]))
    return PictureFormat::Pnm;
  if (StartsWith(d, n, "/* XPM */", 9)) return PictureFormat::Xpm;
  // Matches either the bare codestream's two bytes or the boxed form's signature box.
  if (StartsWith(d, n, "\xFF\x0A", 2) || StartsWith(d, n, "\0\0\0\x0CJXL \r\n\x87\n", 12))
    return PictureFormat::Jxl;
  // Nothing above matched, so only the file-type box check remains; it yields Unknown for anything
  // else.
  return FromFileTypeBox(d, n);
}

// Examples: a .cr2 starting with a TIFF header goes to Raw; a .dng with a JPEG signature goes to
// Jpeg; a .jpg holding PNG bytes goes to Png; a .tga with no signature goes to Tga; a .ico whose
// bytes fail WeakSignature gives Unknown.
PictureFormat ChooseDecoder(const uint8_t* data, size_t size, PictureFormat byExtension) {
  // A signature names the decoder whatever the name says: a PNG saved as ".jpg" is a PNG.
  const PictureFormat strong = FormatFromSignature(data, size);
  // Most camera RAW files are TIFF inside and the rest have no common signature: a RAW name
  // sends both to the RAW decoder, which knows the cameras' own layouts.
  if (byExtension == PictureFormat::Raw &&
      (strong == PictureFormat::Tiff || strong == PictureFormat::Unknown))
    return PictureFormat::Raw;
  // From here on, the extension matters only when no strong signature was found.
  if (strong != PictureFormat::Unknown) return strong;
  switch (byExtension) {
    // No signature at all: the name decides and the decoder checks the header.
    case PictureFormat::Tga:
    case PictureFormat::Wbmp:
    case PictureFormat::Xbm:
      return byExtension;
    // A weak signature counts only when the name agrees with it.
    case PictureFormat::Pcx:
    case PictureFormat::Ico:
    case PictureFormat::Cur:
      // WeakSignature must name the same format the extension does, so a .pcx whose bytes look
      // like an icon gives Unknown.
      return WeakSignature(data, size) == byExtension ? byExtension : PictureFormat::Unknown;
    case PictureFormat::Unsupported:
      // A name like .wmf with no recognised bytes reports Unsupported, which stays distinct from
      // Unknown. The same name holding PNG bytes already returned Png above.
      return PictureFormat::Unsupported;
    default:
      // Every other extension gives Unknown here, including formats with strong signatures whose
      // bytes did not match.
      return PictureFormat::Unknown;
  }
}

// Unsupported rows count too, so .wmf or .iev names are picture files here even though no decoder
// reads them.
bool IsPictureFile(const QString& path) {
  return FormatFromExtension(path) != PictureFormat::Unknown;
}

// Walks the rows after the dialog's list in table order, so the result begins
// "*.heic;*.heif;*.hif;*.avif;*.jxl;*.dng;" and ends with a semicolon.
QString NewerPictureFormatPatterns() {
  QString out;
  for (size_t i = kDialogPatterns; i < std::size(kExtensions); ++i)
    if (IsNewerFormat(kExtensions[i].format))
      out += QStringLiteral("*.") + QLatin1String(kExtensions[i].ext) + u';';
  return out;
}

// Rows without a MIME type, or marked Unsupported, are left out. jpg, jpeg, jpe and jfif all give
// image/jpeg, so the repeats are removed while the first-seen order is kept.
QStringList ReadablePictureMimeTypes() {
  QStringList out;
  for (const auto& e : kExtensions)
    if (e.mimeType && e.format != PictureFormat::Unsupported) out << QLatin1String(e.mimeType);
  out.removeDuplicates();
  return out;
}

QStringList PictureFilesIn(const QString& folder, FolderOrder order) {
  QStringList out;
  // An empty folder string returns no files, instead of letting QDir treat it as the current
  // directory.
  if (folder.isEmpty()) return out;
  const QDir::Filters filters = QDir::Files | QDir::Readable | QDir::NoDotAndDotDot;
  if (order == FolderOrder::ByName) {
    // Only the file name is tested, by its extension; contents are not read here.
    for (const QFileInfo& f : QDir(folder).entryInfoList(filters, QDir::Name | QDir::IgnoreCase))
      if (IsPictureFile(f.fileName())) out << f.absoluteFilePath();
    return out;
  }
  // QDirIterator hands entries over as the file system enumerates them; QDir would sort.
  QDirIterator it(folder, filters | QDir::Hidden);
  // The iterator is built with QDir::Hidden as well, so this order also lists hidden picture
  // files, which the ByName branch leaves out.
  while (it.hasNext()) {
    const QString path = it.next();
    // it.fileName() is the bare name used for the extension test; the full path from next() is
    // what gets listed.
    if (IsPictureFile(it.fileName())) out << path;
  }
  return out;
}

}  // namespace tessello
