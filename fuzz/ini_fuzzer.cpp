// The INI reader on any bytes (UTF-8 or the older code page, any line ends): every key read as
// each type the program reads, and the text written back must read back to itself. The same
// bytes are then read as the editor's settings file (taken, or set aside, and what it keeps is
// written back whole) and as a template's settings.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "core/ini/ini_file.h"
#include "core/project/file_settings_store.h"
#include "core/project/templates.h"
#include "core/settings/collage_settings.h"
#include "core/support/startup_notices.h"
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

QString WriteScratch(const QString& name, const QByteArray& bytes) {
  QDir folder(fuzz::ScratchFolder().path() + QStringLiteral("/files"));
  folder.removeRecursively();
  folder.mkpath(QStringLiteral("."));
  const QString path = folder.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    fuzz::Fail("cannot write the scratch file");
  return path;
}

// A settings file is either taken or set aside with a notice; what was taken survives a change
// of one value and a sync, and reads back the same in the next run.
void AsSettingsFile(const QByteArray& bytes) {
  const QString path = WriteScratch(QStringLiteral("Tessello.conf"), bytes);
  const QString probe = QStringLiteral("FuzzProbe");
  {
    FileSettingsStore store(path);
    const std::vector<StartupNotice> notices = TakeStartupNotices();
    if (!QFile::exists(path)) {
      if (notices.size() != 1) fuzz::Fail("a settings file set aside without one notice");
      if (store.Count() != 0) fuzz::Fail("a settings file set aside left values behind");
    }
    store.WriteInt(probe, 12345);
    if (!store.Sync().ok()) fuzz::Fail("the settings cannot be written back");
  }
  FileSettingsStore again(path);
  if (!TakeStartupNotices().empty()) fuzz::Fail("the written settings file is refused");
  if (again.ReadInt(probe) != 12345) fuzz::Fail("a written setting does not read back");
}

// A template's settings are read with every value within its range or defaulted, each change
// named among the warnings.
void AsTemplate(const QByteArray& bytes) {
  const QString path = WriteScratch(QStringLiteral("1.blank"), bytes);
  CollageSettings s;
  QStringList warnings;
  const Status read = LoadCollageSettings(path, s, fuzz::ScratchFolder().path() + u'/', &warnings);
  if (!read.ok() && read.text().isEmpty()) fuzz::Fail("a template refused without a reason");
  for (const QString& w : warnings)
    if (!w.contains(path)) fuzz::Fail("a template warning that does not name the file");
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
  AsSettingsFile(bytes);
  AsTemplate(bytes);
  return 0;
}
