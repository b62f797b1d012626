/*
 * Tests IniFile, a reader and writer of sectioned key=value text with comma decimals, case-blind
 * names and CRLF output, together with its number formats and text encodings. Most checks write
 * values and read them back, often through ToBytes and LoadFromBytes, so parsing is exercised as
 * it applies to loaded files. The last tests save real files, checking the bytes written, that no
 * temporary file remains, and that a denied, read-only or full disk keeps the old file.
 */
#include "core/ini/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "core/ini/small_disk.h"
#include "core/ini/text_codec.h"
#include "support/files.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::ReadAll;

// ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

TEST(IniFloat, WrittenInGeneralFormatWithAComma) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {static_cast<double>(0.3f), "0,300000011920929"},
      {0.25, "0,25"},
      {1.0, "1"},
      {102.0, "102"},
      {-1.5, "-1,5"},
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0,1"},
      {3.14159265358979323846, "3,14159265358979"},
      {1e20, "1E20"},
      {1e-20, "1E-20"},
      {-2.5e-7, "-2,5E-7"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1234567890123456.0, "1,23456789012346E15"},
      {1e300, "1E300"},
  };
  // Output has up to 15 significant digits, a comma separator, and E with neither a plus sign nor
  // leading zeros. 0.3f widened gives 0,300000011920929, and -0.0 prints as 0. 0.0001 stays fixed
  // while 0.00001 switches to E. 123456789012345 fits in 15 digits but 1e15 needs 16, so it
  // becomes 1E15.
  for (const Case& c : cases) EXPECT_EQ(FormatIniFloat(c.in), QString(c.out)) << c.in;
}

TEST(IniFloat, ReadOnlyWithACommaAndRoundTrips) {
  struct Case {
    const char* in;
    bool ok;
    double out;
  } cases[] = {{"0,5", true, 0.5},  {"0.5", false, 0},  {"1,5E3", true, 1500}, {"1e-2", true, 0.01},
               {"-,5", true, -0.5}, {"+2", true, 2},    {"5", true, 5},        {"", false, 0},
               {"1E", false, 0},    {"1,5x", false, 0}, {"1E999", false, 0},   {"INF", false, 0},
               {"1 000", false, 0}, {",", false, 0},    {"1,2,3", false, 0}};
  for (const Case& c : cases) {
    double v = -99;
    // Only a comma separates decimals, and the exponent letter may be either case. The integer
    // part may be missing, as in -,5. Overflow, INF, inner spaces and trailing text all fail.
    EXPECT_EQ(ParseIniFloat(c.in, &v), c.ok) << c.in;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.out) << c.in;
    }
  }
  // Every value written reads back as the same double (to 15 digits), a single exactly.
  for (double d : {0.1, 1.0 / 3.0, 1e-20, -7.25e18, 1024.0}) {
    double v = 0;
    ASSERT_TRUE(ParseIniFloat(FormatIniFloat(d), &v));
    EXPECT_NEAR(v, d, std::abs(d) * 1e-14);
  }
  double v = 0;
  ASSERT_TRUE(ParseIniFloat(FormatIniFloat(0.3f), &v));
  // Nine significant digits are enough to recover any float, so fifteen restore 0.3f exactly once
  // narrowed.
  EXPECT_EQ(static_cast<float>(v), 0.3f);
}

TEST(IniInteger, DecimalOrHexElseDefault) {
  struct Case {
    const char* value;
    int out;
  } cases[] = {{"12", 12},          {"-16777216", -16777216},
               {"+5", 5},           {"0x1F", 31},
               {"0X1f", 31},        {"0xFFFFFFFF", -1},
               {"0x100000000", -7}, {"0x000000001", 1},
               {"0x", -7},          {"0xG", -7},
               {"12a", -7},         {"", -7},
               {"1,5", -7},         {"2147483647", 2147483647},
               {"2147483648", -7},  {"-2147483648", std::numeric_limits<int>::min()},
               {"'42'", 42},        {"  9  ", 9}};
  IniFile ini;
  for (const Case& c : cases) {
    // The round trip through bytes makes ReadInteger parse the value as loaded from a file.
    ini.WriteString("S", "k", c.value);
    ini.LoadFromBytes(ini.ToBytes());
    // Hex is read as 32 bits, so 0xFFFFFFFF is -1 while 0x100000000 overflows to the default.
    // Leading zeros are fine, decimal outside int range fails, and outer spaces and quotes are
    // removed first.
    EXPECT_EQ(ini.ReadInteger("S", "k", -7), c.out) << c.value;
  }
  EXPECT_EQ(ini.ReadInteger("S", "missing", -7), -7);
  EXPECT_EQ(ini.ReadInteger("Missing", "k", -7), -7);
}

