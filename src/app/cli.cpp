#include "app/cli.h"

#include <unistd.h>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "app/cli_options.h"
#include "core/background/draw_fon.h"
#include "core/background/gradient.h"
#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_format.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "core/language/language.h"
#include "core/layouts/mosaic.h"
#include "core/layouts/plan.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/output/pdf_export.h"
#include "core/output/psd_export.h"
#include "core/output/streamed_picture.h"
#include "core/project/collage_file.h"
#include "core/project/file_association.h"
#include "core/project/project_io.h"
#include "core/project/templates.h"
#include "core/settings/random.h"
#include "core/support/app_folders.h"
#include "core/support/atomic_file.h"
#include "core/support/out_of_memory.h"

namespace tessello {

bool IsCliCommand(int argc, char** argv) {
  if (argc < 2) return false;
  // The translator's template needs the window classes, so the editor's side writes it.
  if (std::strcmp(argv[1], "language-template") == 0) return false;
  // The editor takes files and folders (a project, or photos for a new collage) and no option at
  // all: an option of either form makes a command line that must be answered without a display.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return true;
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (path == QLatin1String("make") || path == QLatin1String("render")) return true;
  // A first word that names no file, no folder, no project and no picture is a mistyped command.
  return !QFileInfo::exists(path) && !path.endsWith(QLatin1String(".tslo"), Qt::CaseInsensitive) &&
         !IsPictureFile(path);
}

namespace {

// The range of a field that an option of its own sets (the canvas size, contour, shadow).
ValueRange RangeOfField(const char* name) {
  const SettingField* f = FindSettingField(QLatin1String(name));
  return f ? f->range : ValueRange{};
}
QString RangeText(const char* name) {
  const ValueRange r = RangeOfField(name);
  return QStringLiteral("%1..%2").arg(r.min).arg(r.max);
}

void Print(FILE* f, const QString& text) { std::fputs(text.toLocal8Bit().constData(), f); }

// Answers for the command line: no one to ask, so a question takes its affirmative answer (the
// layer limit then merges instead of stopping), and the progress is a bar on a terminal.
class TerminalHost : public UiHost {
 public:
  TerminalHost() : tty_(isatty(fileno(stderr)) == 1) {}
  MsgResult ShowMessageBox(const QString& text, int flags) override {
    const int icon = flags & 0xF0;
    if (icon == mb::IconError) ++errors;
    if (icon != mb::IconQuestion) {
      ClearBar();
      Print(stderr, QStringLiteral("tessello: %1\n").arg(text));
    }
    if ((flags & 0xF) == mb::YesNo || (flags & 0xF) == mb::YesNoCancel) return MsgResult::Yes;
    return MsgResult::Ok;
  }
  void BeginProgress(const QString&, const StopToken&) override {
    max_ = 100, pos_ = 0, shown_ = -1;
  }
  void SetProgressMax(int max) override { max_ = max; }
  void SetProgress(int position) override {
    pos_ = position;
    Draw();
  }
  void EndProgress() override {
    if (shown_ >= 0 && tty_) {
      pos_ = max_;
      shown_ = -1;
      Draw();
      std::fputc('\n', stderr);
    }
    shown_ = -1;
  }
  void PumpMessages() override {}

  // Errors reported so far: a picture made after one would look finished without being so. A
  // warning (a chaos collage without a shape) leaves the picture as the window would make it.
  int errors = 0;

