// The command line, run as the real program on a few small photos.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/imageio/picture_reader.h"
#include "core/ini/ini_file.h"
#include "core/ini/small_disk.h"
#include "core/output/pdf_check.h"
#include "core/output/psd_check.h"
#include "core/project/templates.h"
#include "core/settings/collage_settings.h"
#include "core/settings/settings_schema.h"
#include "support/files.h"
#include "support/picture_compare.h"
#include "support/special_files.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::ProcessResult;
using testing::ReadAll;

// Without XDG_RUNTIME_DIR, as from a plain terminal or a cron job: Qt's note about it must not
// reach the user.
ProcessResult Tessello(const QStringList& args) {
  return testing::RunTool(QStringLiteral(TESSELLO_BIN), args, 180000,
                          {QStringLiteral("XDG_RUNTIME_DIR")});
}

std::string Explain(const ProcessResult& r) { return (r.out + r.err).toStdString(); }

// Six small photos (PNG and JPEG, each its own gradient) and a few helper pictures, shared by
// every test of the suite.
class Cli : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    QDir().mkpath(Photos());
    for (int i = 0; i < 6; ++i) {
      QImage img(40 + 6 * i, 30 + 2 * i, QImage::Format_RGB32);
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          img.setPixel(x, y, QColor::fromHsv((i * 60 + x * 4) % 360, 160 + y, 230).rgb());
      img.save(QDir(Photos()).filePath(QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "png" : "jpg")));
    }
    Solid("texture.png", 8, 8, 0xFF0000FF);
    Solid("picture.png", 30, 20, 0xFF00C000);
    // A shape mask: a black disc in the middle of a white square.
    QImage mask(100, 100, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(50, 50), 30, 30);
    p.end();
    mask.save(File("mask.bmp"));
    QFile blank(File("chaos.blank"));
    blank.open(QIODevice::WriteOnly);
    blank.write("[Collage]\r\ntype=6\r\n");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static QString File(const QString& name) { return dir_->filePath(name); }
  static QString Photos() { return dir_->filePath("photos"); }
  // A file of the name whose bytes are no picture at all.
  static QString NotAPicture(const char* name) {
    QFile bad(File(name));
    EXPECT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture at all");
    return bad.fileName();
  }
  static void Solid(const char* name, int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    img.save(File(name));
  }
  // "make" with the photos and a small canvas; extra options first.
  static ProcessResult Make(const QStringList& extra, const QString& out) {
    return Tessello(QStringList{"make"} + extra +
                    QStringList{"--photos", Photos(), "--size", "160x120", "-o", out});
  }

 private:
  static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(Cli, EveryStyleIsRepeatableWithASeed) {
  for (const char* style : {"ellipse", "way", "room", "sun", "spiral", "haos", "index", "mosaic"}) {
    SCOPED_TRACE(style);
    const QString a = File(QStringLiteral("%1-a.png").arg(style));
    const QString b = File(QStringLiteral("%1-b.png").arg(style));
    QStringList opts = {"--style", style, "--seed", "11"};
    if (QByteArray(style) == "haos") opts << "--mask" << File("mask.bmp");
    for (const QString& out : {a, b}) {
      const ProcessResult r = Make(opts, out);
      ASSERT_EQ(r.exitCode, 0) << Explain(r);
      EXPECT_EQ(r.err, "") << "nothing on stderr for a good run";
    }
    const QImage picture(a);
    EXPECT_EQ(picture.size(), QSize(160, 120));
    EXPECT_EQ(ReadAll(a), ReadAll(b));
  }
}