TEST(IniFile, ValuesTrimmedUnquotedAndCapped) {
  const QString longValue(3000, u'x');
  IniFile ini;
  // Quotes are removed only when the trimmed value starts and ends with the same kind, and spaces
  // inside them stay. Mixed quotes and a lone quote are kept, and a doubled pair loses only its
  // outer quotes.
  ini.LoadFromBytes(QByteArray("[S]\r\n"
                               "a=  plain value  \r\n"
                               "b=\"quoted\"\r\n"
                               "c='single'\r\n"
                               "d=\"mixed'\r\n"
                               "e=\"\"twice\"\"\r\n"
                               "f=  \"  padded  \"  \r\n"
                               "g=\"\r\n"
                               "h=\r\n"
                               "t=1\r\n"
                               "z=0\r\n"
                               "q=\"0,5\"\r\n"
                               "long=") +
                    longValue.toUtf8() + "\r\n");
  EXPECT_EQ(ini.ReadString("S", "a", "?"), "plain value");
  EXPECT_EQ(ini.ReadString("S", "b", "?"), "quoted");
  EXPECT_EQ(ini.ReadString("S", "c", "?"), "single");
  EXPECT_EQ(ini.ReadString("S", "d", "?"), "\"mixed'");
  EXPECT_EQ(ini.ReadString("S", "e", "?"), "\"twice\"");
  EXPECT_EQ(ini.ReadString("S", "f", "?"), "  padded  ");
  EXPECT_EQ(ini.ReadString("S", "g", "?"), "\"");
  EXPECT_EQ(ini.ReadString("S", "h", "?"), "");
  EXPECT_EQ(ini.ReadString("S", "none", "?"), "?");
  // The 3000-character value reads back capped at 2047.
  EXPECT_EQ(ini.ReadString("S", "long", "?").size(), 2047);
  // ReadBool parses an integer and treats nonzero as true; a value that is not an integer gives
  // the default.
  EXPECT_TRUE(ini.ReadBool("S", "t", false));
  EXPECT_FALSE(ini.ReadBool("S", "z", true));
  EXPECT_TRUE(ini.ReadBool("S", "a", true));  // not an integer: the default
  EXPECT_EQ(ini.ReadFloat("S", "q", 9), 0.5);
  EXPECT_EQ(ini.ReadFloat("S", "a", 9), 9);
}

TEST(IniFile, WritesSectionsWhereFirstWrittenAndKeysAtTheirSectionEnd) {
  IniFile ini;
  ini.WriteInteger("Collage", "type", 7);
  ini.WriteInteger("7", "w", 1024);
  ini.WriteFloat("7", "picw", static_cast<double>(0.3f));
  ini.WriteBool("7", "doubled", true);
  // Layers joins the end of the Collage section, though [7] was created after it.
  ini.WriteInteger("collage", "Layers", 2);  // other letter case: the same section
  ini.WriteString("7", "W", "800");          // replaces in place, keeps the first spelling
  // CR and LF each become a space, so a value cannot break its line: "a  b".
  ini.WriteString("7", "maskname", "a\r\nb");
  EXPECT_EQ(ini.ToBytes(),
            QByteArray("[Collage]\r\ntype=7\r\nLayers=2\r\n"
                       "[7]\r\nw=800\r\npicw=0,300000011920929\r\ndoubled=1\r\nmaskname=a  b\r\n"));
  EXPECT_EQ(ini.ReadInteger("COLLAGE", "TYPE", 0), 7);
  EXPECT_EQ(ini.Sections(), (QStringList{"Collage", "7"}));
  EXPECT_EQ(ini.Keys("7"), (QStringList{"w", "picw", "doubled", "maskname"}));

  // Deleting and erasing match regardless of case too, and erasing the first section leaves [7] at
  // the top.
  ini.DeleteKey("7", "PICW");
  ini.EraseSection("COLLAGE");
  EXPECT_EQ(ini.ToBytes(), QByteArray("[7]\r\nw=800\r\ndoubled=1\r\nmaskname=a  b\r\n"));
  EXPECT_FALSE(ini.SectionExists("Collage"));
  EXPECT_EQ(ini.ReadInteger("7", "w", 0), 800);
}

