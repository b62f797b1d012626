#pragma once
// The 8-bit text of INI files: written as UTF-8 without a byte-order mark, read as UTF-8 or, when
// the bytes are not valid UTF-8, as Windows-1251 (the code page older files were written in).

#include <QByteArray>
#include <QString>

namespace tessello {

// Decodes file bytes: a UTF-8 or UTF-16 (LE/BE) byte-order mark selects that encoding; otherwise
// valid UTF-8 is read as UTF-8 and anything else as Windows-1251.
QString DecodeIniText(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

// Whether decoded file content reads as text: no NUL, and control characters other than tab, line
// and page breaks and the old end-of-file mark at most one in a thousand. Binary content decoded
// as Windows-1251 never passes (about one byte in nine is a control character).
bool LooksLikeText(const QString& text);

// Windows-1251 to text, byte by byte (an unassigned byte gives U+FFFD).
QString DecodeCp1251(const QByteArray& bytes);

}  // namespace tessello