 private:
  void Draw() {
    if (!tty_ || max_ <= 0) return;
    const int percent = std::clamp(int(int64_t(pos_) * 100 / max_), 0, 100);
    if (percent == shown_) return;
    shown_ = percent;
    const int width = 40, filled = percent * width / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(width - filled), ' ').c_str(), percent);
    std::fflush(stderr);
  }
  void ClearBar() {
    if (tty_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
  }
  bool tty_;
  int max_ = 100, pos_ = 0, shown_ = -1;
};

QString UsageText() {
  return QStringLiteral(
      "Usage: tessello                       open the editor\n"
      "       tessello PROJECT.tslo          open a project in the editor\n"
      "       tessello PHOTO_OR_DIR...       the editor's wizard with these photos\n"
      "       tessello make --style STYLE --photos FILE_OR_DIR... --size WxH [OPTIONS] -o OUT\n"
      "       tessello make --template N.blank --photos FILE_OR_DIR... --size WxH [OPTIONS] -o "
      "OUT\n"
      "       tessello render PROJECT.tslo [--seed N] [--threads N] -o OUT\n"
      "       tessello --unregister\n"
      "       tessello -h | --help | -v | --version\n");
}

void PrintUsage(FILE* f) { Print(f, UsageText()); }

// A failure the core returned, told as the window's box would tell it.
void PrintNotice(const FailureNotice& notice) {
  Print(stderr, QStringLiteral("tessello: %1\n").arg(notice.text));
}

void PrintHelp() {
  QString text =
      UsageText() +
      QStringLiteral(
          "\n"
          "make builds a collage without a window; render draws a saved project as it was "
          "arranged\n"
          "(wave and room collages are built afresh from the project's photos, as the editor does "
          "on\n"
          "opening; --seed then repeats a wave exactly).\n"
          "OUT by extension: .jpg .png .gif .tif .bmp a flat picture, .pdf the flat picture on "
          "one\n"
          "page of its print size (canvas pixels at 300 dpi), .psd a layered Photoshop file, "
          ".tslo\n"
          "the project itself (settings, photo list and every layer).\n"
          "Photos are used in the order given; a folder gives its pictures in name order.\n"
          "Every option is given at most once, its value after a space or an equals sign.\n"
          "\n"
          "  --style STYLE          ");
  text += cli::StyleNames() + QStringLiteral(";\n");
  text += QStringLiteral(
      "                         without --template it takes its layout from the style's first\n"
      "                         shipped template, as a new project in the editor does; the frame,\n"
      "                         shadow and background keep the defaults given below; way, room\n"
      "                         and index without --rows and --cols fit the grid to the photos\n");
  text +=
      QStringLiteral(
          "  --photos FILE_OR_DIR...  photo files and folders (at least one picture)\n"
          "  --size WxH             canvas size in pixels, %1 a side\n"
          "  -o, --output OUT       the file to write; its extension chooses what it is; - writes\n"
          "                         the picture to standard output\n"
          "  --format KIND          with -o -: png, jpg, gif, tif, bmp, pdf or psd\n"
          "  --template FILE        start from a template's (or project's) settings: style, "
          "fields,\n"
          "                         contour, shadow, mask and background; the canvas size stays "
          "that "
          "of\n"
          "                         --size, and options given here override the template\n"
          "  --save-template FOLDER\n"
          "                         also save the collage as the next numbered template of FOLDER\n"
          "                         (N.blank and its 320x240 preview N.bmp); -o is then optional\n"
          "  --contour W[:RRGGBB]   frame of W percent of each photo's width (%2), colour "
          "(white);\n"
          "                         0 no frame (the default, or the --template's)\n"
          "  --shadow S[:RRGGBB]    soft shadow of S pixels (%3), colour (black); 0 no shadow\n"
          "                         (the default, or the --template's)\n"
          "  --background KIND      colour:RRGGBB (white, or the --template's), "
          "gradient:PATTERN:RRGGBB:RRGGBB\n"
          "                         (PATTERN 0..22, start and end colour), texture:FILE[:SIZE] "
          "(SIZE 0 "
          "the\n"
          "                         texture's own size, 1..4 tiles of 5, 10, 20, 25 % of the "
          "width),\n"
          "                         picture:FILE (stretched over the canvas)\n"
          "  --mask FILE            haos: the shape picture (dark pixels are inside)\n"
          "  --fit stretch|keep|fill  index: each photo stretched to its cell, kept whole in its\n"
          "                         proportions, or filling its cell cut to keep its faces (or\n"
          "                         its most detailed part); keep is what --doubled 1 sets\n"
          "  --seed N               fixed seed for the styles that draw random numbers; the\n"
          "                         mosaic's arrangement (0 to 2147483647, default 0)\n"
          "  --hero FILE            mosaic: FILE, one of the photos, takes twice the area of the\n"
          "                         others; named twice, four times (repeatable)\n"
          "  --threads N            worker threads that load photos (default: one per core)\n"
          "  -h, --help             this text\n"
          "  -v, --version          the program's version\n"
          "  --unregister           remove the project file type the editor registered for this\n"
          "                         user (a copy run from a build or a home folder registers it)\n"
          "\nSettings of the styles (unset fields take the defaults of a project file):\n")
          .arg(RangeText("W"), RangeText("ConturW"), RangeText("ShadowW"));
  text += cli::FieldOptionsHelp();
  Print(stdout, text);
}

bool ParseColour(const QString& text, uint32_t* argb) {
  QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('#'))) t = t.mid(1);
  if (t.size() != 6) return false;
  bool ok = false;
  const uint32_t rgb = t.toUInt(&ok, 16);
  if (!ok) return false;
  *argb = 0xFF000000u | rgb;
  return true;
}

// "N[:RRGGBB]" of --contour and --shadow.
bool ParseSizeColour(const QString& text, int min, int max, int* size, uint32_t* argb) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 2) return false;
  bool ok = false;
  *size = parts[0].trimmed().toInt(&ok);
  if (!ok || *size < min || *size > max) return false;
  return parts.size() == 1 || ParseColour(parts[1], argb);
}

// A command line that cannot be carried out as written: the reason, printed with the usage when
// a command or an option is not known at all; the exit status is then 2.
Status BadUsage(const QString& text) { return Fail(ErrorKind::Invalid, text); }

// The value after the option at i, which i then points to.
Result<QString> OptionValue(const QStringList& args, int& i) {
  if (i + 1 >= args.size()) return BadUsage(QStringLiteral("%1 needs a value").arg(args[i]));
  return args[++i];
}

// An option's value, read and checked, into the field it sets; the reason when it has none or a
// wrong one.
template <typename T, typename Field>
Status ValueInto(const Result<T>& value, Field& field) {
  if (value.ok()) field = *value;
  return value.status();
}

// The options make and render share.
Result<quint64> ParseSeed(const Result<QString>& v) {
  if (!v.ok()) return v.status();
  bool ok = false;
  const quint64 seed = v->toULongLong(&ok);
  if (!ok) return BadUsage(QStringLiteral("--seed expects a whole number: %1").arg(*v));
  return seed;
}

Result<int> ParseThreads(const Result<QString>& v) {
  if (!v.ok()) return v.status();
  bool ok = false;
  const int threads = v->toInt(&ok);
  if (!ok || threads < 1 || threads > 64)
    return BadUsage(QStringLiteral("--threads expects 1 to 64: %1").arg(*v));
  return threads;
}

// --contour W[:RRGGBB] and --shadow S[:RRGGBB]: switch the frame on with its size (within the
// range of sizeField) and colour; a size of 0 switches it off, as the window's check box does.
Status ParseFrameOption(const QString& option, const char* sizeName, const char* sizeField,
                        const QString& v, bool& enabled, std::int32_t& size, WinColor& colour) {
  if (v.trimmed() == QLatin1String("0")) {
    enabled = false;
    return {};
  }
  const ValueRange range = RangeOfField(sizeField);
  const int min = static_cast<int>(range.min), max = static_cast<int>(range.max);
  uint32_t c = WinColorToArgb(colour);
  int w = 0;
  if (!ParseSizeColour(v, min, max, &w, &c))
    return BadUsage(QStringLiteral("%1 expects 0 (off) or %2[:RRGGBB] with %2 from %3 to %4: %5")
                        .arg(option, QLatin1String(sizeName))
                        .arg(min)
                        .arg(max)
                        .arg(v));
  enabled = true;
  size = w;
  colour = ArgbToWinColor(c);
  return {};
}

// A picture an option names has to be one the reader takes; a silent white would hide the
// mistake. Its header is enough to know.
Status RequireReadablePicture(const QString& option, const QString& file) {
  DecodeOptions header;
  header.headerOnly = true;
  const Result<Picture> r = LoadPicture(file, header);
  if (!r.ok()) return BadUsage(QStringLiteral("%1: %2").arg(option, r.text()));
  return {};
}

