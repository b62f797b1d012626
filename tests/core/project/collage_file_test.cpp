/*
 * Tests the project and template files: settings, photo lists and large-photo marks are written
 * into an IniFile and read back with the collage_file functions, both in memory and on disk. The
 * tests cover exact round trips, the key order and text form in a section named after the collage
 * type, defaults and clamping for bad values, paths from older Windows files, the mask-name rule,
 * file naming, and fixed text kept under the test data folder. Touch makes the files whose
 * existence the readers check, and Unusual supplies a record with every stored field off its
 * default.
 */
#include "core/project/collage_file.h"
#include "core/locale/messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/small_disk.h"
#include "support/files.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::ReadAll;

// Makes the parent folders and a one-byte file, because the photo-list and mask readers keep a
// path only if its file exists; a failed ASSERT here returns from Touch only, not from the calling
// test.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// Every stored field away from its default.
CollageSettings Unusual() {
  CollageSettings s;
  s.backgroundIndex = 3;
  s.backgroundcolor1 = 0x102030;
  s.backgroundcolor2 = -16777216;
  s.backgroundcolor3 = 7;
  s.backgroundGradientType = 22;
  // Quotes in one path and Cyrillic in the next check that text values are stored and read back
  // unchanged.
  s.BackgroundTexture = "/tex/wood \"dark\".jpg";
  s.BackgroundTextureSize = 4;
  s.BackgroundImage = QString::fromUtf8("/фото/фон.png");
  s.collageType = 7;
  s.W = 3000;
  s.H = 2000;
  s.picW = 0.3f;
  // One third is not exact as a float, so it checks that the file keeps enough digits to get the
  // same float back.
  s.picH = 1.0f / 3.0f;
  s.photoCount = 42;
  s.farthestOpacity = 17;
  s.scale = 66;
  s.fraction = 4;
  s.startAngle = 1.0471975511966;  // 15 significant digits: what the file form keeps
  s.unusedAngle = -0.5;
  // A tiny angle and the huge cy below push the decimal text form to both ends of the exponent
  // range.
  s.angle = 1e-20;
  s.radiusStep = 0.035;
  s.averageAngle = -180;
  s.angleSpread = 12.5;
  s.positionSpread = 0.77;
  s.cx = 0.125;
  s.cy = 1e20;
  s.mainCount = 9;
  s.gapX = 15;
  s.gapY = 3;
  s.doubled = false;
  s.rotatePhotos = true;
  s.maskname = "/elsewhere/heart.bmp";
  s.rows = 25;
  // Out of range for the grid, which reads cols: loading clamps it and adds a warning, as the next
  // test expects.
  s.cols = -2;
  s.photosPerRay = 10;
  s.rayCount = 24;
  s.x1 = 15;
  s.y1 = 0;
  s.w1 = 70;
  s.x2 = 1;
  s.y2 = 100;
  s.w2 = 99;
  s.ellipseRadius = 0.85;
  s.OptimalPhotoForSpiral = false;
  s.ConturEnabled = true;
  s.ConturW = 15;
  s.ConturColor = 0x0000FF;
  s.ShadowEnabled = true;
  s.ShadowW = 14;
  s.ShadowColor = 0x00FF00;
  s.CenterPhoto = true;
  return s;
}

TEST(CollageFile, EverySettingSurvivesSaveAndLoad) {
  QTemporaryDir dir;
  // The program folder ends in a slash because mask paths are stored relative to it.
  const QString program = dir.filePath("prog/");
  const QString path = dir.filePath("all.tslo");
  const CollageSettings saved = Unusual();
  ASSERT_TRUE(Succeeded(SaveProjectFile(path, saved, {}, program, {})));

  CollageSettings current;  // the fields a file does not store keep these
  current.templateVariant = 5;
  current.dpi = 300;
  const Result<LoadedCollage> read = LoadCollageFile(path, current, program);
  ASSERT_TRUE(Succeeded(read));
  const LoadedCollage& loaded = *read;
  CollageSettings expected = saved;
  expected.templateVariant = 5;
  expected.dpi = 300;
  expected.cols = 1;  // the index grid reads it, and its control starts at 1
  // The mosaic's own fields are not in a grid's file: they read as their defaults.
  expected.mosaicGap = 8;
  expected.mosaicSeed = 0;
  EXPECT_TRUE(loaded.settings == expected);
  // Exactly one warning, for the clamped cols, naming the key, the stored -2 and the 1 it became.
  EXPECT_EQ(loaded.warnings,
            QStringList{MessageText("ERR_VALUE_CLAMPED").arg("cols", "-2", "1", "25", "1")});
  // Separate exact checks for the extreme double, the inexact float and the Cyrillic path, on top
  // of the record comparison above.
  EXPECT_EQ(loaded.settings.cy, 1e20);
  EXPECT_EQ(loaded.settings.picW, 0.3f);
  EXPECT_EQ(loaded.settings.BackgroundImage, saved.BackgroundImage);
}