// Each background kind shows where no photo lies (a corner of a small sun); the mask keeps the
// chaos collage inside its disc.
TEST_F(Cli, BackgroundsAndMask) {
  const QStringList sun = {"--style", "sun",      "--picw", "0.1",       "--pich",
                           "0.1",     "--raycnt", "4",      "--ringcnt", "1"};
  const struct {
    QString background;
    QRgb corner;
  } cases[] = {
      {"colour:FF0000", 0xFFFF0000},
      {"texture:" + File("texture.png") + ":0", 0xFF0000FF},
      {"picture:" + File("picture.png"), 0xFF00C000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.background.toStdString());
    const QString out = File("bg.png");
    const ProcessResult r = Make(sun + QStringList{"--background", c.background}, out);
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    const QImage img(out);
    EXPECT_EQ(img.pixel(0, 0), c.corner);
    EXPECT_EQ(img.pixel(159, 119), c.corner);
  }
  // Pattern 0 runs from the start colour in the middle to the end colour at the corners.
  const ProcessResult r =
      Make(sun + QStringList{"--background", "gradient:0:000000:FFFFFF"}, File("grad.png"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  const QImage grad(File("grad.png"));
  EXPECT_GT(qGray(grad.pixel(0, 0)), 230);
  EXPECT_LT(qGray(grad.pixel(50, 60)), 100);

  // Photos of a chaos collage keep inside the disc: the corners stay white.
  const ProcessResult m =
      Make({"--style", "haos", "--seed", "3", "--picw", "0.15", "--pich", "0.15", "--mask",
            File("mask.bmp"), "--background", "colour:FFFFFF"},
           File("mask.png"));
  ASSERT_EQ(m.exitCode, 0) << Explain(m);
  const QImage masked(File("mask.png"));
  for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 119), QPoint(159, 119)})
    EXPECT_EQ(masked.pixel(corner), 0xFFFFFFFFu) << corner.x() << "," << corner.y();
  int photoPixels = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) photoPixels += masked.pixel(x, y) != 0xFFFFFFFFu;
  EXPECT_GT(photoPixels, 1000);
}

