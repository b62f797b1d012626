#pragma once
// A real collage for the project and export tests: 20 small photos (JPEG and PNG, each with its
// own gradient so pixels tell them apart) laid out by the index grid on a gradient background,
// one photo moved by hand, and two captions on top.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "core/background/draw_fon.h"
#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"

namespace tessello::testing {

// Records messages and progress; answers from a script (Ok when it runs out) and can act at a
// chosen pump (press Stop, for instance).
class RecordingHost : public UiHost {
 public:
  std::deque<MsgResult> answers;
  std::vector<std::pair<QString, int>> shown;
  std::vector<int> progress;
  std::function<void(int)> onPump;
  int pumps = 0, begun = 0, ended = 0;

  MsgResult ShowMessageBox(const QString& text, int flags) override {
    shown.emplace_back(text, flags);
    if (answers.empty()) return MsgResult::Ok;
    const MsgResult a = answers.front();
    answers.pop_front();
    return a;
  }
  void BeginProgress(const QString&, const StopToken& stop) override {
    ++begun;
    shownStop = stop;
  }
  StopToken shownStop;  // the Stop of the operation shown last
  void SetProgressMax(int) override {}
  void SetProgress(int p) override { progress.push_back(p); }
  void EndProgress() override { ++ended; }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
};

inline QStringList WriteFixturePhotos(const QTemporaryDir& dir, int n) {
  QStringList files;
  for (int i = 0; i < n; ++i) {
    QImage img(48 + 4 * i, 36 + 2 * (i % 5), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, QColor::fromHsv((i * 37 + x * 3) % 360, 120 + y * 3, 250 - x).rgb());
    const QString f = dir.filePath(
        QStringLiteral("photo%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "png" : "jpg"));
    img.save(f, nullptr, 92);
    files << f;
  }
  return files;
}

struct FixtureCollage {
  QTemporaryDir dir;
  RecordingHost host;
  CollageDocument doc{&host};

  // 20 photos in a 4 x 5 grid on 640 x 480 plus two captions; type 7 keeps every layer visible.
  explicit FixtureCollage(int type = 7) {
    doc.photos = WriteFixturePhotos(dir, 20);
    CollageSettings& s = doc.settings;
    s.collageType = std::int16_t(type);
    s.W = 640;
    s.H = 480;
    s.rows = 4;
    s.cols = 5;
    // Photo cells of the grid's own size: a reopened photo is drawn at the photo-cell proportions
    // (W x picW by H x picH), so the layers come back with the very pixels the build made.
    s.picW = 0.25f;
    s.picH = 0.2f;
    s.doubled = false;
    s.ConturEnabled = true;
    s.ConturW = 3;
    s.ConturColor = 0x2080F0;
    s.backgroundIndex = 2;
    s.backgroundGradientType = 3;
    s.backgroundcolor2 = 0x203040;
    s.backgroundcolor3 = 0xF0E0D0;
    DrawFon(doc.canvas, s, s.backgroundIndex);
    EXPECT_TRUE(doc.DoCollage(true).ok());
    // Moved by hand, so a reopened project must keep places, not rebuild them.
    if (doc.layers.Count() > 3) {
      Layer* moved = doc.layers.At(3);
      moved->location = {moved->location.left + 10.5f, moved->location.top + 7.25f,
                         moved->location.right + 10.5f, moved->location.bottom + 7.25f};
    }
    AddText(QStringLiteral("Лето 2026"), 40.5f, 30.4f);
    AddText(QStringLiteral("Second caption"), 300, 380);
    doc.Modified = true;
    // What the tests look at starts here.
    host.shown.clear();
    host.progress.clear();
    host.pumps = host.begun = host.ended = 0;
  }

  TextLayer* AddText(const QString& text, float left, float top) {
    auto* l = doc.layers.Add(std::make_unique<TextLayer>());
    l->Text = text;
    l->FontName = QStringLiteral("Liberation Sans");
    l->FontHeight = 40;
    l->BackColor = 0xFFFFD040;
    l->draw();
    l->location = {left, top, left + float(l->w), top + float(l->h)};
    return l;
  }
};

}  // namespace tessello::testing