TEST(CollageFile, ProjectLayout) {
  IniFile ini;
  CollageSettings s = ReadDefaultCollageset();
  s.collageType = 7;
  s.picW = 0.3f;
  WriteCollageSettings(ini, s, "/prog/");
  WritePhotoList(ini, s.collageType, {"/p/a.jpg", "/p/b.jpg"});
  ini.WriteInteger("Collage", "Layers", 0);  // the layer code writes it last
  // Only type and Layers go in the Collage section; everything else goes in a section named after
  // the type number.
  EXPECT_EQ(ini.Sections(), (QStringList{"Collage", "7"}));
  EXPECT_EQ(ini.Keys("Collage"), (QStringList{"type", "Layers"}));
  QStringList keys = CollageSettingsKeys();
  keys << "imagecount"
       << "im0"
       << "im1";
  // The settings keys come first in CollageSettingsKeys order, then the photo count and one im key
  // per photo.
  EXPECT_EQ(ini.Keys("7"), keys);
  EXPECT_EQ(CollageSettingsKeys().size(), 50);
  const QByteArray text = ini.ToBytes();
  EXPECT_TRUE(
      text.startsWith("[Collage]\r\ntype=7\r\nLayers=0\r\n[7]\r\nw=1024\r\nh=768\r\n"
                      "picw=0,300000011920929\r\npich=0,25\r\npicn=25\r\ncx=0,5\r\n"));
  // Booleans are stored as 0 and 1.
  EXPECT_TRUE(text.contains("\r\ndoubled=1\r\nisrot=0\r\n"));
  EXPECT_TRUE(text.endsWith("imagecount=2\r\nim0=/p/a.jpg\r\nim1=/p/b.jpg\r\n"));
}

// A mosaic is written as an index grid that says it is a mosaic, so a reader that knows no mosaic
// still opens it (by its saved layers) instead of refusing a type it does not know; its own keys
// and the large photos' marks are keys such a reader passes over.
TEST(CollageFile, MosaicIsAnIndexGridToReadersThatKnowNoMosaic) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.jpg"), b = dir.filePath("b.jpg");
  Touch(a);
  Touch(b);
  CollageSettings s = ReadDefaultCollageset();
  s.collageType = collage_type::Mosaic;
  s.mosaicGap = 14;
  s.mosaicSeed = 123456;
  const QString path = dir.filePath("m.tslo");
  // The mark for /gone.jpg is of a photo not in the list, so only b's mark is written, as large0.
  ASSERT_TRUE(
      Succeeded(SaveProjectFile(path, s, {a, b}, dir.path(), {}, {{b, 4}, {"/gone.jpg", 2}})));

  IniFile ini;
  ASSERT_TRUE(Succeeded(ini.Load(path)));
  EXPECT_EQ(ini.ReadString("Collage", "type", ""), "7");
  EXPECT_EQ(ini.ReadString("Collage", "style", ""), "mosaic");
  QStringList keys = CollageSettingsKeys();
  keys << "gap"
       << "seed"
       << "imagecount"
       << "im0"
       << "im1"
       << "large0";
  EXPECT_EQ(ini.Keys("7"), keys);
  // A mark is stored as the count, a bar, then the photo path.
  EXPECT_EQ(ini.ReadString("7", "large0", ""), "4|" + b);

  const Result<LoadedCollage> read = LoadCollageFile(path, ReadDefaultCollageset(), dir.path());
  ASSERT_TRUE(Succeeded(read));
  EXPECT_EQ(read->settings.collageType, collage_type::Mosaic);
  EXPECT_EQ(read->settings.mosaicGap, 14);
  EXPECT_EQ(read->settings.mosaicSeed, 123456);
  EXPECT_EQ(read->photos, (QStringList{a, b}));
  EXPECT_EQ(read->largePhotos, (LargePhotos{{b, 4}}));

  // Marks in another form, or of photos not listed, are passed over; another style's name keeps
  // the grid a grid.
  ini.WriteString("7", "large1", "3|" + a);
  ini.WriteString("7", "large2", a);
  ini.WriteString("Collage", "style", "spiral");
  CollageSettings back = ReadDefaultCollageset();
  ReadCollageSettings(ini, back, dir.path());
  EXPECT_EQ(back.collageType, collage_type::Index);
  EXPECT_EQ(ReadLargePhotos(ini, 7, {a, b}), (LargePhotos{{b, 4}}));
  // Other styles' files stay as they were.
  IniFile grid;
  s.collageType = collage_type::Index;
  WriteCollageSettings(grid, s, dir.path());
  // An index grid's file gets neither the mosaic keys nor the style key.
  EXPECT_FALSE(grid.KeyExists("7", "gap"));
  EXPECT_FALSE(grid.KeyExists("Collage", "style"));
}

