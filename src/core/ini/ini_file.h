#pragma once
// An INI text held in memory: projects, templates, presets and language files.
//
// Text form: "[Section]" lines and "key=value" lines, each ended by CR LF, written as UTF-8
// without a byte-order mark. Section and key names match without regard to letter case. A new
// section goes to the end of the file, a new key to the end of its section; writing an existing
// key replaces its value in place. When reading, lines are trimmed, empty lines and lines
// beginning with ";" are skipped, lines before the first section and lines without "=" are
// never found, and a repeated section adds to the first one of that name (the first of two equal
// keys wins).
//
// Two dialects differ only in how a value is returned. Profile (projects, templates, presets):
// the value without blanks around it, without one pair of enclosing single or double quotes, and
// at most 2047 characters long. Language (language files): the value without blanks around it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/support/status.h"

namespace tessello {

enum class IniDialect { Profile, Language };

// Float text of the file: general format, at most 15 significant digits, trailing zeros
// dropped, a comma as decimal separator, exponent form "1E20" / "1,5E-7" outside 1e-4 .. 1e15.
// 17 digits give back the very double when read.
QString FormatIniFloat(double value, int digits = 15);
// Parses a float written with a comma and an optional exponent; false for anything else
// (a full stop, blanks inside, infinities, an empty text).
bool ParseIniFloat(const QString& text, double* value);
// Parses a 32-bit integer: decimal with an optional sign, or "0x"/"0X" followed by hexadecimal
// digits (a value of at most 32 bits, read as a 32-bit pattern). False for anything else.
bool ParseIniInteger(const QString& text, int* value);

class IniFile {
 public:
  static constexpr int kMaxValueLength = 2047;

  explicit IniFile(IniDialect dialect = IniDialect::Profile) : dialect_(dialect) {}

  // Reads a file; when it cannot be read the status names the file and the reason, and the
  // content is empty.
  Status Load(const QString& path);
  // Parses file bytes (see DecodeIniText for the encodings).
  void LoadFromBytes(const QByteArray& bytes);
  void LoadFromText(const QString& text);

  // The file bytes, UTF-8 with CR LF line ends.
  QByteArray ToBytes() const;
  // Replaces the file at path atomically; on failure the old file stays.
  Status Save(const QString& path) const;

  void Clear();
  IniDialect Dialect() const { return dialect_; }

  bool SectionExists(const QString& section) const;
  bool KeyExists(const QString& section, const QString& key) const;
  QStringList Sections() const;
  QStringList Keys(const QString& section) const;
  // The value as stored (no trimming or quote removal), or a null QString when absent.
  QString RawValue(const QString& section, const QString& key) const;

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  double ReadFloat(const QString& section, const QString& key, double def) const;

  // Values are written as they are. A line break cannot live in a one-line value: each CR or LF
  // is written as a blank, so the file keeps its lines.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  // A single is widened to double by the caller before it comes here, so 0.3f is written as
  // "0,300000011920929".
  void WriteFloat(const QString& section, const QString& key, double value);

  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
    QHash<QString, int> index;  // folded key -> first entry
  };

  const Section* FindSection(const QString& name) const;
  Section* FindSection(const QString& name);
  Section& SectionForWrite(const QString& name);
  void RebuildSectionIndex();
  static void AddEntry(Section& s, const QString& key, const QString& value, bool replace);
  static void RebuildKeyIndex(Section& s);

  IniDialect dialect_;
  std::vector<Section> sections_;
  QHash<QString, int> sectionIndex_;  // folded name -> first section
};

}  // namespace tessello
