/*
 * Turns INI file bytes into text and judges whether the result looks like text. DecodeIniText
 * checks the UTF-8, UTF-16LE and UTF-16BE byte-order marks in turn. Without a mark, it decodes as
 * UTF-8 when IsValidUtf8 accepts the bytes, and otherwise falls back to the Windows-1251 table,
 * which maps each byte to one character and so never fails. The loader applies LooksLikeText to
 * the decoded result.
 */
#include "core/ini/text_codec.h"

#include <QStringDecoder>

namespace tessello {

namespace {
// Windows-1251, bytes 0x80..0xFF.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};
}  // namespace

// Any NUL rejects the text. Other control characters besides tab, LF, CR, FF and 0x1A are allowed
// at one per 1000 characters, rounded down: 2500 characters allow 2, and under 1000 allow none.
bool LooksLikeText(const QString& text) {
  qsizetype controls = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0) return false;
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != 0x1A) ++controls;
  }
  return controls <= text.size() / 1000;
}

// The lead byte gives the length and the smallest allowed code point. Stray continuation bytes and
// leads from 0xF8 up fail, and so does a sequence cut off at the end. C0 80 decodes to 0, below
// 0x80, and is rejected as overlong.
bool IsValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    unsigned min;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      const unsigned cc = p[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// The output has one character per byte. Bytes below 0x80 stay ASCII, and the rest index the table
// at byte minus 0x80.
QString DecodeCp1251(const QByteArray& bytes) {
  QString out;
  out.resize(bytes.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    d[i] = c < 0x80 ? QChar(c) : QChar(kCp1251High[c - 0x80]);
  }
  return out;
}

QString DecodeIniText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder dec(QStringDecoder::Utf16LE);
    return dec.decode(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder dec(QStringDecoder::Utf16BE);
    return dec.decode(bytes.mid(2));
  }
  // Only bytes without a mark reach this point. Pure ASCII passes as UTF-8 and decodes
  // identically, so the table is used only when the bytes are not valid UTF-8.
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
  return DecodeCp1251(bytes);
}

}  // namespace tessello