TEST(CollageFile, MissingAndUnreadableValuesTakeTheirDefaults) {
  CollageSettings current = Unusual();
  IniFile empty;
  // An empty file resets every stored field to its default, even though current held Unusual's
  // values.
  ReadCollageSettings(empty, current, "/prog/");
  CollageSettings expected = ReadDefaultCollageset();
  EXPECT_TRUE(current == expected);

  IniFile ini;
  // Section and key names match regardless of case, and a comma, or a comma with an exponent,
  // reads as a decimal. A full stop, hex, a word or a missing key falls back to the default.
  ini.LoadFromBytes(
      "[collage]\r\nTYPE=4\r\n[4]\r\ncx=0.5\r\ncy=0,25\r\ndrad=1,5E-2\r\n"
      "w=0x400\r\nh=big\r\nrows=70000\r\ndoubled=0\r\nisrot=7\r\n");
  ReadCollageSettings(ini, current, "/prog/");
  EXPECT_EQ(current.collageType, 4);
  EXPECT_EQ(current.cx, 0.5);  // full stop: the default
  EXPECT_EQ(current.cy, 0.25);
  EXPECT_EQ(current.radiusStep, 0.015);
  EXPECT_EQ(current.W, 1024);
  EXPECT_EQ(current.H, 768);
  EXPECT_EQ(current.rows, static_cast<std::int16_t>(70000));  // kept in 16 bits
  EXPECT_FALSE(current.doubled);
  // Any nonzero number reads as true.
  EXPECT_TRUE(current.rotatePhotos);
  EXPECT_EQ(current.ConturColor, 16777215);
  EXPECT_EQ(current.backgroundcolor1, 65535);
}

TEST(CollageFile, PhotoListSkipsMissingFiles) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.jpg"), b = dir.filePath("b.jpg"), c = dir.filePath("c.jpg");
  Touch(a);
  Touch(c);
  IniFile ini;
  WritePhotoList(ini, 6, {a, b, c, a});  // b was deleted; duplicates stay
  // The missing b is dropped while order and the duplicate a are kept.
  EXPECT_EQ(ReadPhotoList(ini, 6), (QStringList{a, c, a}));

  // A count that claims more than the file holds, entries out of order, a foreign spelling.
  IniFile odd;
  // IM1 matches im1 regardless of case, im01 is not im1 and is ignored, and the huge count still
  // yields only the entries that exist.
  odd.LoadFromBytes(QByteArray("[6]\r\nimagecount=2000000000\r\nIM1=") + c.toUtf8() +
                    "\r\nim0=" + a.toUtf8() + "\r\nim01=" + a.toUtf8() + "\r\n");
  EXPECT_EQ(ReadPhotoList(odd, 6), (QStringList{a, c}));
  // The count caps how many entries are read; a negative count reads none.
  odd.WriteInteger("6", "imagecount", 1);
  EXPECT_EQ(ReadPhotoList(odd, 6), QStringList{a});
  odd.WriteInteger("6", "imagecount", -3);
  EXPECT_TRUE(ReadPhotoList(odd, 6).isEmpty());
}

TEST(CollageFile, OlderWindowsProjectOpens) {
  QTemporaryDir dir;
  const QString photo = dir.filePath(QString::fromUtf8("Лето/a.jpg"));
  Touch(photo);
  // Windows-1251 text, backslashes in the paths.
  QByteArray stored = photo.toUtf8();
  stored.replace("/", "\\");
  // Stores the folder name in the older single-byte Windows encoding, which the reader must turn
  // back into the existing path.
  stored.replace(QString::fromUtf8("Лето").toUtf8(), "\xCB\xE5\xF2\xEE");
  IniFile ini;
  ini.LoadFromBytes(
      "[Collage]\r\ntype=1\r\n[1]\r\nmaskname=C:\\Program Files\\M\\x.bmp\r\n"
      "imagecount=2\r\nim0=" +
      stored + "\r\nim1=C:\\gone.jpg\r\n");
  // The converted backslash path is found on disk, while C:\gone.jpg does not exist and is
  // dropped.
  EXPECT_EQ(ReadPhotoList(ini, 1), QStringList{photo});
  CollageSettings s;
  ReadCollageSettings(ini, s, dir.filePath("prog/"));
  // A mask outside the program folder is kept exactly as written, backslashes included.
  EXPECT_EQ(s.maskname, "C:\\Program Files\\M\\x.bmp");
}

