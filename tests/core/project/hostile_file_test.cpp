// Damaged and hostile project files: they open as near to what they meant as the window could
// show, or are refused with a reason, and never ask for absurd time or memory.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/ini_file.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/collage_file.h"
#include "core/project/collage_fixture.h"
#include "core/project/project_io.h"
#include "core/support/app_folders.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::ScriptedUi;

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

// A collage of the type with the value under test in its settings section.
QByteArray Project(int type, const QByteArray& line) {
  const QByteArray t = QByteArray::number(type);
  return "[Collage]\r\ntype=" + t + "\r\n[" + t + "]\r\nw=320\r\nh=240\r\n" + line + "\r\n";
}

TEST(HostileFile, NumbersOutOfRangeAreClampedAndNamed) {
  QTemporaryDir dir;
  constexpr int kEllipse = 1, kWay = 2, kIndex = 7;
  const struct {
    int type;
    QByteArray line;
    const char* key;
    double expected;
    bool warned;
  } cases[] = {
      {kIndex, "rows=32767", "rows", 25, true},
      {kIndex, "rows=-2147483648", "rows", 1, true},
      {kIndex, "rows=1E39", "rows", 3, true},  // not a whole number: the default
      {kEllipse, "picw=1E39", "picw", 1, true},
      {kEllipse, "picw=-1", "picw", 0.01, true},
      {kEllipse, "picw=NaN", "picw", 0.25, true},
      {kIndex, "ConturEnabled=1\r\nConturW=2147483647", "ConturW", 15, true},
      {kIndex, "ShadowEnabled=1\r\nShadowW=-2147483648", "ShadowW", 2, true},
      {kIndex, "ShadowW=0", "ShadowW", 0, false},  // no shadow drawn: its width is not read
      {kWay, "x1=65536", "x1", 100, true},
      {kIndex, "rows=5", "rows", 5, false},
      {kIndex, "ConturEnabled=-1", "ConturEnabled", 1, false},  // any number but 0 is true
      {kIndex, "x1=65536", "x1", 65536, false},                 // the index grid does not read it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const QString path = Write(dir, "p.tslo", Project(c.type, c.line));
    const Result<LoadedCollage> read = LoadCollageFile(path, CollageSettings{}, "/prog/");
    ASSERT_TRUE(Succeeded(read));
    const LoadedCollage& loaded = *read;
    const SettingField* f = FindSettingField(QLatin1String(c.key));
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->Double(loaded.settings), c.expected, 1e-6);
    EXPECT_EQ(loaded.warnings.size(), c.warned ? 1 : 0) << loaded.warnings.join('|').toStdString();
    if (c.warned && !loaded.warnings.isEmpty()) {
      EXPECT_TRUE(loaded.warnings[0].contains(QLatin1String(c.key), Qt::CaseInsensitive));
      EXPECT_TRUE(loaded.warnings[0].contains(
          QString::fromLatin1(c.line.mid(c.line.lastIndexOf('=') + 1))));
    }
  }
}

// A canvas side beyond the window's range is refused: clamped it would still ask for gigabytes.
TEST(HostileFile, CanvasSizeOutOfRangeRefusesTheFile) {
  QTemporaryDir dir;
  for (const char* w : {"0", "-1", "30001", "2147483647"}) {
    SCOPED_TRACE(w);
    const QString path =
        Write(dir, "p.tslo", "[Collage]\r\ntype=7\r\n[7]\r\nw=" + QByteArray(w) + "\r\nh=240\r\n");
    const Result<LoadedCollage> read = LoadCollageFile(path, CollageSettings{}, "/prog/");
    EXPECT_EQ(read.kind(), ErrorKind::Corrupt);
    EXPECT_TRUE(read.text().contains(path) && read.text().contains(QLatin1String("w=") + w))
        << read.text().toStdString();
  }
}

// A count of a billion layers, one far section, a photo layer asking for gigapixels, a caption
// too long to draw and a font height at the integer's edge: the project opens at once, the
// caption keeps its text, and the oversized photo layer is reported, not allocated.
TEST(HostileFile, LayerSectionsCannotAskForTimeOrMemory) {
  QTemporaryDir dir;
  const QByteArray longText(IniFile::kMaxValueLength, 'W');
  const QString path = Write(
      dir, "p.tslo",
      "[Collage]\r\ntype=7\r\nLayers=1000000000\r\n[7]\r\nw=320\r\nh=240\r\n"
      "[Layer0]\r\nID=SL\r\nText=" +
          longText +
          "\r\nFontSize=40\r\n"
          "[Layer1]\r\nID=SL\r\nText=x\r\nFontSize=-2147483648\r\nContur=1\r\nConturW=1E30\r\n"
          "[Layer999999999]\r\nID=IL\r\nL=0\r\nT=0\r\nR=1E30\r\nB=1E30\r\nFileName=" +
          QFile::encodeName(dir.filePath("none.png")) + "\r\n");
  ScriptedUi host{MsgResult::Ok};
  CollageDocument doc(&host);
  // The declared layers are not all there, so only a salvage opens it: what it reads must still
  // be safe.
  EXPECT_EQ(LoadCollageProject(doc, path, ProgramFolder()).kind(), ErrorKind::Truncated);
  const Result<OpenFailures> opened =
      LoadCollageProject(doc, path, ProgramFolder(), ProjectOpen::Salvage);
  ASSERT_TRUE(Succeeded(opened));
  ASSERT_GE(doc.layers.Count(), 2);
  const auto* caption = static_cast<const TextLayer*>(doc.layers.At(0));
  EXPECT_EQ(caption->Text.size(), longText.size());
  EXPECT_TRUE(caption->bitmap.Empty());
  const auto* small = static_cast<const TextLayer*>(doc.layers.At(1));
  EXPECT_EQ(small->FontHeight, -kMaxTextFontHeight);
  EXPECT_LE(small->bitmap.Width(), kMaxTextLayerSide);
  EXPECT_LE(small->bitmap.Height(), kMaxTextLayerSide);
  // The far photo layer fails to load, and says so, for the caller to tell.
  const QString said = opened->layers.text();
  EXPECT_TRUE(said.contains(QLatin1String("too large")) || said.contains(QLatin1String("none.png")))
      << said.toStdString();
}

}  // namespace
}  // namespace tessello