TEST(IniFile, ReadingRules) {
  IniFile ini;
  // Lines before any header are dropped, and lines starting with ';' are comments. Headers and
  // keys are trimmed, a value splits at its first '=' only, and a line without '=' is ignored.
  ini.LoadFromBytes(
      "orphan=1\n"
      "; comment=1\n"
      "  [ Sec ]  \n"
      "  key  =  value = with equals  \n"
      "no equals sign\n"
      ";hidden=1\n"
      "\n"
      "[Other]\r"
      "x=1\r\n"
      "[sec]\n"
      "key=second\n"
      "more=2\n"
      "[broken\n"
      "y=3\n");
  // The first value read for a key is the one returned, not "second" from the repeated section.
  EXPECT_EQ(ini.ReadString("sec", "KEY", "?"), "value = with equals");
  EXPECT_EQ(ini.ReadString("Sec", "more", "?"), "2");  // a repeated section adds to the first
  EXPECT_EQ(ini.ReadString("Sec", "no equals sign", "?"), "?");
  EXPECT_EQ(ini.ReadString("Sec", ";hidden", "?"), "?");
  EXPECT_EQ(ini.ReadString("", "orphan", "?"), "?");
  EXPECT_EQ(ini.ReadString("Other", "x", "?"), "1");  // a lone CR ends a line too
  EXPECT_EQ(ini.ReadString("Sec", "y", "?"), "3");    // "[broken" is no header
  // The repeated [sec] merges into the first section and keeps the first spelling.
  EXPECT_EQ(ini.Sections(), (QStringList{"Sec", "Other"}));
}

TEST(IniFile, LanguageDialectKeepsQuotes) {
  IniFile lang(IniDialect::Language);
  const QByteArray body = "[MaskForm]\r\nMaskForm.Caption=\"Masks\"\r\nBlank=   \r\n";
  lang.LoadFromBytes(body);
  // The Language dialect keeps the quotes, and a value of only spaces trims to empty.
  EXPECT_EQ(lang.ReadString("maskform", "maskform.caption", ""), "\"Masks\"");
  EXPECT_EQ(lang.ReadString("MaskForm", "Blank", "def"), "");
}

TEST(IniText, EncodingsAndByteOrderMarks) {
  const QString word = QString::fromUtf8("Проект №1 — ёЁ");
  const QByteArray files[] = {
      "[S]\r\nk=" + word.toUtf8() + "\r\n", "\xEF\xBB\xBF[S]\r\nk=" + word.toUtf8() + "\r\n",
      "[S]\r\nk=\xCF\xF0\xEE\xE5\xEA\xF2 \xB9\x31 \x97 \xB8\xA8\r\n",  // Windows-1251
  };
  for (const QByteArray& f : files) {
    for (IniDialect d : {IniDialect::Profile, IniDialect::Language}) {
      IniFile ini(d);
      ini.LoadFromBytes(f);
      // UTF-8 with or without a byte-order mark is read as UTF-8, and bytes that are not valid
      // UTF-8 are taken as Windows-1251, in both dialects.
      EXPECT_EQ(ini.ReadString("S", "k", "?"), word) << f.toHex().toStdString();
    }
  }
  // UTF-16 with a byte-order mark, both byte orders.
  const QString text = "[S]\r\nk=" + word + "\r\n";
  QByteArray le("\xFF\xFE"), be("\xFE\xFF");
  // Each 16-bit unit is appended low byte first after FF FE, and high byte first after FE FF.
  for (QChar ch : text) {
    const ushort u = ch.unicode();
    le.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
    be.append(static_cast<char>(u >> 8)).append(static_cast<char>(u & 0xFF));
  }
  for (const QByteArray& b : {le, be}) {
    IniFile ini(IniDialect::Language);
    ini.LoadFromBytes(b);
    EXPECT_EQ(ini.ReadString("S", "k", "?"), word);
  }
  // Not UTF-8: overlong forms, surrogates, cut sequences.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xD0", "\xF4\x90\x80\x80"})
    EXPECT_FALSE(IsValidUtf8(QByteArray(bad))) << bad;
  EXPECT_TRUE(IsValidUtf8(word.toUtf8()));
}

