// The command line's options as a script meets them: every form, every mistake, with its exit
// status and words. Run with no display at all, so a command line that started the editor would
// abort rather than pass.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/ini/ini_file.h"
#include "support/status_check.h"

namespace tessello {
namespace {

struct Outcome {
  int exitCode = -1;
  QByteArray out, err;
  std::string Explain() const { return (out.left(2000) + err).toStdString(); }
};

class Options : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    // Twenty photos whose names differ in letter case: a grid that left some out would drop the
    // same ones every time.
    QDir().mkpath(Photos());
    for (int i = 0; i < 20; ++i) {
      QImage img(32, 24, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(i * 18, 200, 220));
      const QString name = QStringLiteral("%1%2.png").arg(i % 2 ? "p" : "P").arg(i);
      img.save(QDir(Photos()).filePath(name));
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static QString File(const QString& name) { return dir_->filePath(name); }
  static QString Photos() { return dir_->filePath("photos"); }

  // The program in a plain terminal: English, no display, a home of its own.
  static Outcome Tessello(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "TESSELLO_LANG", "XDG_RUNTIME_DIR"})
      env.remove(name);
    env.insert("LANG", "C");
    env.insert("HOME", File("home"));
    env.insert("XDG_DATA_HOME", File("home/.local/share"));
    env.insert("XDG_CONFIG_HOME", File("home/.config"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSELLO_BIN), args);
    Outcome r;
    if (!p.waitForStarted() || !p.waitForFinished(180000)) return r;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
  }
  static QStringList Make(const QStringList& extra) {
    return QStringList{"make", "--style", "index", "--photos", Photos(), "--size", "160x120"} +
           extra;
  }