// Pictures of a folder in name order (natural order: 2 before 10), files as given.
Result<QStringList> ExpandPhotos(const QStringList& args) {
  QStringList photos;
  QCollator collator;
  collator.setNumericMode(true);
  for (const QString& a : args) {
    QFileInfo info(a);
    if (info.isDir()) {
      QStringList names;
      for (const QFileInfo& f : QDir(a).entryInfoList(QDir::Files | QDir::Readable))
        if (IsPictureFile(f.fileName())) names << f.absoluteFilePath();
      std::sort(names.begin(), names.end(),
                [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
      if (names.isEmpty()) return BadUsage(MessageText("MSG_CLI_NO_PICTURES").arg(a));
      photos += names;
    } else if (info.isFile()) {
      photos << info.absoluteFilePath();
    } else {
      return BadUsage(MessageText("MSG_CLI_PHOTO_NOT_FOUND").arg(a));
    }
  }
  return photos;
}

// "colour:RRGGBB", "gradient:PATTERN:RRGGBB:RRGGBB", "texture:FILE[:SIZE]" or "picture:FILE" into
// the background fields; fails when the text is none of them or names a picture we cannot read.
Status ParseBackground(const QString& v, CollageSettings& s) {
  const Status none =
      BadUsage(QStringLiteral("--background expects colour:RRGGBB, gradient:PATTERN:RRGGBB:RRGGBB, "
                              "texture:FILE[:SIZE] or picture:FILE: %1")
                   .arg(v));
  const int colon = v.indexOf(QLatin1Char(':'));
  if (colon < 0) return none;
  const QString kind = v.left(colon).toLower();
  const QString rest = v.mid(colon + 1);
  uint32_t c1 = 0, c2 = 0;
  if (kind == QLatin1String("colour") || kind == QLatin1String("color")) {
    if (!ParseColour(rest, &c1)) return none;
    s.backgroundIndex = 1;
    s.backgroundcolor1 = ArgbToWinColor(c1);
    return {};
  }
  if (kind == QLatin1String("gradient")) {
    const QStringList parts = rest.split(QLatin1Char(':'));
    bool ok = false;
    const int pattern = parts.value(0).toInt(&ok);
    if (parts.size() != 3 || !ok || pattern < 0 || pattern >= kGradientPatternCount ||
        !ParseColour(parts[1], &c1) || !ParseColour(parts[2], &c2))
      return none;
    s.backgroundIndex = 2;
    s.backgroundGradientType = pattern;
    s.backgroundcolor2 = ArgbToWinColor(c1);
    s.backgroundcolor3 = ArgbToWinColor(c2);
    return {};
  }
  if (kind == QLatin1String("texture")) {
    QString file = rest;
    int size = 0;
    const int last = rest.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    if (last >= 0) {
      const int n = rest.mid(last + 1).toInt(&ok);
      if (ok) {
        if (n < 0 || n > 4) return none;
        size = n;
        file = rest.left(last);
      }
    }
    if (Status read = RequireReadablePicture(QStringLiteral("--background texture"), file);
        !read.ok())
      return read;
    s.backgroundIndex = 3;
    s.BackgroundTexture = QFileInfo(file).absoluteFilePath();
    s.BackgroundTextureSize = size;
    return {};
  }
  if (kind == QLatin1String("picture")) {
    if (Status read = RequireReadablePicture(QStringLiteral("--background picture"), rest);
        !read.ok())
      return read;
    s.backgroundIndex = 4;
    s.BackgroundImage = QFileInfo(rest).absoluteFilePath();
    return {};
  }
  return none;
}

enum class OutputKind { Flat, Pdf, Psd, Project };

// What a file is by its extension; nothing when we cannot write it.
std::optional<OutputKind> KindOfExtension(const QString& out) {
  const QString suffix = QFileInfo(out).suffix().toLower();
  if (suffix == QLatin1String("tslo")) return OutputKind::Project;
  if (suffix == QLatin1String("psd")) return OutputKind::Psd;
  if (suffix == QLatin1String("pdf")) return OutputKind::Pdf;
  if (CanWriteFormat(FormatFromExtension(out))) return OutputKind::Flat;
  return std::nullopt;
}

// What OUT is by its extension, after checking that it can be written at all.
Result<OutputKind> CheckOutput(const QString& out) {
  const std::optional<OutputKind> kind = KindOfExtension(out);
  if (!kind) {
    return BadUsage(
        QStringLiteral(
            "cannot write this kind of file (use .jpg .png .gif .tif .bmp, .pdf, .psd or .tslo): "
            "%1")
            .arg(out));
  }
  // Checked before the build, which may take minutes, with the system's reason: a folder that is
  // read-only or not the user's.
  const QFileInfo outInfo(out);
  if (!outInfo.absoluteDir().exists())
    return BadUsage(MessageText("MSG_CLI_FOLDER_MISSING").arg(out, outInfo.absolutePath()));
  // A FIFO, device or folder named as the output is never replaced by the picture.
  if (Status regular = RefuseSpecialFile(out); !regular.ok())
    return regular.Prefixed(MessageText("MSG_CLI_CANNOT_WRITE").arg(out, QString()));
  for (const QString& path : {outInfo.absolutePath(), outInfo.absoluteFilePath()}) {
    if (path == outInfo.absoluteFilePath() && !outInfo.exists()) continue;
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
      return FailFromErrno(errno, path)
          .Prefixed(MessageText("MSG_CLI_CANNOT_WRITE").arg(out, QString()));
  }
  return *kind;
}

// Where the writers put the picture: OUT itself, or for "-o -" a temporary file of the --format's
// kind that is then copied to standard output (the writers seek, so they cannot write to a pipe).
struct Output {
  QString path;
  bool toStdout = false;
  std::shared_ptr<QTemporaryDir> scratch;
};

Result<Output> ResolveOutput(const QString& out, const QString& format) {
  if (out != QLatin1String("-")) {
    if (!format.isEmpty()) return BadUsage(MessageText("MSG_CLI_FORMAT_ONLY_STDOUT"));
    Output output;
    output.path = out;
    return output;
  }
  const QString kinds = QStringLiteral("png, jpg, gif, tif, bmp, pdf, psd");
  if (format.isEmpty()) return BadUsage(MessageText("MSG_CLI_STDOUT_FORMAT").arg(kinds));
  const QString name = QStringLiteral("picture.") + format.toLower();
  const std::optional<OutputKind> kind = KindOfExtension(name);
  // A project writes its layers beside it, which standard output has no room for.
  if (!kind || *kind == OutputKind::Project || format.contains(QLatin1Char('/')) ||
      QFileInfo(name).completeBaseName() != QLatin1String("picture"))
    return BadUsage(MessageText("MSG_CLI_BAD_FORMAT").arg(format, kinds));
  Output output;
  output.toStdout = true;
  output.scratch = std::make_shared<QTemporaryDir>();
  if (!output.scratch->isValid())
    return Fail(ErrorKind::IoError,
                MessageText("MSG_CLI_NO_TEMP_FOLDER").arg(output.scratch->errorString()));
  output.path = output.scratch->filePath(name);
  return output;
}

// Copies the finished picture to standard output; the exit status.
int CopyToStdout(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Print(stderr, QStringLiteral("tessello: %1: %2\n").arg(path, f.errorString()));
    return 1;
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const qint64 n = f.read(buffer.data(), qint64(buffer.size()));
    if (n < 0) {
      Print(stderr, QStringLiteral("tessello: %1: %2\n").arg(path, f.errorString()));
      return 1;
    }
    if (n == 0) break;
    if (std::fwrite(buffer.data(), 1, size_t(n), stdout) != size_t(n)) break;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, QString(QStringLiteral("tessello: ") + MessageText("MSG_CLI_NO_STDOUT") + u'\n')
                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
  }
  return 0;
}

// Each option once: of two, one would silently win. -o and --output are one option.
class OptionsSeen {
 public:
  Status Add(const QString& option) {
    QString key = option.toLower();
    if (option == QLatin1String("-o")) key = QStringLiteral("--output");
    if (option == QLatin1String("-h")) key = QStringLiteral("--help");
    if (key == QLatin1String("--hero")) return {};  // one photo each time
    if (seen_.contains(key)) return BadUsage(MessageText("MSG_CLI_OPTION_TWICE").arg(option));
    seen_.insert(key);
    return {};
  }

 private:
  QSet<QString> seen_;
};

// "--name=value" is "--name value" for every long option.
QStringList SplitInlineValues(const QStringList& args) {
  QStringList split;
  for (const QString& a : args) {
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    if (a.startsWith(QLatin1String("--")) && eq > 2) {
      split << a.left(eq) << a.mid(eq + 1);
    } else {
      split << a;
    }
  }
  return split;
}

// Which photos a build's plan places. A layout with fewer places than photos leaves the rest out,
// which the picture alone does not tell.
class PlacedPhotos : public BuildObserver {
 public:
  PlacedPhotos(int photoCount, BuildObserver* next) : count_(photoCount), next_(next) {}
  void PlanReady(const Plan& plan) override {
    for (const PlanItem& item : plan.items) {
      if (item.kind == PlanItem::Kind::Photo) Add(item.cell.photo);
      if (item.kind == PlanItem::Kind::Composite)
        for (const SubCell& sub : item.composite.cells) Add(sub.cell.photo);
    }
    if (next_) next_->PlanReady(plan);
  }
  void LayerAdded(Layer& layer) override {
    if (next_) next_->LayerAdded(layer);
  }
  int Placed() const { return int(used_.size()); }

 private:
  void Add(int photo) {
    if (count_ > 0) used_.insert(((photo % count_) + count_) % count_);
  }
  int count_;
  BuildObserver* next_;
  QSet<int> used_;
};

// The photos --hero names, each marked twice as large as an ordinary photo, four times when named
// twice. Only the mosaic sizes its photos by such marks, and a mark must name a listed photo.
Result<LargePhotos> MarkHeroes(const QStringList& heroes, const QStringList& photos, int style) {
  LargePhotos large;
  if (heroes.isEmpty()) return large;
  if (style != collage_type::Mosaic)
    return BadUsage(QStringLiteral("--hero does not apply to this style"));
  for (const QString& hero : heroes) {
    const auto listed = std::find_if(photos.begin(), photos.end(), [&](const QString& photo) {
      return QFileInfo(photo).absoluteFilePath() == hero;
    });
    if (listed == photos.end())
      return BadUsage(QStringLiteral("--hero %1: not one of the --photos").arg(hero));
    int& area = large[*listed];
    area = area == 0 ? kMosaicLarge : kMosaicLarger;
  }
  return large;
}

// The options that set how many places a style's layout has.
QString PlaceOptionsOf(int style) {
  switch (style) {
    case collage_type::Way:
    case collage_type::Room:
      return QStringLiteral("--rows, --cols");
    case collage_type::Index:
      return QStringLiteral("--rows, --cols, --centerphoto");
    case collage_type::Sun:
      return QStringLiteral("--raycnt, --ringcnt, --doubled");
    case collage_type::Spiral:
      return QStringLiteral("--optimal, --drad, --picw, --pich");
    default:
      return QStringLiteral("--picw, --pich");
  }
}

// The width / height of a grid cell of the way, the room and the index grid: "rows" counts the
// photos across and "cols" those down.
double CellAspect(const CollageSettings& s, int rows, int cols) {
  return double(s.W) * cols / (double(s.H) * rows);
}

// Rows and columns of a grid style for the photos, those the options left open: the fewest
// places beyond what every photo needs (they repeat photos), then cells closest to the shape the
// style's template gave.
void FitGrid(CollageSettings& s, int photoCount, double cellAspect, bool rowsGiven,
             bool colsGiven) {
  const int walls = s.collageType == collage_type::Room ? 5 : 1;
  // The way shuffles its photos into one place more than it has and drops the last: with two
  // places a photo, none is lost.
  const int n = s.collageType == collage_type::Way ? 2 * photoCount : photoCount;
  const ValueRange range = RangeOfField("rows");
  const int most = static_cast<int>(std::min<double>(range.Bounded() ? range.max : n, n));
  double best = HUGE_VAL;
  int bestRows = s.rows, bestCols = s.cols;
  for (int rows = 1; rows <= std::max(most, 1); ++rows) {
    if (rowsGiven && rows != s.rows) continue;
    const int cols = colsGiven ? s.cols : std::max(1, (n + walls * rows - 1) / (walls * rows));
    const int places = rows * cols * walls;
    if (places < n) continue;
    const double cost = std::abs(places - n) / double(n) +
                        std::abs(std::log(CellAspect(s, rows, cols) / cellAspect));
    if (cost < best) best = cost, bestRows = rows, bestCols = cols;
  }
  s.rows = bestRows;
  s.cols = bestCols;
}

// Writes the document as OUT says; a flat picture uses up the canvas, and one that followed the
// build (streamed) is finished from it. Returns the exit status.
int WriteOutput(CollageDocument& doc, const QString& out, OutputKind kind,
                StreamedPicture* streamed = nullptr) {
  QString error;
  switch (kind) {
    case OutputKind::Project: {
      const ProjectSave saved =
          SaveCollageProject(doc, QFileInfo(out).absoluteFilePath(), ProgramFolder());
      // Layers left out are told, and the file holds the rest.
      if (!saved.layers.ok()) PrintNotice(SaveFailureNotice(saved.layers));
      error = saved.file.text();
      break;
    }
    case OutputKind::Psd:
      error = SaveCollagePsd(doc, out).text();
      break;
    case OutputKind::Flat:
      error = streamed
                  ? streamed->Finish().text()
                  : SaveCollagePicture(TakeCollagePicture(doc), out, PrintDpi(doc.settings)).text();
      break;
    case OutputKind::Pdf: {
      const QString title =
          doc.ProjectName.isEmpty() ? QFileInfo(out).completeBaseName() : doc.ProjectName;
      error = SavePicturePdf(TakeCollagePicture(doc), PrintDpi(doc.settings), title, out).text();
      break;
    }
  }
  if (!error.isEmpty()) {
    // The writers' reasons mostly name the file already.
    const bool named = error.contains(out) || error.contains(QFileInfo(out).absoluteFilePath());
    Print(stderr, named ? QStringLiteral("tessello: %1\n").arg(error)
                        : QString(QStringLiteral("tessello: ") +
                                  MessageText("MSG_CLI_CANNOT_WRITE") + u'\n')
                              .arg(out, error));
    return 1;
  }
  return 0;
}

// The frame, the shadow and the background are options of their own with defaults the help
// states (no frame, no shadow, white), so a style alone keeps them as they were before the
// template: scripts that name only the layout get the same plain picture whatever the shipped
// template of the style looks like.
void KeepOwnDecorationDefaults(const CollageSettings& own, CollageSettings& s) {
  s.ConturEnabled = own.ConturEnabled;
  s.ConturW = own.ConturW;
  s.ConturColor = own.ConturColor;
  s.ShadowEnabled = own.ShadowEnabled;
  s.ShadowW = own.ShadowW;
  s.ShadowColor = own.ShadowColor;
  s.backgroundIndex = own.backgroundIndex;
  s.backgroundcolor1 = own.backgroundcolor1;
  s.backgroundcolor2 = own.backgroundcolor2;
  s.backgroundcolor3 = own.backgroundcolor3;
  s.backgroundGradientType = own.backgroundGradientType;
  s.BackgroundTexture = own.BackgroundTexture;
  s.BackgroundTextureSize = own.BackgroundTextureSize;
  s.BackgroundImage = own.BackgroundImage;
}

// A style alone takes its layout from where a new project of that style starts in the window,
// the first shipped template of the style: the defaults of a project file alone make one photo
// in a corner of a spiral and a pile for an ellipse. A style name that is not known fails later,
// with the other options.
Status StartFromShippedTemplate(const QStringList& args, CollageSettings& s) {
  const int at = args.lastIndexOf(QStringLiteral("--style"));
  const int style = at >= 0 && at + 1 < args.size() ? cli::StyleOfName(args[at + 1]) : 0;
  if (style == 0) return {};
  const QString file = FirstShippedTemplateOf(style, ProgramFolder());
  if (file.isEmpty()) return {};
  const CollageSettings own = s;
  QStringList changed;
  if (const Status read = LoadCollageSettings(file, s, ProgramFolder(), &changed); !read.ok())
    return BadUsage(MessageText("MSG_CLI_CANNOT_READ_TEMPLATE").arg(file, read.text()));
  for (const QString& line : changed) Print(stderr, QStringLiteral("tessello: %1\n").arg(line));
  KeepOwnDecorationDefaults(own, s);
  return {};
}

// A photo the build went past fails the command as the build's own failure would: a script asked
// for a picture of these photos, and one without some of them would look finished. Each is told
// on its own line, naming the file. True when there was one.
bool TellSkippedPhotos(const CollageDocument& doc) {
  for (const SkippedPhoto& photo : doc.skippedPhotos) {
    const QString reason = photo.reason.contains(photo.file)
                               ? photo.reason
                               : QStringLiteral("%1: %2").arg(photo.reason, photo.file);
    PrintNotice(BuildFailureNotice(Fail(ErrorKind::Corrupt, reason)));
  }
  return !doc.skippedPhotos.empty();
}

// A command line that cannot be carried out as written fails (exit status 2); otherwise the exit
// status of the command.
Result<int> Make(const QStringList& args) {
  CollageSettings s = ReadDefaultCollageset();
  // The command line's own background default.
  s.backgroundIndex = 1;
  s.backgroundcolor1 = 0xFFFFFF;
  // A template sets the starting point; every other option then overrides it.
  bool fromTemplate = false;
  QString templateFile;
  for (int i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != QLatin1String("--template")) continue;
    const QString file = args[i + 1];
    templateFile = file;
    if (!QFileInfo(file).isFile())
      return BadUsage(MessageText("MSG_CLI_TEMPLATE_NOT_FOUND").arg(file));
    QStringList changed;
    if (const Status read = LoadCollageSettings(file, s, ProgramFolder(), &changed); !read.ok())
      return BadUsage(MessageText("MSG_CLI_CANNOT_READ_TEMPLATE").arg(file, read.text()));
    for (const QString& line : changed) Print(stderr, QStringLiteral("tessello: %1\n").arg(line));
    fromTemplate = true;
  }
  if (!fromTemplate) {
    if (const Status started = StartFromShippedTemplate(args, s); !started.ok()) return started;
  }
  // The shape of the grid cells the template was made with, for a grid fitted to the photos.
  const double templateCell =
      s.W > 0 && s.H > 0 && s.rows > 0 && s.cols > 0 ? CellAspect(s, s.rows, s.cols) : 4.0 / 3.0;
  OptionsSeen seen;
  QString saveTemplate, format;
  std::optional<int> style;
  QStringList photoArgs;
  QString out;
  int width = 0, height = 0, threads = 0;
  std::optional<uint64_t> seed;
  QString fit;
  std::vector<std::pair<const SettingField*, QString>> fields;
  QStringList heroes;

  for (int i = 0; i < args.size(); ++i) {
    const QString a = args[i];
    if (a.startsWith(QLatin1Char('-'))) {
      if (Status once = seen.Add(a); !once.ok()) return once;
    }
    Status set;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      PrintHelp();
      return 0;
    } else if (a == QLatin1String("--style")) {
      const Result<QString> name = OptionValue(args, i);
      if (!name.ok()) return name.status();
      if (const int type = cli::StyleOfName(*name)) style = type;
      if (!style) return BadUsage(MessageText("MSG_CLI_UNKNOWN_STYLE").arg(*name));
    } else if (a == QLatin1String("--photos")) {
      while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("-")))
        photoArgs << args[++i];
    } else if (a == QLatin1String("--size")) {
      const Result<QString> v = OptionValue(args, i);
      if (!v.ok()) return v.status();
      const QStringList wh = v->toLower().split(QLatin1Char('x'));
      bool okW = false, okH = false;
      if (wh.size() == 2) {
        width = wh[0].toInt(&okW);
        height = wh[1].toInt(&okH);
      }
      if (!okW || !okH)
        return BadUsage(QStringLiteral("--size expects WxH, e.g. 3840x2160: %1").arg(*v));
      const ValueRange side = RangeOfField("W");
      if (!side.Contains(width) || !side.Contains(height))
        return BadUsage(QStringLiteral("--size %1: each side must be %2 to %3 pixels")
                            .arg(*v)
                            .arg(side.min)
                            .arg(side.max));
    } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
      set = ValueInto(OptionValue(args, i), out);
    } else if (a == QLatin1String("--format")) {
      set = ValueInto(OptionValue(args, i), format);
    } else if (a == QLatin1String("--template")) {
      // Read before the other options; only its value is passed over here.
      set = OptionValue(args, i).status();
    } else if (a == QLatin1String("--save-template")) {
      set = ValueInto(OptionValue(args, i), saveTemplate);
    } else if (a == QLatin1String("--contour") || a == QLatin1String("--shadow")) {
      const Result<QString> v = OptionValue(args, i);
      if (!v.ok()) return v.status();
      set =
          a == QLatin1String("--contour")
              ? ParseFrameOption(a, "W", "ConturW", *v, s.ConturEnabled, s.ConturW, s.ConturColor)
              : ParseFrameOption(a, "S", "ShadowW", *v, s.ShadowEnabled, s.ShadowW, s.ShadowColor);
    } else if (a == QLatin1String("--background")) {
      const Result<QString> v = OptionValue(args, i);
      set = v.ok() ? ParseBackground(*v, s) : v.status();
    } else if (a == QLatin1String("--mask")) {
      const Result<QString> mask = OptionValue(args, i);
      if (!mask.ok()) return mask.status();
      set = RequireReadablePicture(a, *mask);
      s.maskname = QFileInfo(*mask).absoluteFilePath();
    } else if (a == QLatin1String("--fit")) {
      const Result<QString> v = OptionValue(args, i);
      if (!v.ok()) return v.status();
      fit = v->toLower();
      if (fit != QLatin1String("stretch") && fit != QLatin1String("keep") &&
          fit != QLatin1String("fill"))
        return BadUsage(QStringLiteral("--fit expects stretch, keep or fill: %1").arg(*v));
    } else if (a == QLatin1String("--seed")) {
      set = ValueInto(ParseSeed(OptionValue(args, i)), seed);
    } else if (a == QLatin1String("--threads")) {
      set = ValueInto(ParseThreads(OptionValue(args, i)), threads);
    } else if (a == QLatin1String("--hero")) {
      const Result<QString> v = OptionValue(args, i);
      if (!v.ok()) return v.status();
      heroes << QFileInfo(*v).absoluteFilePath();
    } else if (a.startsWith(QLatin1String("--"))) {
      const SettingField* row = FindSettingOption(a.mid(2).toLower());
      if (!row)
        return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                            .arg(MessageText("MSG_CLI_UNKNOWN_OPTION").arg(a),
                                 QStringLiteral("tessello make --help")));
      const Result<QString> v = OptionValue(args, i);
      if (!v.ok()) return v.status();
      fields.emplace_back(row, *v);
    } else if (a.startsWith(QLatin1Char('-'))) {
      return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                          .arg(MessageText("MSG_CLI_UNKNOWN_OPTION").arg(a),
                               QStringLiteral("tessello make --help")));
    } else {
      return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                          .arg(MessageText("MSG_CLI_UNEXPECTED_ARGUMENT").arg(a),
                               QStringLiteral("tessello make --help")));
    }
    if (!set.ok()) return set;
  }
  if (!style && fromTemplate) style = collage_type::BuiltAs(s.collageType);
  if (!style) return BadUsage(MessageText("MSG_CLI_STYLE_MISSING").arg(cli::StyleNames()));
  // A chaos collage takes its shape from a file; a template that names none (cut short, or
  // written by hand) cannot be used for one.
  if (*style == collage_type::Haos && s.maskname.isEmpty() && fromTemplate) {
    Print(stderr,
          QString(QStringLiteral("tessello: ") + MessageText("MSG_CLI_TEMPLATE_NO_MASK") + u'\n')
              .arg(templateFile));
    return 1;
  }
  if (width == 0) return BadUsage(QStringLiteral("--size is missing"));
  if (out.isEmpty() && saveTemplate.isEmpty()) return BadUsage(QStringLiteral("-o OUT is missing"));
  if (photoArgs.isEmpty()) return BadUsage(QStringLiteral("--photos is missing"));
  s.collageType = int16_t(*style);
  s.W = width;
  s.H = height;
  for (const auto& [row, text] : fields) {
    const QString option = QLatin1String(row->option);
    if (!row->styles.Has(*style))
      return BadUsage(QStringLiteral("--%1 does not apply to this style").arg(option));
    if (const Status set = cli::SetFieldOption(*row, s, text); !set.ok())
      return BadUsage(QStringLiteral("--%1 %2: %3").arg(option, text, set.text()));
  }
  if (!fit.isEmpty()) {
    if (*style != collage_type::Index)
      return BadUsage(QStringLiteral("--fit does not apply to this style"));
    // Filled cells are written with "doubled" set too: a reader that knows only two ways keeps
    // the proportions, the nearer of them.
    s.fillCells = fit == QLatin1String("fill");
    s.doubled = fit != QLatin1String("stretch");
  }
  OutputKind outKind = OutputKind::Flat;
  Output output;
  if (!out.isEmpty()) {
    const Result<Output> resolved = ResolveOutput(out, format);
    if (!resolved.ok()) return resolved.status();
    output = *resolved;
    const Result<OutputKind> checked = CheckOutput(output.path);
    if (!checked.ok()) return checked.status();
    outKind = *checked;
  } else if (!format.isEmpty()) {
    return BadUsage(MessageText("MSG_CLI_FORMAT_ONLY_STDOUT"));
  }
  if (!saveTemplate.isEmpty() && !QDir().mkpath(saveTemplate))
    return BadUsage(MessageText("MSG_CLI_NO_TEMPLATE_FOLDER").arg(saveTemplate));
  const Result<QStringList> photos = ExpandPhotos(photoArgs);
  if (!photos.ok()) return photos.status();
  const Result<LargePhotos> large = MarkHeroes(heroes, *photos, *style);
  if (!large.ok()) return large.status();
  // The mosaic keeps its arrangement's seed in the project, where a reopened one finds it.
  if (seed && *style == collage_type::Mosaic) s.mosaicSeed = int(*seed % (uint64_t(1) << 31));
  const auto given = [&](const char* option) {
    return std::any_of(fields.begin(), fields.end(), [&](const auto& field) {
      return std::strcmp(field.first->option, option) == 0;
    });
  };
  const bool grid =
      *style == collage_type::Way || *style == collage_type::Room || *style == collage_type::Index;
  if (grid && !fromTemplate && !(given("rows") && given("cols")))
    FitGrid(s, int(photos->size()), templateCell, given("rows"), given("cols"));

  TerminalHost host;
  CollageDocument doc(&host);
  doc.settings = s;
  doc.photos = *photos;
  doc.largePhotos = *large;
  doc.buildThreads = threads;
  try {
    DrawFon(doc.canvas, s, s.backgroundIndex);
  } catch (const std::bad_alloc&) {
    PrintNotice(BuildFailureNotice(OutOfMemoryFor(MemoryUse::Canvas, s.W, s.H)));
    return 1;
  }
  if (seed) ProgramRandom().Pin(*seed);
  // A flat picture and nothing else: made as the layers arrive, so the encode overlaps the build.
  std::optional<StreamedPicture> streamed;
  if (outKind == OutputKind::Flat && saveTemplate.isEmpty() && !out.isEmpty())
    streamed.emplace(doc, output.path, PrintDpi(s));
  PlacedPhotos placed(int(photos->size()), streamed ? &*streamed : nullptr);
  doc.buildObserver = &placed;
  if (const Status built = doc.DoCollage(true); !built.ok()) {
    PrintNotice(BuildFailureNotice(built));
    return 1;
  }
  if (TellSkippedPhotos(doc)) return 1;
  // A failure the build went past has been printed.
  if (host.errors > 0) return 1;
  doc.buildObserver = nullptr;
  if (placed.Placed() < photos->size())
    Print(stderr, QStringLiteral("tessello: %1\n")
                      .arg(MessageText("MSG_CLI_LEFT_OUT")
                               .arg(photos->size() - placed.Placed())
                               .arg(photos->size())
                               .arg(QString::fromLatin1(CollageStyleName(*style)))
                               .arg(placed.Placed())
                               .arg(PlaceOptionsOf(*style))));

  if (!saveTemplate.isEmpty()) {
    const Result<QString> written = SaveTemplateInFolder(doc, QDir(saveTemplate).absolutePath());
    if (!written.ok()) {
      Print(stderr, QString(QStringLiteral("tessello: ") +
                            MessageText("MSG_CLI_CANNOT_SAVE_TEMPLATE") + u'\n')
                        .arg(saveTemplate, written.text()));
      return 1;
    }
    // Standard output may be carrying the picture.
    Print(output.toStdout ? stderr : stdout, *written + QLatin1Char('\n'));
  }
  if (out.isEmpty()) return 0;
  const int written = WriteOutput(doc, output.path, outKind, streamed ? &*streamed : nullptr);
  return written == 0 && output.toStdout ? CopyToStdout(output.path) : written;
}

