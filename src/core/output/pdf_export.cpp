/*
 * Writes a collage as a one-page PDF whose page is the picture's size at the collage's dpi. The
 * flat picture is encoded as JPEG and embedded as an image stream; PdfBuilder appends six numbered
 * objects (catalog, page list, page, image, drawing instructions, document info), records each
 * one's byte offset and closes with the cross-reference table and trailer. The whole file is built
 * in memory before any write.
 */
#include "core/output/pdf_export.h"

#include <new>
#include <vector>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/imageio/encoders.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/settings/collage_settings.h"
#include "core/support/atomic_file.h"
#include "core/support/out_of_memory.h"

namespace tessello {

namespace {

constexpr int kPdfJpegQuality = 95;

// A text string the way PDF takes any text: UTF-16BE with its byte-order mark, in hex.
QByteArray PdfText(const QString& text) {
  QByteArray out = "<FEFF";
  // Each QChar is one UTF-16 unit, so a character outside the basic plane is written as its two
  // surrogate units; "Ab" becomes <FEFF00410062>.
  for (const QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
  return out.toUpper() + '>';
}

// Points with enough decimals that the page is the picture's size to a hundredth of a pixel.
QByteArray Points(double value) {
  // 1000 px at 300 dpi is 240.0000, trimmed to 240; 1001 px is 240.2400, trimmed to 240.24.
  QByteArray text = QByteArray::number(value, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}

// Objects are appended in order 1, 2, ...; the cross-reference table then lists where each
// begins.
class PdfBuilder {
 public:
  PdfBuilder() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

  void Object(const QByteArray& body) {
    Begin();
    out_ += body + "\nendobj\n";
  }
  void Stream(const QByteArray& dictionary, const QByteArray& data) {
    Begin();
    out_ += "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n";
    out_ += data;
    out_ += "\nendstream\nendobj\n";
  }
  QByteArray Finish(int root, int info) {
    const qsizetype xref = out_.size();
    // The count is one more than the objects, for the free entry of object 0 written next; every
    // entry is 20 bytes, counting the space before the newline.
    out_ += "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n";
    out_ += "0000000000 65535 f \n";
    for (qsizetype offset : offsets_)
      out_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out_ += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + " /Root " +
            QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\n";
    out_ += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  void Begin() {
    offsets_.push_back(out_.size());
    // Object numbers follow the order of calls, so the references written out in EncodePicturePdf
    // (2 0 R, 4 0 R, ...) hold only while objects are added in that order.
    out_ += QByteArray::number(qsizetype(offsets_.size())) + " 0 obj\n";
  }
  QByteArray out_;
  std::vector<qsizetype> offsets_;
};

}  // namespace

Status EncodePicturePdf(const Bitmap32& picture, int dpi, const QString& title, QByteArray* out) {
  if (picture.Empty()) return Fail(ErrorKind::Invalid, MessageText("ERR_COLLAGE_EMPTY"));
  if (dpi <= 0) return Fail(ErrorKind::Invalid, MessageText("ERR_BAD_DPI").arg(dpi));
  QByteArray jpeg;
  const Status encoded = imageio::EncodeJpeg(picture, kPdfJpegQuality, &jpeg, true);
  if (!encoded.ok()) return encoded;
  try {
    // 72 points per inch: 3000 px at 300 dpi is 720 points, ten inches.
    const QByteArray w = Points(picture.Width() * 72.0 / dpi);
    const QByteArray h = Points(picture.Height() * 72.0 / dpi);
    PdfBuilder pdf;
    pdf.Object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + ' ' + h +
               "] /Resources << /XObject << /Im0 4 0 R >> /ProcSet [/PDF /ImageC] >> /Contents 5 "
               "0 R >>");
    pdf.Stream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(picture.Width()) +
                   " /Height " + QByteArray::number(picture.Height()) +
                   " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
               jpeg);
    // The image space is the unit square: scaled to the page, it covers it exactly.
    pdf.Stream(QByteArray(), "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q");
    pdf.Object("<< /Producer (Tessello) /Title " + PdfText(title) + " >>");
    *out = pdf.Finish(1, 6);
  } catch (const std::bad_alloc&) {
    // An allocation failure while building the document becomes an out-of-memory status; *out is
    // written only when the whole document was built.
    return OutOfMemoryFor(MemoryUse::File, picture.Width(), picture.Height(),
                          QStringLiteral("PDF"));
  }
  return {};
}

Status SavePicturePdf(const Bitmap32& picture, int dpi, const QString& title, const QString& path) {
  QByteArray bytes;
  const Status encoded = EncodePicturePdf(picture, dpi, title, &bytes);
  if (!encoded.ok()) return encoded.Prefixed(QStringLiteral("Cannot write %1: ").arg(path));
  return WriteFileAtomically(path, bytes);
}

Status SaveCollagePdf(const CollageDocument& doc, const QString& path) {
  Bitmap32 picture;
  try {
    picture = CollagePicture(doc);
  } catch (const std::bad_alloc&) {
    // Flattening allocates a full-size picture, so a memory failure there is reported with the
    // canvas size and the target path.
    return OutOfMemoryFor(MemoryUse::File, doc.canvas.Width(), doc.canvas.Height(), path);
  }
  return SavePicturePdf(picture, PrintDpi(doc.settings), doc.ProjectName, path);
}

Result<QString> SavePdf(CollageDocument& doc, FileDialogs& dialogs) {
  doc.SetSelection(nullptr);
  // An empty canvas ends the command before the dialog opens, with an empty path and no error.
  if (doc.canvas.Empty()) return QString();
  return AskAndExport(doc, dialogs, Messages().PdfFilter(), QStringLiteral("pdf"),
                      [&doc](const QString& path) { return SaveCollagePdf(doc, path); });
}

}  // namespace tessello