 private:
  static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(Options, EveryFormAndMistakeHasItsExitStatusAndWords) {
  const QString out = File("out.png");
  const QString usage = "Usage: tessello";
  const struct {
    QStringList args;
    int exit;
    QString says;    // in stderr, or in stdout when the run succeeds
    bool withUsage;  // the usage follows the complaint on stderr
  } cases[] = {
      {{"-h"}, 0, usage, false},
      {{"--help"}, 0, usage, false},
      {{"-v"}, 0, "tessello 1.", false},
      {{"--version"}, 0, "tessello 1.", false},
      {{"-V"}, 2, "unknown option: -V", true},
      {{"-x"}, 2, "unknown option: -x", true},
      {{"--bogus"}, 2, "unknown option: --bogus", true},
      {{"--bogus=1"}, 2, "unknown option: --bogus", true},
      {{"-platform", "xcb"}, 2, "unknown option: -platform", true},
      {{"--version", "--version"}, 2, "--version is given more than once", false},
      {{"-v", "extra"}, 2, "unexpected argument: extra", false},
      {Make({"-o", out, "-x"}), 2, "unknown option: -x", true},
      {Make({"-o", out, "--style", "nonsense"}), 2, "--style is given more than once", false},
      {Make({"-o", out, "--output", File("b.png")}), 2, "--output is given more than once", false},
      {Make({"-o", out, "--rows", "2", "--rows=3"}), 2, "--rows is given more than once", false},
      {Make({"-o", out, "--format", "png"}), 2, "--format goes with -o - only", false},
      {Make({"-o", "-"}), 2, "needs --format", false},
      {Make({"-o", "-", "--format", "tslo"}), 2, "--format tslo: cannot write", false},
      {Make({"-o", "-", "--format", "webp"}), 2, "--format webp: cannot write", false},
      {Make({"-o", out, "--fit", "crop"}), 2, "--fit expects stretch, keep or fill: crop", false},
      {{"make", "--style", "sun", "--photos", Photos(), "--size", "160x120", "--fit", "fill", "-o",
        out},
       2,
       "--fit does not apply to this style",
       false},
      {{"render", File("none.tslo"), "-o", "-", "--format=png"}, 2, "project not found", false},
      {{"make", "--style=index", "--photos=" + Photos(), "--size=160x120", "--seed=4",
        "--output=" + out},
       0,
       "",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QFile::remove(out);
    const Outcome r = Tessello(c.args);
    ASSERT_EQ(r.exitCode, c.exit) << r.Explain();
    if (c.exit == 0) {
      EXPECT_TRUE(r.out.startsWith(c.says.toUtf8())) << r.Explain();
      EXPECT_EQ(r.err, "");
      continue;
    }
    EXPECT_TRUE(r.out.isEmpty()) << r.Explain();
    EXPECT_TRUE(r.err.startsWith("tessello: ")) << r.Explain();
    EXPECT_TRUE(r.err.contains(c.says.toUtf8())) << r.Explain();
    EXPECT_EQ(r.err.contains("\n" + usage.toUtf8()), c.withUsage) << r.Explain();
    EXPECT_FALSE(QFile::exists(out));
  }
  // The long form with "=" made the picture the spaced form makes.
  ASSERT_EQ(Tessello(Make({"--seed", "4", "-o", File("spaced.png")})).exitCode, 0);
  ASSERT_EQ(Tessello({"make", "--style=index", "--photos=" + Photos(), "--size=160x120", "--seed=4",
                      "--output=" + out})
                .exitCode,
            0);
  EXPECT_EQ(QImage(out), QImage(File("spaced.png")));
}

// --fit writes the project's fields, filled cells keeping "doubled" for older readers, and
// each filled photo layer keeps the window it shows.
TEST_F(Options, FitChoosesHowIndexPhotosMeetTheirCells) {
  const struct {
    const char* fit;
    bool doubled, fill;
  } cases[] = {{"stretch", false, false}, {"keep", true, false}, {"fill", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fit);
    const QString project = File(QStringLiteral("fit-%1.tslo").arg(c.fit));
    const Outcome r = Tessello(Make({"--rows", "2", "--cols", "1", "--fit", c.fit, "-o", project}));
    ASSERT_EQ(r.exitCode, 0) << r.Explain();
    IniFile ini;
    ASSERT_TRUE(Succeeded(ini.Load(project)));
    const QStringList sections = ini.Sections();
    QString settings;
    for (const QString& s : sections)
      if (ini.KeyExists(s, "doubled")) settings = s;
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(ini.ReadBool(settings, "doubled", !c.doubled), c.doubled);
    // Written only when set, so a project without filled cells reads as before.
    EXPECT_EQ(ini.KeyExists(settings, "fillcells"), c.fill);
    EXPECT_EQ(ini.ReadBool(settings, "fillcells", false), c.fill);
    EXPECT_EQ(ini.ReadBool("Layer0", "Fill", false), c.fill);
    EXPECT_EQ(ini.KeyExists("Layer0", "CropW"), c.fill);
  }
}

// "-o -" writes the very picture a file would hold, and nothing else, to standard output.
TEST_F(Options, DashWritesThePictureToStandardOutput) {
  for (const char* format : {"png", "jpg", "bmp", "pdf", "psd"}) {
    SCOPED_TRACE(format);
    const QString file = File(QStringLiteral("file.%1").arg(format));
    ASSERT_EQ(Tessello(Make({"--seed", "2", "-o", file})).exitCode, 0);
    const Outcome piped = Tessello(Make({"--seed", "2", "-o", "-", "--format", format}));
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.err, "");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    if (QByteArray(format) == "pdf") {
      // A PDF's title is the name of its file, which standard output has not.
      EXPECT_TRUE(piped.out.startsWith("%PDF-"));
      EXPECT_TRUE(piped.out.trimmed().endsWith("%%EOF"));
    } else {
      EXPECT_EQ(piped.out, bytes);
    }
  }
  const Outcome render = Tessello(Make({"--seed", "2", "-o", File("p.tslo")}));
  ASSERT_EQ(render.exitCode, 0) << render.Explain();
  const Outcome piped = Tessello({"render", File("p.tslo"), "-o", "-", "--format", "png"});
  ASSERT_EQ(piped.exitCode, 0) << piped.Explain();
  EXPECT_EQ(QImage::fromData(piped.out).size(), QSize(160, 120));
}

// A grid style alone fits its grid to the photos and places every one; a grid the options make
// too small places what it can and says how many it left out and what sets the size.
TEST_F(Options, AGridFitsThePhotosOrSaysWhatItLeftOut) {
  for (const char* style : {"index", "way", "room"}) {
    SCOPED_TRACE(style);
    const Outcome r = Tessello({"make", "--style", style, "--photos", Photos(), "--size", "160x120",
                                "--seed", "1", "-o", File("fit.tslo")});
    ASSERT_EQ(r.exitCode, 0) << r.Explain();
    EXPECT_EQ(r.err, "");
    IniFile project;
    ASSERT_TRUE(Succeeded(project.Load(File("fit.tslo"))));
    const QString section = project.ReadString("Collage", "type", "");
    const int places = project.ReadInteger(section, "rows", 0) *
                       project.ReadInteger(section, "cols", 0) *
                       (QByteArray(style) == "room" ? 5 : 1);
    // The way needs two places a photo (it drops one of them at random).
    const int needed = QByteArray(style) == "way" ? 40 : 20;
    EXPECT_GE(places, needed);
    EXPECT_LT(places, needed * 3 / 2) << "hardly more places than photos";
  }
  const Outcome small = Tessello(Make({"--rows", "3", "--cols", "2", "-o", File("small.png")}));
  ASSERT_EQ(small.exitCode, 0) << small.Explain();
  EXPECT_EQ(small.err,
            "tessello: 14 of 20 photos were left out: the index layout placed 6 of them "
            "(--rows, --cols, --centerphoto set its size)\n");
  // One of the two given: the other is fitted.
  const Outcome half = Tessello(Make({"--rows", "5", "-o", File("half.tslo")}));
  ASSERT_EQ(half.exitCode, 0) << half.Explain();
  EXPECT_EQ(half.err, "");
}

// The manual page and the completions name every option the help text names.
TEST_F(Options, CompletionsKnowEveryOption) {
  const Outcome help = Tessello({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  QStringList options;
  const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
  for (auto it = option.globalMatch(QString::fromUtf8(help.out)); it.hasNext();)
    options << it.next().captured(0);
  options.removeDuplicates();
  ASSERT_GT(options.size(), 30);
  const QDir desktop(QStringLiteral(TESSELLO_DATA_DIR "/../desktop"));
  for (const char* name : {"completion/tessello.bash", "completion/_tessello"}) {
    QFile f(desktop.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& o : options) {
      const QString bare = o.mid(2);
      EXPECT_TRUE(text.contains(o) || text.contains(QRegularExpression("\\b" + bare + "\\b")))
          << name << " lacks " << o.toStdString();
    }
  }
}

}  // namespace
}  // namespace tessello