Result<int> Render(const QStringList& args) {
  QString project, out, format;
  int threads = 0;
  std::optional<uint64_t> seed;
  OptionsSeen seen;
  for (int i = 0; i < args.size(); ++i) {
    const QString a = args[i];
    if (a.startsWith(QLatin1Char('-'))) {
      if (Status once = seen.Add(a); !once.ok()) return once;
    }
    Status set;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      PrintHelp();
      return 0;
    } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
      set = ValueInto(OptionValue(args, i), out);
    } else if (a == QLatin1String("--format")) {
      set = ValueInto(OptionValue(args, i), format);
    } else if (a == QLatin1String("--seed")) {
      set = ValueInto(ParseSeed(OptionValue(args, i)), seed);
    } else if (a == QLatin1String("--threads")) {
      set = ValueInto(ParseThreads(OptionValue(args, i)), threads);
    } else if (a.startsWith(QLatin1String("-"))) {
      return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                          .arg(MessageText("MSG_CLI_UNKNOWN_OPTION").arg(a),
                               QStringLiteral("tessello --help")));
    } else if (project.isEmpty()) {
      project = a;
    } else {
      return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                          .arg(MessageText("MSG_CLI_UNEXPECTED_ARGUMENT").arg(a),
                               QStringLiteral("tessello --help")));
    }
    if (!set.ok()) return set;
  }
  if (project.isEmpty()) return BadUsage(MessageText("MSG_CLI_PROJECT_MISSING"));
  if (out.isEmpty()) return BadUsage(QStringLiteral("-o OUT is missing"));
  if (!QFileInfo(project).isFile())
    return BadUsage(MessageText("MSG_CLI_PROJECT_NOT_FOUND").arg(project));
  const Result<Output> output = ResolveOutput(out, format);
  if (!output.ok()) return output.status();
  const Result<OutputKind> outKind = CheckOutput(output->path);
  if (!outKind.ok()) return outKind.status();

  TerminalHost host;
  CollageDocument doc(&host);
  doc.buildThreads = threads;
  if (seed) ProgramRandom().Pin(*seed);
  const Result<OpenFailures> opened =
      LoadCollageProject(doc, QFileInfo(project).absoluteFilePath(), ProgramFolder());
  if (!opened.ok()) {
    Print(stderr, QString(QStringLiteral("tessello: ") + MessageText("MSG_CLI_CANNOT_OPEN") + u'\n')
                      .arg(project, opened.text()));
    return 1;
  }
  // A photo path cut inside a damaged project names only the photo: the project is named too.
  for (const FailureNotice& notice : opened->Notices())
    Print(stderr, QStringLiteral("tessello: %1: %2\n").arg(project, notice.text));
  // A photo or layer that could not be read, or a wave or room that could not be built again: a
  // picture without it would look finished.
  if (host.errors > 0 || !opened->layers.ok() || !opened->rebuilt.ok()) return 1;
  if (TellSkippedPhotos(doc)) return 1;
  const int written = WriteOutput(doc, output->path, *outKind);
  return written == 0 && output->toStdout ? CopyToStdout(output->path) : written;
}