TEST(CollageFile, MaskNameRule) {
  QTemporaryDir dir;
  const QString program = dir.filePath("prog/");
  Touch(program + "Masks/heart.bmp");
  Touch(dir.filePath("mine/star.bmp"));
  struct Case {
    // A mask in the program's Masks folder, matched whatever the folder's case, is stored as its
    // bare name and loaded back under Masks. Any other path is stored whole, and an empty name
    // stays empty.
    QString mask, stored, loaded;
  } cases[] = {
      {program + "Masks/heart.bmp", "heart.bmp", program + "Masks/heart.bmp"},
      {program + "masks/heart.bmp", "heart.bmp", program + "Masks/heart.bmp"},
      {dir.filePath("mine/star.bmp"), dir.filePath("mine/star.bmp"), dir.filePath("mine/star.bmp")},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    CollageSettings s = ReadDefaultCollageset();
    s.maskname = c.mask;
    IniFile ini;
    WriteCollageSettings(ini, s, program);
    // The default settings' collage type names this section 0.
    EXPECT_EQ(ini.ReadString("0", "maskname", "?"), c.stored);
    CollageSettings back;
    ReadCollageSettings(ini, back, program);
    EXPECT_EQ(back.maskname, c.loaded);
  }
}

TEST(CollageFile, NamesOfProjectFiles) {
  struct Ext {
    const char* chosen;
    const char* saved;
  } exts[] = {{"/d/a", "/d/a.tslo"},
              {"/d/a.TSLO", "/d/a.TSLO.tslo"},
              {"/d/a.tslo", "/d/a.tslo"},
              {"/d/a.ini", "/d/a.ini.tslo"}};
  // The extension is appended unless the name already ends in lowercase .tslo, so .TSLO and .ini
  // get a second one.
  for (const Ext& e : exts) EXPECT_EQ(WithProjectExtension(e.chosen), QString(e.saved));

  struct Name {
    const char* file;
    const char* name;
  } names[] = {{"/d/x.tslo", "x"},     {"/d/.tslo", "Def"},
               {"/d/abcd", "Def"},     {"/d/hello1.ini", "hello"},
               {"C:\\X\\P.tslo", "P"}, {"/d/My project.tslo", "My project"}};
  // The name is the file name without its extension, with a trailing digit dropped and backslash
  // paths understood. An empty stem, or a name with no extension, gives the default passed in.
  for (const Name& n : names) EXPECT_EQ(ProjectNameOf(n.file, "Def"), QString(n.name)) << n.file;
}

TEST(CollageFile, TemplateHasNoPhotosOrLayers) {
  QTemporaryDir dir;
  // A template carries settings only: no photo count and no Layers key, yet its settings load
  // back.
  const QString path = dir.filePath("3.blank");
  CollageSettings s = Unusual();
  ASSERT_TRUE(Succeeded(SaveTemplateFile(path, s, "/prog/")));
  IniFile ini;
  ASSERT_TRUE(Succeeded(ini.Load(path)));
  EXPECT_FALSE(ini.KeyExists("7", "imagecount"));
  EXPECT_FALSE(ini.KeyExists("Collage", "Layers"));
  const Result<LoadedCollage> loaded = LoadCollageFile(path, CollageSettings{}, "/prog/");
  ASSERT_TRUE(Succeeded(loaded));
  EXPECT_TRUE(loaded->photos.isEmpty());
  EXPECT_EQ(loaded->settings.ellipseRadius, 0.85);
  // A missing file is reported as NotFound rather than as an empty collage.
  EXPECT_EQ(LoadCollageFile(dir.filePath("none.tslo"), CollageSettings{}, "/prog/").kind(),
            ErrorKind::NotFound);
}

// Settings records whose file text is kept under tests/data/collage_settings, as earlier
// versions wrote it: the text must stay byte for byte the same and read back to the record.
struct TextFixture {
  const char* file;
  // The record that must write the stored text and that the text must read back to.
  CollageSettings settings;
  // Photos written after the settings; an empty list writes no photo keys.
  QStringList photos;
};

