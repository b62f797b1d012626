// The INI reader on any bytes (UTF-8 or the older code page, any line ends): every key read as
// each type the program reads, and the text written back must read back to itself.
#include <cstddef>
#include <cstdint>

#include "core/ini/ini_file.h"
#include "fuzz_support.h"

using namespace tessello;

namespace {

void ReadEveryKey(const IniFile& ini, IniDialect dialect) {
  for (const QString& section : ini.Sections()) {
    if (!ini.SectionExists(section)) fuzz::Fail("a listed section is not found");
    for (const QString& key : ini.Keys(section)) {
      if (!ini.KeyExists(section, key)) fuzz::Fail("a listed key is not found");
      if (ini.RawValue(section, key).isNull()) fuzz::Fail("a listed key has no value");
      if (ini.ReadString(section, key, QString()).size() > IniFile::kMaxValueLength &&
          dialect == IniDialect::Profile)
        fuzz::Fail("a value longer than the reader allows");
      (void)ini.ReadInteger(section, key, 7);
      (void)ini.ReadBool(section, key, true);
      (void)ini.ReadFloat(section, key, 0.5);
    }
  }
}

void RoundTrip(const IniFile& ini, IniDialect dialect) {
  const QByteArray written = ini.ToBytes();
  IniFile back(dialect);
  back.LoadFromBytes(written);
  if (back.ToBytes() != written) fuzz::Fail("the written text does not read back to itself");
  if (back.Sections() != ini.Sections()) fuzz::Fail("sections changed on a round trip");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (IniDialect dialect : {IniDialect::Profile, IniDialect::Language}) {
    IniFile ini(dialect);
    ini.LoadFromBytes(bytes);
    ReadEveryKey(ini, dialect);
    RoundTrip(ini, dialect);
  }
  // The float text the files hold: whatever parses must survive being written and parsed again.
  double v = 0;
  const QString text = QString::fromLatin1(bytes.left(64));
  if (ParseIniFloat(text, &v)) {
    double again = 0;
    if (!ParseIniFloat(FormatIniFloat(v), &again)) fuzz::Fail("a written float does not parse");
  }
  int i = 0;
  (void)ParseIniInteger(text, &i);
  return 0;
}
