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

// Windows-1251 to text, byte by byte (an unassigned byte gives U+FFFD).
QString DecodeCp1251(const QByteArray& bytes);

}  // namespace tessello