std::vector<TextFixture> TextFixtures(const QString& program) {
  CollageSettings defaults = ReadDefaultCollageset();
  defaults.collageType = 7;
  CollageSettings shipped = ReadDefaultCollageset();
  shipped.collageType = 6;
  shipped.maskname = program + "Masks/Heart.bmp";
  shipped.cx = 0.3;
  shipped.picW = 1.0f / 3.0f;
  shipped.ConturColor = -16777216;
  shipped.ShadowColor = SystemWinColor(15);
  shipped.angle = -2.5e-7;
  // start.ini comes from a default-constructed record, defaults.ini from ReadDefaultCollageset
  // with type 7, and shipped_mask.ini from a mask in the program's Masks folder, stored by its
  // bare name.
  return {{"start.ini", CollageSettings{}, {}},
          {"defaults.ini", defaults, {}},
          {"unusual.ini", Unusual(), {"/p/a.jpg", QString::fromUtf8("/фото/b c.jpg")}},
          {"shipped_mask.ini", shipped, {}}};
}

TEST(CollageFile, SettingsTextStaysAsEarlierVersionsWroteIt) {
  QTemporaryDir dir;
  const QString program = dir.filePath("prog/");
  // The fixture's mask file must exist under the program folder for it to be stored by its bare
  // name.
  Touch(program + "Masks/Heart.bmp");
  for (const TextFixture& f : TextFixtures(program)) {
    SCOPED_TRACE(f.file);
    IniFile ini;
    WriteCollageSettings(ini, f.settings, program);
    if (!f.photos.isEmpty()) WritePhotoList(ini, f.settings.collageType, f.photos);
    const QByteArray expected =
        ReadAll(QStringLiteral(TESSELLO_TEST_DATA "/collage_settings/") + f.file);
    // Guards against passing by comparing against an empty expected text.
    ASSERT_FALSE(expected.isEmpty());
    // Compared as std::string so a failure prints both texts.
    EXPECT_EQ(ini.ToBytes().toStdString(), expected.toStdString());

    IniFile stored;
    stored.LoadFromBytes(expected);
    CollageSettings back;
    QStringList warnings;
    ReadCollageSettings(stored, back, program, SettingsSource::Project, &warnings);
    // Each field reads back as written, but for a value out of range that the layout reads: that
    // one is clamped into the range and named.
    int clamped = 0;
    // Text fields must match exactly, and numbers either match or are skipped as belonging to
    // another style's section. Otherwise the field must be one this style reads, clamped into its
    // range within 1e-6.
    for (const SettingField& field : SettingFields()) {
      SCOPED_TRACE(field.name);
      if (field.type == FieldType::Text) {
        EXPECT_EQ(field.Text(back), field.Text(f.settings));
        continue;
      }
      if (field.Double(back) == field.Double(f.settings)) continue;
      // Fields of a style of their own are not in the other styles' files.
      if (field.place == FieldPlace::StyleSection && !field.styles.Has(f.settings.collageType))
        continue;
      ASSERT_TRUE(field.styles.Has(f.settings.collageType));
      const double v = field.Double(f.settings);
      EXPECT_NEAR(field.Double(back), std::clamp(v, field.range.min, field.range.max), 1e-6);
      ++clamped;
    }
    // One warning for each clamped field, no more and no fewer.
    EXPECT_EQ(warnings.size(), clamped) << warnings.join('|').toStdString();
  }
}

TEST(CollageFile, FailedSaveKeepsThePreviousProject) {
  testing::SmallDisk disk;
  // Needs a small tmpfs to fill up; where one cannot be mounted the test is skipped, not failed.
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const QString path = disk.FilePath("p.tslo");
  ASSERT_TRUE(Succeeded(SaveProjectFile(path, Unusual(), {"/p/a.jpg"}, "/prog/", {})));
  const QByteArray before = ReadAll(path);
  QStringList many;
  // 3000 long paths make the file too big for the small disk, so the save fails partway.
  for (int i = 0; i < 3000; ++i)
    many << QString("/photos/holiday/%1.jpg").arg(i, 6, 10, QChar('0'));
  const Status full = SaveProjectFile(path, Unusual(), many, "/prog/", {});
  EXPECT_EQ(full.kind(), ErrorKind::NoSpace) << full.text().toStdString();
  EXPECT_EQ(ReadAll(path), before);
  // Besides the old bytes surviving, no temporary file is left beside p.tslo.
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.tslo"});
}

}  // namespace
}  // namespace tessello
