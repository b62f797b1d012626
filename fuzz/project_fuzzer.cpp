// A project file (".tslo") opened as the window opens one: settings, photo list, every layer,
// the background and the rebuild of wave and room collages. The photos it names are looked up
// in the scratch folder, which holds a few small ones (p0.jpg, p1.png, p2.jpg), so layers really
// load. A damaged one is salvaged as the window offers. What opened is saved again and must
// reopen whole.
//
// With TESSELLO_FUZZ_SEEDS=DIR the program instead writes a project of each style built from
// those photos into DIR and exits: the seeds of fuzz/corpus/project.
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "core/background/draw_fon.h"
#include "core/engine/collage_document.h"
#include "core/layers/text_layer.h"
#include "core/project/collage_file.h"
#include "core/project/project_io.h"
#include "fuzz_support.h"

using namespace tessello;

namespace {

QString ProgramFolder() { return QStringLiteral(TESSELLO_DATA_DIR "/"); }

const QStringList& Photos() {
  static const QStringList names = {"p0.jpg", "p1.png", "p2.jpg"};
  return names;
}

void WritePhotos() {
  for (int i = 0; i < Photos().size(); ++i) {
    QImage img(24 + 8 * i, 18 + 4 * i, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, QColor::fromHsv((i * 90 + x * 7) % 360, 200, 255 - y * 4).rgb());
    img.save(Photos()[i], nullptr, 90);
  }
}

// One project per style, each from the first shipped template of that style on a small canvas,
// with a caption on top.
void WriteSeeds(const QString& out) {
  QDir().mkpath(out);
  SilentUiHost host;
  std::set<int> written;
  QDirIterator it(ProgramFolder() + "Collages", {"*.blank"}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList templates;
  while (it.hasNext()) templates << it.next();
  templates.sort();
  for (const QString& blank : templates) {
    const Result<LoadedCollage> read = LoadCollageFile(blank, CollageSettings{}, ProgramFolder(),
                                                       [](const QString&) { return false; });
    if (!read.ok() || !written.insert(read->settings.collageType).second) continue;
    const LoadedCollage& loaded = *read;
    CollageDocument doc(&host);
    doc.buildThreads = 1;
    doc.photos = Photos();
    doc.settings = loaded.settings;
    doc.settings.W = 160;
    doc.settings.H = 120;
    DrawFon(doc.canvas, doc.settings, doc.settings.backgroundIndex);
    (void)doc.DoCollage(true);
    auto* caption = doc.layers.Add(std::make_unique<TextLayer>());
    caption->Text = QStringLiteral("Лето");
    caption->FontHeight = 12;
    caption->draw();
    caption->location = {10, 10, 10 + float(caption->w), 10 + float(caption->h)};
    const QString path =
        QDir(out).filePath(QStringLiteral("style%1.tslo").arg(loaded.settings.collageType));
    if (const Status saved = SaveCollageProject(doc, path, ProgramFolder()).file; !saved.ok())
      std::fprintf(stderr, "%s\n", qPrintable(saved.text()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  // Relative photo names in the seeds resolve here, and nothing is written anywhere else.
  QDir::setCurrent(fuzz::ScratchFolder().path());
  WritePhotos();
  const QByteArray seeds = qgetenv("TESSELLO_FUZZ_SEEDS");
  if (!seeds.isEmpty()) {
    WriteSeeds(QString::fromLocal8Bit(seeds));
    std::_Exit(0);  // no exit-time leak report for the font library's caches
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = QStringLiteral("in.tslo");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::Fail("cannot write in.tslo");
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  SilentUiHost host;
  CollageDocument doc(&host);
  doc.buildThreads = 1;
  Result<OpenFailures> opened = LoadCollageProject(doc, path, ProgramFolder());
  // A damaged project is opened as far as it reads, as the window does when the user agrees:
  // most mutations cut or drop a part, and the salvage must be as safe as a whole open.
  if (opened.kind() == ErrorKind::Truncated) {
    if (!opened.text().contains(path)) fuzz::Fail("a damaged project refused without its name");
    opened = LoadCollageProject(doc, path, ProgramFolder(), ProjectOpen::Salvage);
    if (opened.ok() && (!doc.CurrentProjectFile.isEmpty() || !doc.Modified))
      fuzz::Fail("a salvaged project names its file or is not modified");
  }
  if (!opened.ok()) {
    if (opened.text().isEmpty()) fuzz::Fail("a project refused without a reason");
    return 0;
  }
  if (!SaveCollageProject(doc, QStringLiteral("out.tslo"), ProgramFolder()).file.ok())
    fuzz::Fail("an opened project cannot be saved");
  CollageDocument again(&host);
  again.buildThreads = 1;
  if (!LoadCollageProject(again, QStringLiteral("out.tslo"), ProgramFolder()).ok())
    fuzz::Fail("a saved project does not reopen whole");
  return 0;
}