TEST_F(Cli, BadInputExitsWithStatusTwoAndSaysWhy) {
  const QString out = File("bad.png");
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"make", "--style", "index", "--bogus", "1", "--photos", Photos(), "--size", "10x10", "-o",
        out},
       "unknown option"},
      {{"make", "--style", "index", "--background", "colour:XYZ", "--photos", Photos(), "--size",
        "10x10", "-o", out},
       "--background"},
      {{"make", "--style", "index", "--rows", "0", "--photos", Photos(), "--size", "10x10", "-o",
        out},
       "--rows"},
      {{"make", "--style", "index", "--photos", Photos(), "--size", "10x10", "-o", File("x.webp")},
       "cannot write"},
      {{"make", "--template", File("none.blank"), "--photos", Photos(), "--size", "10x10", "-o",
        out},
       "template not found"},
      {{"make", "--template", File("chaos.blank"), "--style", "bogus", "--photos", Photos(),
        "--size", "10x10", "-o", out},
       "unknown style"},
      {{"render", File("none.tslo"), "-o", out}, "project not found"},
      {{"render", "-o", out}, "missing"},
      {{"makee", "--style", "index"}, "Usage:"},
      {{"--bogus"}, "Usage:"},
      {{"make", "--style", "index", "--photos", Photos(), "--size", "10x10", "--mask", "/dev/zero",
        "-o", out},
       "--mask"},
      {{"make", "--style", "index", "--photos", Photos(), "--size", "10x10", "--background",
        "picture:" + File("none.png"), "-o", out},
       "--background"},
      {{"make", "--style", "index", "--photos", Photos(), "--size", "10x10", "--background",
        "texture:" + Photos(), "-o", out},
       "--background"},
      {{"make", "--style", "haos", "--dpos", "inf", "--photos", Photos(), "--size", "10x10", "-o",
        out},
       "--dpos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ProcessResult r = Tessello(c.args);
    EXPECT_EQ(r.exitCode, 2) << Explain(r);
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

// The exact words and exit status of a mistake, as a script sees them: one line on stderr, and
// the usage after it for a command or option not known at all.
TEST_F(Cli, AMistakeIsToldOnceInItsOwnWords) {
  const struct {
    QStringList args;
    const char* line;
    bool usage;
  } cases[] = {
      {{"make", "--style"}, "tessello: --style needs a value\n", false},
      {{"render"}, "tessello: the project to render is missing\n", false},
      {{"render", "p.tslo", "--threads", "0"}, "tessello: --threads expects 1 to 64: 0\n", false},
      {{"render", "p.tslo", "--seed"}, "tessello: --seed needs a value\n", false},
      {{"render", "p.tslo", "--frob"},
       "tessello: unknown option: --frob (see tessello --help)\n",
       true},
      {{"frobnicate"}, "tessello: unknown command: frobnicate\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ProcessResult r = Tessello(c.args);
    EXPECT_EQ(r.exitCode, 2) << Explain(r);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    if (c.usage) {
      EXPECT_TRUE(r.err.startsWith(c.line)) << r.err.toStdString();
      EXPECT_EQ(r.err.count("tessello: "), 1) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains("\nUsage: tessello ")) << r.err.toStdString();
    } else {
      EXPECT_EQ(r.err, c.line);
    }
  }
}

// A build that fails is told once, with the file that stopped it, and gives no picture.
TEST_F(Cli, AFailedBuildIsToldOnce) {
  const QString out = File("failed.png");
  const ProcessResult r = Tessello({"make", "--style", "index", "--photos",
                                    NotAPicture("unreadable.jpg"), "--size", "160x120", "-o", out});
  EXPECT_EQ(r.exitCode, 1) << Explain(r);
  const QStringList told = QString::fromUtf8(r.err).split(u'\n').filter("unreadable.jpg");
  ASSERT_EQ(told.size(), 1) << r.err.toStdString();
  EXPECT_TRUE(told[0].startsWith("tessello: ")) << told[0].toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// The command line speaks one language, chosen as the window's is: English under the C locale
// (and any other without a language file), the language of a shipped file under its locale, its
// own phrases and the core's reasons alike.
TEST_F(Cli, AFailureIsToldInOneLanguage) {
  const QString photos = File("one-bad");
  QDir().mkpath(photos);
  QFile::copy(NotAPicture("bad-for-language.jpg"), QDir(photos).filePath("bad.jpg"));
  const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  const struct {
    const char* locale;
    bool russian;
    const char* reason;   // the decoder's reason for the broken photo
    const char* missing;  // the command line's own words for a missing project
  } cases[] = {
      {"C", false, "The file is not a JPEG picture", "project not found"},
      {"C.UTF-8", false, "The file is not a JPEG picture", "project not found"},
      {"de_DE.UTF-8", false, "Die Datei ist kein JPEG-Bild", "Projekt nicht gefunden"},
      {"ru_RU.UTF-8", true, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TESSELLO_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
      env.remove(name);
    env.insert("LANG", c.locale);
    const auto run = [&](const QStringList& args) {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(QStringLiteral(TESSELLO_BIN), args);
      EXPECT_TRUE(p.waitForFinished(180000));
      return std::pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    const auto [built, err] = run({"make", "--style", "index", "--photos", photos, "--size",
                                   "160x120", "-o", File("language.png")});
    EXPECT_EQ(built, 1) << err.toStdString();
    ASSERT_TRUE(err.contains("bad.jpg")) << err.toStdString();
    EXPECT_EQ(err.contains(cyrillic), c.russian) << err.toStdString();
    if (c.reason) {
      EXPECT_TRUE(err.contains(c.reason)) << err.toStdString();
    }
    const auto [rendered, told] = run({"render", File("no-such.tslo"), "-o", File("x.png")});
    EXPECT_NE(rendered, 0);
    EXPECT_EQ(told.contains(cyrillic), c.russian) << told.toStdString();
    if (c.missing) {
      EXPECT_TRUE(told.contains(c.missing)) << told.toStdString();
    }
  }
}

// A size of 0 turns the frame and the shadow off again, as the window's check boxes do.
TEST_F(Cli, ContourAndShadowZeroTurnThemOff) {
  const QStringList index = {"--style", "index", "--seed", "1"};
  // The style alone draws neither, whatever its shipped template has, on a white background.
  ASSERT_EQ(Make(index, File("plain.png")).exitCode, 0);
  ASSERT_EQ(
      Make(index + QStringList{"--contour", "0", "--shadow", "0", "--background", "colour:FFFFFF"},
           File("explicit.png"))
          .exitCode,
      0);
  EXPECT_EQ(QImage(File("explicit.png")), QImage(File("plain.png")));
  // A template's frame and shadow are turned off by 0.
  const ProcessResult framed = Make(index + QStringList{"--contour", "5:FF0000", "--shadow", "4",
                                                        "--save-template", File("framed")},
                                    File("framed.png"));
  ASSERT_EQ(framed.exitCode, 0) << Explain(framed);
  const QString blank = QString::fromUtf8(framed.out).trimmed();
  const ProcessResult r = Make({"--template", blank, "--seed", "1", "--contour", "0", "--shadow",
                                "0", "--background", "colour:FFFFFF"},
                               File("off.png"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  EXPECT_EQ(QImage(File("off.png")), QImage(File("plain.png")));
  ASSERT_EQ(Make(index + QStringList{"--contour", "5:FF0000"}, File("on.png")).exitCode, 0);
  EXPECT_NE(QImage(File("on.png")), QImage(File("plain.png")));
}

TEST_F(Cli, VersionIsPrinted) {
  const ProcessResult r = Tessello({"--version"});
  EXPECT_EQ(r.exitCode, 0) << Explain(r);
  EXPECT_TRUE(r.out.startsWith("tessello ")) << r.out.toStdString();
}

TEST_F(Cli, LanguageTemplateIsACommandNotATypo) {
  const QString out = File("Custom.ini");
  const ProcessResult r = Tessello({"language-template", "-o", out});
  EXPECT_EQ(r.exitCode, 0) << Explain(r);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << Explain(r);
  EXPECT_TRUE(written.readAll().contains("[MainForm]"));
}

// A project whose rebuild fails (its only photo is not a picture) must not give a picture and
// exit 0; nor may a damaged canvas size.
TEST_F(Cli, RenderFailsWhenTheBuildOrTheFileFails) {
  const QString bad = NotAPicture("broken.jpg");
  const QString project = File("broken.tslo");
  for (const QByteArray& size :
       {QByteArray("w=160\r\nh=120"), QByteArray("w=2147483647\r\nh=120")}) {
    SCOPED_TRACE(size.toStdString());
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Collage]\r\ntype=2\r\n[2]\r\n" + size +
            "\r\nimagecount=1\r\nim0=" + QFile::encodeName(bad) + "\r\n");
    f.close();
    const QString out = File("broken.png");
    QFile::remove(out);
    const ProcessResult r = Tessello({"render", project, "-o", out});
    EXPECT_NE(r.exitCode, 0) << Explain(r);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
  }
}

// What is not a project, a project cut short and a shape with no room for a photo each fail the
// command, naming the file, and write nothing: above all not the damage back over the project.
TEST_F(Cli, ForeignCutAndShapelessInputFailAndWriteNothing) {
  ProcessResult r = Make({"--style", "index", "--seed", "3"}, File("whole.tslo"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  const QByteArray whole = ReadAll(File("whole.tslo"));
  QFile cut(File("cut.tslo"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(whole.left(whole.size() / 2));
  cut.close();
  const QByteArray cutBytes = ReadAll(File("cut.tslo"));
  const QString photo = QDir(Photos()).filePath("p0.jpg");
  const QString out = File("refused.png");
  for (const QStringList& args :
       {QStringList{"render", photo, "-o", out}, QStringList{"render", File("cut.tslo"), "-o", out},
        QStringList{"render", File("cut.tslo"), "-o", File("cut.tslo")}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QFile::remove(out);
    r = Tessello(args);
    EXPECT_EQ(r.exitCode, 1) << Explain(r);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(args[1])) << Explain(r);
    EXPECT_FALSE(QFile::exists(out));
  }
  EXPECT_EQ(ReadAll(File("cut.tslo")), cutBytes);

  Solid("white.png", 40, 40, 0xFFFFFFFF);
  r = Make({"--style", "haos", "--mask", File("white.png")}, out);
  EXPECT_EQ(r.exitCode, 1) << Explain(r);
  EXPECT_TRUE(QString::fromUtf8(r.err).contains(File("white.png")) &&
              r.err.contains("no free area"))
      << Explain(r);
  EXPECT_FALSE(QFile::exists(out));
  // A chaos template that names no shape is the file at fault.
  r = Tessello({"make", "--template", File("chaos.blank"), "--photos", Photos(), "--size",
                "160x120", "-o", out});
  EXPECT_EQ(r.exitCode, 1) << Explain(r);
  EXPECT_TRUE(QString::fromUtf8(r.err).contains(File("chaos.blank"))) << Explain(r);
  EXPECT_FALSE(QFile::exists(out));
}

// Each kind of output onto a full disk and into a read-only one: a non-zero exit, the file and the
// system's reason on stderr, the old file as it was and nothing beside it.
TEST_F(Cli, AFullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy) {
  testing::SmallDisk disk("size=256k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const QByteArray old(1000, 'o');
  const QStringList names{"old.png", "old.tslo", "old.psd", "old.pdf"};
  for (const QString& name : names) {
    QFile f(disk.FilePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  {
    QFile filler(disk.FilePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 0);
    while (filler.write(block) == block.size()) {
    }
    while (filler.write(block.left(1)) == 1) {
    }
  }
  const QStringList before = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden);
  for (const char* reason : {"No space left", "Read-only"}) {
    if (QByteArray(reason) == "Read-only") {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    for (const QString& name : names) {
      SCOPED_TRACE(reason + (" " + name.toStdString()));
      const QString out = disk.FilePath(name);
      const ProcessResult r = Make({"--style", "index"}, out);
      EXPECT_NE(r.exitCode, 0) << Explain(r);
      EXPECT_TRUE(r.err.contains(QFile::encodeName(out))) << Explain(r);
      EXPECT_TRUE(r.err.contains(reason)) << Explain(r);
      EXPECT_EQ(ReadAll(out), old);
      EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), before);
    }
  }
}

// The help lists each option once, every settings option among them; a make of each style takes
// every settings option listed for that style (at the value a file gives by default), and
// refuses one of another style.
TEST_F(Cli, EverySettingsOptionIsListedOnceAndTaken) {
  const ProcessResult help = Tessello({"--help"});
  ASSERT_EQ(help.exitCode, 0) << Explain(help);
  QStringList listed;
  const QRegularExpression option(QStringLiteral("^  (?:-o, )?--([a-z0-9-]+)"));
  for (const QString& line : QString::fromUtf8(help.out).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = option.match(line);
    if (m.hasMatch()) listed << m.captured(1);
  }
  EXPECT_EQ(listed.removeDuplicates(), 0) << listed.join(' ').toStdString();
  for (const SettingField& f : SettingFields())
    if (f.option) {
      EXPECT_TRUE(listed.contains(QLatin1String(f.option))) << f.option;
    }

  for (const CollageStyle& style : kCollageStyles) {
    SCOPED_TRACE(style.name);
    QStringList opts = {"--style", style.name, "--mask", File("mask.bmp")};
    for (const SettingField& f : SettingFields())
      if (f.option && f.styles.Has(style.type))
        opts << QStringLiteral("--%1").arg(f.option) << QString::number(f.defaultValue);
    const ProcessResult r = Make(opts, File("all-options.png"));
    EXPECT_EQ(r.exitCode, 0) << Explain(r);
  }
  const ProcessResult r = Make({"--style", "index", "--raycnt", "3"}, File("foreign.png"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("--raycnt does not apply")) << r.err.toStdString();
}

// A project written by make draws the picture make wrote, within one level per channel: wave and
// room are built afresh, every other style is read layer by layer, its photos turned by their
// exact angles and cut to the cells the build gave them (fitted or stretched). As a PSD it holds
// the background and one layer per photo, readable by ag-psd.
TEST_F(Cli, RenderOfASavedProjectMatchesMake) {
  const struct {
    const char* name;
    QStringList options;
  } runs[] = {
      {"ellipse", {"--style", "ellipse", "--invdeep", "120"}},
      {"way", {"--style", "way"}},
      {"room", {"--style", "room"}},
      {"sun turned", {"--style", "sun", "--isrot", "1", "--doubled", "1", "--ug", "7.3"}},
      {"spiral", {"--style", "spiral", "--isrot", "1"}},
      {"haos", {"--style", "haos", "--mask", File("mask.bmp"), "--dug", "40", "--picw", "0.3"}},
      {"index keeping proportions", {"--style", "index", "--doubled", "1", "--centerphoto", "1"}},
      {"index stretched", {"--style", "index", "--doubled", "0", "--rows", "3", "--cols", "2"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const QStringList opts =
        run.options + QStringList{"--seed", "7", "--contour", "4:FF8000", "--shadow", "2"};
    ProcessResult r = Make(opts, File("made.png"));
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    r = Make(opts, File("made.tslo"));
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    IniFile project;
    ASSERT_TRUE(Succeeded(project.Load(File("made.tslo"))));
    const int layers = project.ReadInteger("Collage", "Layers", 0);
    EXPECT_GT(layers, 0);
    r = Tessello({"render", File("made.tslo"), "--seed", "7", "-o", File("rendered.png")});
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    const QImage made(File("made.png")), rendered(File("rendered.png"));
    ASSERT_FALSE(made.isNull());
    EXPECT_TRUE(testing::PicturesNear(made, rendered, {1, 1, 0}));

    r = Tessello({"render", File("made.tslo"), "--seed", "7", "-o", File("rendered.psd")});
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    const testing::AgPsd psd = testing::ReadWithAgPsd(File("rendered.psd"));
    ASSERT_EQ(psd.error, "");
    EXPECT_EQ(psd.width, 160);
    EXPECT_EQ(psd.height, 120);
    EXPECT_EQ(int(psd.layers.size()), layers + 1);
    EXPECT_EQ(
        psd.compositeSha1,
        testing::RgbaSha1(Bitmap32::FromImage(rendered.convertToFormat(QImage::Format_ARGB32))));
  }
}

// A template saved after a build numbers itself; a make from it takes its settings and keeps the
// canvas size of the command line.
TEST_F(Cli, TemplatesSaveAndStartAMake) {
  const QString folder = File("templates/Haos");
  const QStringList opts = {"--style",         "haos",
                            "--seed",          "2",
                            "--dug",           "30",
                            "--shadow",        "5:102030",
                            "--background",    "colour:336699",
                            "--save-template", folder};
  for (int n : {0, 1}) {
    const ProcessResult r = Tessello(QStringList{"make"} + opts +
                                     QStringList{"--photos", Photos(), "--size", "400x300"});
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    EXPECT_EQ(r.out.trimmed(), QDir(folder).filePath(QStringLiteral("%1.blank").arg(n)).toUtf8());
  }
  const QImage preview(QDir(folder).filePath("1.bmp"));
  EXPECT_EQ(preview.size(), QSize(320, 240));
  IniFile blank;
  ASSERT_TRUE(Succeeded(blank.Load(QDir(folder).filePath("0.blank"))));
  EXPECT_FALSE(blank.KeyExists("6", "imagecount"));
  EXPECT_FALSE(blank.KeyExists("Collage", "Layers"));

  const ProcessResult r =
      Make({"--template", QDir(folder).filePath("0.blank"), "--seed", "2"}, File("from.tslo"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  IniFile made;
  ASSERT_TRUE(Succeeded(made.Load(File("from.tslo"))));
  EXPECT_EQ(made.ReadInteger("Collage", "type", 0), 6);
  for (const QString& key : blank.Keys("6")) {
    SCOPED_TRACE(key.toStdString());
    if (key == "w") {
      EXPECT_EQ(made.ReadString("6", key, ""), "160");
    } else if (key == "h") {
      EXPECT_EQ(made.ReadString("6", key, ""), "120");
    } else if (key != "picn") {
      EXPECT_EQ(made.ReadString("6", key, "?"), blank.ReadString("6", key, ""));
    }
  }
  // An option given with the template overrides it.
  const ProcessResult o =
      Make({"--template", QDir(folder).filePath("0.blank"), "--dug", "45"}, File("over.tslo"));
  ASSERT_EQ(o.exitCode, 0) << Explain(o);
  IniFile over;
  ASSERT_TRUE(Succeeded(over.Load(File("over.tslo"))));
  EXPECT_EQ(over.ReadString("6", "dug", ""), "45");
}

// A style alone takes its layout from its first shipped template, as a new project in the editor
// does: a spiral turns round its middle rather than putting one photo in a corner. The frame,
// shadow and background are the command line's own defaults, not the template's; a grid's rows
// and columns are fitted to the photos.
TEST_F(Cli, AStyleAloneStartsFromItsFirstShippedTemplate) {
  const QMap<QString, QString> own = {
      {"ConturEnabled", "0"},
      {"ConturW", "1"},
      {"ConturColor", "16777215"},
      {"ShadowEnabled", "0"},
      {"ShadowW", "3"},
      {"ShadowColor", "0"},
      {"backgroundIndex", "1"},
      {"backgroundcolor1", "16777215"},
      {"BackgroundImage", ""},
      {"BackgroundTexture", ""},
  };
  const QString data = QStringLiteral(TESSELLO_DATA_DIR);
  for (int style = collage_type::Ellipse; style <= collage_type::Index; ++style) {
    const QString name = QString::fromLatin1(kCollageStyles[style - 1].name);
    SCOPED_TRACE(name.toStdString());
    const QString shipped = FirstShippedTemplateOf(style, data);
    ASSERT_FALSE(shipped.isEmpty());
    IniFile blank;
    ASSERT_TRUE(Succeeded(blank.Load(shipped)));
    EXPECT_EQ(collage_type::BuiltAs(blank.ReadInteger("Collage", "type", 0)), style);

    const ProcessResult r = Make({"--style", name, "--seed", "3"}, File("styled.tslo"));
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    EXPECT_EQ(r.err, "");
    IniFile made;
    ASSERT_TRUE(Succeeded(made.Load(File("styled.tslo"))));
    const QString section = made.ReadString("Collage", "type", "");
    EXPECT_EQ(section, blank.ReadString("Collage", "type", ""));
    for (const QString& key : blank.Keys(section)) {
      SCOPED_TRACE(key.toStdString());
      if (own.contains(key)) {
        EXPECT_EQ(made.ReadString(section, key, "?"), own[key]);
      } else if (key != "w" && key != "h" && key != "picn" && key != "rows" && key != "cols" &&
                 !key.startsWith("background", Qt::CaseInsensitive)) {
        EXPECT_EQ(made.ReadString(section, key, "?"), blank.ReadString(section, key, ""));
      }
    }
  }
  // An option still overrides the template.
  const ProcessResult r = Make({"--style", "spiral", "--isrot", "0"}, File("over.tslo"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  IniFile over;
  ASSERT_TRUE(Succeeded(over.Load(File("over.tslo"))));
  EXPECT_EQ(over.ReadString("5", "isrot", ""), "0");
}

// The mosaic's own options reach its project: the gap, the seed of the arrangement and the photos
// marked large (twice named, four times the area); a mark of a photo not used, or for another
// style, is a mistake of the command line.
TEST_F(Cli, MosaicTakesItsGapSeedAndHeroes) {
  const QString hero = QDir(Photos()).filePath("p1.png");
  const ProcessResult r = Make({"--style", "mosaic", "--gap", "4", "--seed", "9", "--hero", hero,
                                "--hero", hero, "--background", "colour:ff00ff"},
                               File("mosaic.tslo"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  IniFile made;
  ASSERT_TRUE(Succeeded(made.Load(File("mosaic.tslo"))));
  EXPECT_EQ(made.ReadString("Collage", "type", ""), "7");
  EXPECT_EQ(made.ReadString("Collage", "style", ""), "mosaic");
  EXPECT_EQ(made.ReadString("7", "gap", ""), "4");
  EXPECT_EQ(made.ReadString("7", "seed", ""), "9");
  EXPECT_EQ(made.ReadString("7", "large0", ""), "4|" + hero);
  // The flat picture: four pixels of the background at each edge, photos inside.
  const ProcessResult flat = Make(
      {"--style", "mosaic", "--gap", "4", "--background", "colour:ff00ff"}, File("mosaic.png"));
  ASSERT_EQ(flat.exitCode, 0) << Explain(flat);
  const QImage picture(File("mosaic.png"));
  ASSERT_EQ(picture.size(), QSize(160, 120));
  int inside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const bool edge = x < 3 || y < 3 || x >= 157 || y >= 117;
      const bool magenta = picture.pixel(x, y) == 0xFFFF00FFu;
      if (edge) {
        EXPECT_TRUE(magenta) << x << "," << y;
      }
      inside += !magenta;
    }
  EXPECT_GT(inside, 152 * 112 * 3 / 4);

  const ProcessResult stray =
      Make({"--style", "mosaic", "--hero", File("picture.png")}, File("stray.png"));
  EXPECT_EQ(stray.exitCode, 2) << Explain(stray);
  const ProcessResult grid = Make({"--style", "index", "--hero", hero}, File("grid.png"));
  EXPECT_EQ(grid.exitCode, 2) << Explain(grid);
}

// A PDF at print size: one page of canvas / 300 dpi inches (no dpi is stored in a project), and
// on it the picture of the flat export.
TEST_F(Cli, RenderToPdfIsOnePageOfPrintSize) {
  ProcessResult r = Make({"--style", "sun", "--seed", "3", "--shadow", "4"}, File("print.tslo"));
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  for (const char* out : {"print.png", "print.pdf"}) {
    r = Tessello({"render", File("print.tslo"), "-o", File(out)});
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
  }
  const testing::PdfInfo info = testing::ReadPdfInfo(File("print.pdf"));
  ASSERT_EQ(info.error, "");
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.widthPt, 160 * 72 / 300.0, 0.01);
  EXPECT_NEAR(info.heightPt, 120 * 72 / 300.0, 0.01);
  QString why;
  const QImage page = testing::RasterisePdf(File("print.pdf"), 300, &why);
  ASSERT_FALSE(page.isNull()) << why.toStdString();
  EXPECT_TRUE(testing::WithinJpegLoss(page, QImage(File("print.png")), "render"));
}

// Every style's Photoshop file, its layers stacked by ImageMagick, shows the flat export: warped,
// turned, faded and shadowed photos are written as they are drawn.
TEST_F(Cli, PsdLayersOfEveryStyleStackUpToTheFlatPicture) {
  for (const char* style : {"ellipse", "way", "room", "sun", "spiral", "haos", "index", "mosaic"}) {
    SCOPED_TRACE(style);
    QStringList opts = {"--style", style, "--seed", "5", "--shadow", "4", "--contour", "3"};
    if (QByteArray(style) == "haos") opts << "--mask" << File("mask.bmp");
    for (const char* ext : {"png", "psd"}) {
      const ProcessResult r = Make(opts, File(QStringLiteral("layers.%1").arg(ext)));
      ASSERT_EQ(r.exitCode, 0) << Explain(r);
    }
    QString why;
    const QImage stacked = testing::FlattenWithImageMagick(File("layers.psd"), &why);
    ASSERT_FALSE(stacked.isNull()) << why.toStdString();
    EXPECT_TRUE(testing::StackedLikeFlat(stacked, QImage(File("layers.png"))));
  }
}

TEST_F(Cli, GifAndTiffReadBack) {
  const QStringList opts = {"--style", "index", "--rows", "2", "--cols", "3"};
  ASSERT_EQ(Make(opts, File("flat.png")).exitCode, 0);
  const QImage png = QImage(File("flat.png")).convertToFormat(QImage::Format_RGB32);
  for (const char* ext : {"gif", "tif"}) {
    SCOPED_TRACE(ext);
    const QString path = File(QStringLiteral("flat.%1").arg(ext));
    const ProcessResult r = Make(opts, path);
    ASSERT_EQ(r.exitCode, 0) << Explain(r);
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), QSize(160, 120));
    if (QByteArray(ext) == "tif") {
      EXPECT_TRUE(back == png);
    } else {
      // A palette of 256 colours with dithering: close on average, not exact.
      double diff = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
          diff += std::abs(qGray(back.pixel(x, y)) - qGray(png.pixel(x, y)));
      EXPECT_LT(diff / (160 * 120), 8.0);
    }
  }
}

// A FIFO, a folder or a device named as the output is refused before the build, and stays.
TEST_F(Cli, SpecialFilesAsTheOutputAreRefusedNotReplaced) {
  const testing::SpecialFiles special;
  for (const QString& out : special.All()) {
    SCOPED_TRACE(out.toStdString());
    const ProcessResult r = Make({"--style", "index"}, out);
    EXPECT_NE(r.exitCode, 0) << Explain(r);
    EXPECT_TRUE(r.err.contains(QFile::encodeName(out))) << Explain(r);
    EXPECT_TRUE(r.err.contains("not a regular file") || r.err.contains("folder")) << Explain(r);
  }
  special.ExpectUntouched();
}

}  // namespace
}  // namespace tessello