// --unregister: removes the association a copy run from a build or a home folder wrote for this
// user; an installation's own files are the package's to remove.
int Unregister() {
  const QString root = UserDataRoot();
  const Result<QStringList> removed =
      root.isEmpty() ? Result<QStringList>(QStringList()) : RemoveFileAssociation(root);
  if (!removed.ok()) {
    Print(stderr, QStringLiteral("tessello: %1\n").arg(removed.text()));
    return 1;
  }
  if (removed->isEmpty())
    Print(stdout, MessageText("MSG_CLI_NOT_REGISTERED").arg(root) + QLatin1Char('\n'));
  for (const QString& path : *removed)
    Print(stdout, MessageText("MSG_CLI_UNREGISTERED").arg(path) + QLatin1Char('\n'));
  return 0;
}

Result<int> RunCommand(const QStringList& args) {
  const QString& first = args[0];
  const bool help = first == QLatin1String("--help") || first == QLatin1String("-h");
  const bool version = first == QLatin1String("--version") || first == QLatin1String("-v");
  if (help || version || first == QLatin1String("--unregister")) {
    // These stand alone: anything after them is a mistake that must not pass unnoticed.
    if (args.size() > 1) {
      const QString& extra = args[1];
      OptionsSeen seen;
      (void)seen.Add(first);
      if (extra.startsWith(QLatin1Char('-')) && !seen.Add(extra).ok())
        return BadUsage(MessageText("MSG_CLI_OPTION_TWICE").arg(extra));
      return BadUsage(MessageText("MSG_CLI_SEE_HELP")
                          .arg(MessageText("MSG_CLI_UNEXPECTED_ARGUMENT").arg(extra),
                               QStringLiteral("tessello --help")));
    }
    if (help) {
      PrintHelp();
    } else if (version) {
      Print(stdout, QStringLiteral("tessello %1\n").arg(QLatin1String(TESSELLO_VERSION)));
    } else {
      return Unregister();
    }
    return 0;
  }
  if (first == QLatin1String("make")) return Make(args.mid(1));
  if (first == QLatin1String("render")) return Render(args.mid(1));
  if (args[0].startsWith(QLatin1Char('-')))
    return BadUsage(MessageText("MSG_CLI_UNKNOWN_OPTION").arg(args[0]));
  return BadUsage(MessageText("MSG_CLI_UNKNOWN_COMMAND").arg(args[0]));
}

}  // namespace

int RunCli(int argc, char** argv) {
  // The offscreen platform's note about a missing runtime folder means nothing to a user here.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (msg.startsWith(QLatin1String("QStandardPaths:"))) return;
    if (type != QtDebugMsg) Print(stderr, msg + QLatin1Char('\n'));
  });
  // Qt takes options such as --style out of the arguments it is given, so it gets none.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  // The command line speaks the language of the user's locale.
  StartLanguage(ProgramFolder());
  args = SplitInlineValues(args);
  if (args.isEmpty()) {
    PrintHelp();
    return 0;
  }
  try {
    const Result<int> ran = RunCommand(args);
    if (ran.ok()) return *ran;
    Print(stderr, QStringLiteral("tessello: %1\n").arg(ran.text()));
    // A command or option that is not known at all gets the usage, so the user sees what is.
    if (ran.text().startsWith(QLatin1String("unknown command")) ||
        ran.text().startsWith(QLatin1String("unknown option")))
      PrintUsage(stderr);
    return 2;
  } catch (const std::bad_alloc&) {
    Print(stderr, QString(QStringLiteral("tessello: ") + MessageText("MSG_CLI_NO_MEMORY") + u'\n'));
    return 1;
  }
}

}  // namespace tessello
