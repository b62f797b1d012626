/*
 * Holds an INI text in memory and converts the numbers its values carry. Load reads a capped
 * number of bytes, DecodeIniText turns them into text, and LoadFromText splits that text into
 * lines and fills sections_ through SectionForWrite and AddEntry. Sections and entries stay in
 * vectors in file order. Each has a hash from its case-folded name to its vector position, so any
 * erase that shifts positions must be followed by a rebuild of the matching hash. Reads go through
 * RawValue and ReadString before the Parse functions, writes through WriteString, and ToBytes
 * writes the vectors back in order.
 */
#include "core/ini/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/ini/text_codec.h"
#include "core/locale/messages.h"
#include "core/support/atomic_file.h"

namespace tessello {

namespace {

// Load refuses files over 256 MiB with TooLarge.
constexpr qint64 kMaxIniFileSize = 256ll * 1024 * 1024;

// Case-folded names are the keys of both hashes and the test in both erases, so "Main" and "MAIN"
// name the same section.
QString Fold(const QString& s) { return s.toCaseFolded(); }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives 0..15, or -1 for any non-hex character, which makes ParseIniInteger reject the whole text.
int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

// Text without CR or LF is returned as it came. Otherwise each CR and each LF becomes one blank,
// so "a\r\nb" becomes "a  b" with two blanks.
QString OneLine(const QString& value) {
  if (!value.contains(u'\r') && !value.contains(u'\n')) return value;
  QString v = value;
  v.replace(u'\r', u' ');
  v.replace(u'\n', u' ');
  return v;
}

}  // namespace

// NaN, the infinities and zero get fixed texts; -0 compares equal to 0 and also gives "0".
// Otherwise the shortest general form is rewritten: 1.5e-07 gives mantissa "1,5", sign '-',
// leading "0" skipped, then "E-7".
QString FormatIniFloat(double value, int digits) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (value == 0) return QStringLiteral("0");
  char buf[64];
  // Locale-independent "%.15g".
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  std::string text(buf, res.ptr);
  std::string out;
  out.reserve(text.size());
  const std::size_t e = text.find('e');
  const std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
  for (char c : mantissa) out.push_back(c == '.' ? ',' : c);
  if (e != std::string::npos) {
    // "e+20" -> "E20", "e-05" -> "E-5".
    std::size_t i = e + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    while (i + 1 < text.size() && text[i] == '0') ++i;
    out.push_back('E');
    if (negative) out.push_back('-');
    out.append(text, i, std::string::npos);
  }
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// The grammar is checked by hand, then a copy with '.' for ',' goes to from_chars. For example,
// "-1,5E3" becomes "-1.5e3", which gives -1500, and ",5" becomes ".5". Blanks, a full stop or
// letters such as "inf" fail the grammar before from_chars sees them.
bool ParseIniFloat(const QString& text, double* value) {
  // sign? digits* (',' digits*)? (('e'|'E') sign? digits+)?, with at least one mantissa digit.
  const qsizetype n = text.size();
  qsizetype i = 0;
  std::string c;
  c.reserve(static_cast<std::size_t>(n));
  if (i < n && (text[i] == u'+' || text[i] == u'-'))
    c.push_back(static_cast<char>(text[i++].unicode()));
  int digits = 0;
  while (i < n && IsDigit(text[i])) {
    c.push_back(static_cast<char>(text[i++].unicode()));
    ++digits;
  }
  if (i < n && text[i] == u',') {
    c.push_back('.');
    ++i;
    while (i < n && IsDigit(text[i])) {
      c.push_back(static_cast<char>(text[i++].unicode()));
      ++digits;
    }
  }
  // Counts integer and fraction digits together, so "," or "-" alone fails while ",5" passes.
  if (digits == 0) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    c.push_back('e');
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
      c.push_back(static_cast<char>(text[i++].unicode()));
    int expDigits = 0;
    while (i < n && IsDigit(text[i])) {
      c.push_back(static_cast<char>(text[i++].unicode()));
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  // Any trailing character, even a blank, rejects the whole text.
  if (i != n) return false;
  double v = 0;
  const char* first = c.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  const auto res = std::from_chars(first, c.data() + c.size(), v);
  // A value past double range such as "1E400" makes from_chars report an error, so false comes
  // back instead of an infinity. *value is written only on success.
  if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

// A hex text needs at least one digit after "0x", because "0x" alone falls to the decimal branch
// and fails on 'x'. Leading zeros do not count toward the 8-digit limit, so "0x000000FF" passes.
// "0xFFFFFFFF" is read as a bit pattern and gives -1.
bool ParseIniInteger(const QString& text, int* value) {
  const qsizetype n = text.size();
  if (n >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    quint32 acc = 0;
    int significant = 0;  // digits after leading zeros: at most 8 fit
    for (qsizetype i = 2; i < n; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return false;
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return false;
      acc = (acc << 4) | static_cast<quint32>(d);
    }
    if (value) *value = static_cast<int>(acc);
    return true;
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // An empty text or a lone sign is rejected.
  if (i >= n) return false;
  long long acc = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return false;
    acc = acc * 10 + (text[i].unicode() - u'0');
    // Capping at 2147483648 keeps the long long from overflowing on long digit strings and still
    // admits "-2147483648".
    if (acc > 2147483648ll) return false;
  }
  if (negative) acc = -acc;
  // Only a negative text may reach 2147483648, so "2147483648" fails here.
  if (acc > std::numeric_limits<int>::max()) return false;
  if (value) *value = static_cast<int>(acc);
  return true;
}

Status IniFile::Load(const QString& path) {
  // Clearing first leaves the content empty on every failure return below.
  Clear();
  // A FIFO would block the open and a device never ends: only a regular file (or a link to one)
  // is read.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile())
    return Fail(ErrorKind::Unsupported, MessageText("ERR_NOT_REGULAR_FILE").arg(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // Existence is checked again after the open fails, so a file removed after the first check
    // still reports NotFound.
    const ErrorKind kind = !QFileInfo::exists(path)                     ? ErrorKind::NotFound
                           : f.error() == QFileDevice::PermissionsError ? ErrorKind::NoPermission
                                                                        : ErrorKind::IoError;
    // Qt's own reason would be in the locale's language rather than the program's.
    const QString reason = kind == ErrorKind::NotFound       ? ErrnoText(ENOENT)
                           : kind == ErrorKind::NoPermission ? ErrnoText(EACCES)
                                                             : f.errorString();
    return Fail(kind, QStringLiteral("%1: %2").arg(path, reason));
  }
  // The size is read, not believed: a file that grows meanwhile still stops at the limit. It is
  // read in pieces, since one read of the limit sizes its buffer to the limit, whatever the file.
  QByteArray bytes;
  constexpr qint64 kPiece = qint64(1) << 20;
  // Each read asks for at most 1 MiB and never more than one byte past the limit. A larger file
  // therefore stops at limit + 1 bytes, which is how the size test below tells "at the limit" from
  // "over it". An empty piece means end of file or an error, checked next.
  while (bytes.size() <= kMaxIniFileSize) {
    const QByteArray piece = f.read(std::min(kPiece, kMaxIniFileSize + 1 - bytes.size()));
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  if (f.error() != QFileDevice::NoError)
    return Fail(ErrorKind::IoError, QStringLiteral("%1: %2").arg(path, f.errorString()));
  if (bytes.size() > kMaxIniFileSize)
    return Fail(ErrorKind::TooLarge, MessageText("ERR_FILE_TOO_LARGE").arg(path));
  const QString text = DecodeIniText(bytes);
  // Decoded text with a NUL or too many control characters is refused, and the content stays
  // empty.
  if (!LooksLikeText(text))
    return Fail(ErrorKind::UnknownFormat, MessageText("ERR_NOT_A_TEXT_FILE").arg(path));
  LoadFromText(text);
  return {};
}

void IniFile::LoadFromBytes(const QByteArray& bytes) { LoadFromText(DecodeIniText(bytes)); }

// Each CR, LF or CR LF ends a line, and looping while pos <= n also processes the text after the
// last break. In "a\r\nb", "a" ends at 1, the LF moves end to 2 and pos to 3, then "b" ends at 4
// and pos 5 stops the loop.
void IniFile::LoadFromText(const QString& text) {
  Clear();
  Section* current = nullptr;
  qsizetype pos = 0;
  const qsizetype n = text.size();
  while (pos <= n) {
    qsizetype end = pos;
    while (end < n && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QString line = text.mid(pos, end - pos).trimmed();
    if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
    pos = end + 1;

    if (line.isEmpty() || line.startsWith(u';')) continue;
    // The name inside the brackets is trimmed, so "[ A ]" is section "A", and "[]" makes a section
    // with an empty name. A repeated header reuses the earlier section of that folded name.
    if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
      current = &SectionForWrite(line.mid(1, line.size() - 2).trimmed());
      continue;
    }
    // Lines before the first header are dropped.
    if (!current) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    // The split is at the first '=', so "k=a=b" stores "a=b". Passing false makes the first of two
    // equal keys win.
    AddEntry(*current, line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), false);
  }
}

// Every section is written, even an empty one, with names and keys in their stored spelling.
// toUtf8 adds no byte-order mark.
QByteArray IniFile::ToBytes() const {
  QString text;
  for (const Section& s : sections_) {
    text += u'[';
    text += s.name;
    text += QLatin1String("]\r\n");
    for (const Entry& e : s.entries) {
      text += e.key;
      text += u'=';
      text += e.value;
      text += QLatin1String("\r\n");
    }
  }
  return text.toUtf8();
}

Status IniFile::Save(const QString& path) const { return WriteFileAtomically(path, ToBytes()); }

void IniFile::Clear() {
  sections_.clear();
  sectionIndex_.clear();
}

// The index holds positions in sections_, so it stays valid only until an erase shifts them;
// EraseSection rebuilds it.
const IniFile::Section* IniFile::FindSection(const QString& name) const {
  const auto it = sectionIndex_.constFind(Fold(name));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[static_cast<std::size_t>(*it)];
}

IniFile::Section* IniFile::FindSection(const QString& name) {
  const auto it = sectionIndex_.constFind(Fold(name));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[static_cast<std::size_t>(*it)];
}

// A new section is appended with the spelling it was asked for. push_back may move the vector's
// elements, so a Section pointer or reference taken before this call may dangle after it.
IniFile::Section& IniFile::SectionForWrite(const QString& name) {
  if (Section* s = FindSection(name)) return *s;
  sections_.push_back(Section{name, {}, {}});
  sectionIndex_.insert(Fold(name), static_cast<int>(sections_.size() - 1));
  return sections_.back();
}

void IniFile::RebuildSectionIndex() {
  sectionIndex_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const QString f = Fold(sections_[i].name);
    // Keeps the lowest position for each folded name, matching the loader's first-wins rule.
    if (!sectionIndex_.contains(f)) sectionIndex_.insert(f, static_cast<int>(i));
  }
}

// With replace, as used by WriteString, an existing key gets the new value but keeps its stored
// spelling. Without it, as used by the loader, later duplicates are ignored.
void IniFile::AddEntry(Section& s, const QString& key, const QString& value, bool replace) {
  const QString f = Fold(key);
  const auto it = s.index.constFind(f);
  if (it != s.index.constEnd()) {
    if (replace) s.entries[static_cast<std::size_t>(*it)].value = value;
    return;
  }
  s.entries.push_back(Entry{key, value});
  s.index.insert(f, static_cast<int>(s.entries.size() - 1));
}

// Needed after DeleteKey, whose erase shifts the positions of later entries.
void IniFile::RebuildKeyIndex(Section& s) {
  s.index.clear();
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const QString f = Fold(s.entries[i].key);
    if (!s.index.contains(f)) s.index.insert(f, static_cast<int>(i));
  }
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section); }

bool IniFile::KeyExists(const QString& section, const QString& key) const {
  // This works because RawValue gives a null string only when the key is absent.
  return !RawValue(section, key).isNull();
}

QStringList IniFile::Sections() const {
  QStringList out;
  for (const Section& s : sections_) out << s.name;
  return out;
}

QStringList IniFile::Keys(const QString& section) const {
  QStringList out;
  if (const Section* s = FindSection(section)) {
    for (const Entry& e : s->entries) out << e.key;
  }
  return out;
}

QString IniFile::RawValue(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return QString();
  const auto it = s->index.constFind(Fold(key));
  if (it == s->index.constEnd()) return QString();
  const QString& v = s->entries[static_cast<std::size_t>(*it)].value;
  // A stored value can be null, for example after "k=", so it is turned into a non-null empty
  // string to keep "present but empty" apart from "absent".
  return v.isNull() ? QStringLiteral("") : v;
}

// Trimming comes before quote removal, so blanks inside quotes stay. Only a matching pair of
// quotes is removed: "\"ab\"" gives ab, while "'ab\"" and a lone quote are kept as they are. The
// 2047 limit applies after the quotes go.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const QString raw = RawValue(section, key);
  if (raw.isNull()) return def;
  QString v = raw.trimmed();
  if (dialect_ == IniDialect::Language) return v;
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
    v = v.mid(1, v.size() - 2);
  }
  if (v.size() > kMaxValueLength) v.truncate(kMaxValueLength);
  return v;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  int v = 0;
  // An absent key yields a null string, which the parser rejects as empty, so def comes back. The
  // same happens for any text that fails to parse, including a quoted number in the Language
  // dialect.
  return ParseIniInteger(ReadString(section, key, QString()), &v) ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any parsable non-zero integer is true, "0x10" included; text that does not parse gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  double v = 0;
  // Values are expected with a comma, so "1.5" gives def.
  return ParseIniFloat(ReadString(section, key, QString()), &v) ? v : def;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  AddEntry(SectionForWrite(section), key, OneLine(value), true);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  // QString::number writes plain decimal with an optional minus sign, which ParseIniInteger reads
  // back.
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value) {
  // Uses 15 digits, so the text may not give back the very double.
  WriteString(section, key, FormatIniFloat(value));
}

// Removes every section with this folded name, not only the first, and then rebuilds the index
// because positions have shifted.
void IniFile::EraseSection(const QString& section) {
  const QString f = Fold(section);
  std::erase_if(sections_, [&](const Section& s) { return Fold(s.name) == f; });
  RebuildSectionIndex();
}

// Only the first section of this name is searched, and within it every entry with the folded key
// is removed.
void IniFile::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return;
  const QString f = Fold(key);
  std::erase_if(s->entries, [&](const Entry& e) { return Fold(e.key) == f; });
  RebuildKeyIndex(*s);
}

}  // namespace tessello