TEST(IniText, Cp1251TableMatchesTheSystemCodec) {
  QStringDecoder system("windows-1251");
  if (!system.isValid()) GTEST_SKIP() << "no windows-1251 codec in this Qt";
  QByteArray all;
  for (int b = 0x80; b <= 0xFF; ++b) all.append(static_cast<char>(b));
  const QString ours = DecodeCp1251(all);
  const QString theirs = system.decode(all);
  ASSERT_EQ(ours.size(), 128);
  for (int i = 0; i < 128; ++i) {
    if (i + 0x80 == 0x98) continue;  // unassigned
    EXPECT_EQ(ours[i].unicode(), theirs[i].unicode()) << std::hex << i + 0x80;
  }
}

TEST(IniFile, SaveWritesUtf8WithoutBomAndReplacesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.tslo");
  WriteBytes(path, "old");
  IniFile ini;
  ini.WriteString("S", "name", QString::fromUtf8("Ёлка"));
  // Saved as UTF-8 with no byte-order mark and CRLF line ends, replacing the old contents.
  ASSERT_TRUE(Succeeded(ini.Save(path)));
  EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\nname=\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\r\n"));
  // Only the target is left in the folder, hidden files included, so no temporary file survives.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.tslo"});

  IniFile back;
  ASSERT_TRUE(Succeeded(back.Load(path)));
  EXPECT_EQ(back.ReadString("s", "NAME", ""), QString::fromUtf8("Ёлка"));
  const Status missing = back.Load(dir.filePath("missing.tslo"));
  EXPECT_EQ(missing.kind(), ErrorKind::NotFound);
  EXPECT_TRUE(missing.text().contains("missing.tslo")) << missing.text().toStdString();
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("ro");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/p.tslo";
  WriteBytes(path, "[Collage]\r\ntype=1\r\n");
  // Owner read and execute only, so no entry can be created, renamed or removed in the folder.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  IniFile ini;
  ini.WriteInteger("Collage", "type", 2);
  const Status saved = ini.Save(path);
  // Write permission comes back before any check, so QTemporaryDir can remove the folder whatever
  // happened.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!saved.ok()) {
    EXPECT_EQ(saved.kind(), ErrorKind::NoPermission) << saved.text().toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("[Collage]\r\ntype=1\r\n"));
    return;
  }
  // Folder permissions do not bind this user (root): use a file system mounted read-only.
  testing::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "no way to make a read-only folder here";
  const QString roPath = disk.FilePath("p.tslo");
  WriteBytes(roPath, "[Collage]\r\ntype=1\r\n");
  // A read-only mount refuses writes even to root, and the save reports ReadOnly.
  ASSERT_TRUE(disk.MakeReadOnly());
  const Status readOnly = ini.Save(roPath);
  EXPECT_EQ(readOnly.kind(), ErrorKind::ReadOnly) << readOnly.text().toStdString();
  EXPECT_EQ(ReadAll(roPath), QByteArray("[Collage]\r\ntype=1\r\n"));
}

TEST(IniFile, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  testing::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const QString path = disk.FilePath("p.tslo");
  IniFile small;
  small.WriteInteger("Collage", "type", 1);
  ASSERT_TRUE(Succeeded(small.Save(path)));
  const QByteArray before = ReadAll(path);

  IniFile big;
  // The lines total 194,895 bytes with the header: 4000 × 43 for '=', the 40 characters and CRLF,
  // plus 22,890 key characters.
  for (int i = 0; i < 4000; ++i) big.WriteString("7", QString("im%1").arg(i), QString(40, u'p'));
  const Status full = big.Save(path);
  EXPECT_EQ(full.kind(), ErrorKind::NoSpace) << full.text().toStdString();
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.tslo"});
}

}  // namespace
}  // namespace tessello
