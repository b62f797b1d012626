#include "core/project/layers_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/ini/ini_file.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/layer_photo.h"
#include "support/scripted_ui.h"
#include "support/status_check.h"

namespace tessello {
namespace {

// Nothing the opening met that the caller would have to tell; otherwise what it would show.
::testing::AssertionResult Clean(const OpenFailures& met) {
  QStringList texts;
  for (const FailureNotice& notice : met.Notices()) texts << notice.text;
  if (texts.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << texts.join('\n').toStdString();
}

QString WritePhoto(const QTemporaryDir& dir, const QString& name, QRgb colour, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path));
  return path;
}

struct Fixture {
  QTemporaryDir dir;
  testing::ScriptedUi ui{MsgResult::Yes};
  CollageDocument doc{&ui};

  Fixture(int type = 7) {
    doc.settings.collageType = std::int16_t(type);
    doc.settings.W = 400;
    doc.settings.H = 300;
    doc.settings.picW = 0.25f;
    doc.settings.picH = 0.25f;
    doc.canvas.SetSize(400, 300, 0xFFFFFFFF);
  }

  ImageLayer* AddPhoto(const QString& file, FloatRect where, int tag = 0) {
    auto* l = doc.layers.Add(std::make_unique<ImageLayer>());
    l->location = where;
    l->tag = tag;
    EXPECT_TRUE(LoadPhotoIntoLayer(doc, file, *l).ok());
    return l;
  }
  TextLayer* AddText(const QString& text, float left, float top) {
    auto* l = doc.layers.Add(std::make_unique<TextLayer>());
    l->Text = text;
    l->FontHeight = 30;
    l->Gradcolors = {0xFF000000, 0xFFFFFFFF};
    l->location.left = left;
    l->location.top = top;
    Settle(*l);
    return l;
  }
  // Renders the caption and shows it at its natural size, as the text panel does.
  static void Settle(TextLayer& l) {
    l.draw();
    l.location.right = l.location.left + l.w;
    l.location.bottom = l.location.top + l.h;
  }
};

IniFile ProjectText(int type) {
  IniFile ini;
  ini.WriteInteger("Collage", "type", type);
  return ini;
}

TEST(LayersFile, SectionsHoldEveryKeyInOrder) {
  Fixture f;
  auto* photo = f.doc.layers.Add(std::make_unique<ImageLayer>());
  photo->location = {10.5f, 20, 110.25f, 95};
  photo->tag = -15;
  photo->FileName = "/photos/a b.jpg";
  TextLayer* text = f.AddText("Привет", 12, 0.3f);
  text->skewX = 1.5f;
  text->style = fsItalic;
  text->BackGround = bgGradient;
  text->BackColor = 0xFFFFFFFF;
  text->GradIndex = 2;
  text->Gradcolors = TextGradientPreset(2);
  text->Iscontur = true;
  text->cnThick = 2;
  text->CnColor = 0xFF7F7F7F;
  text->Angle = -90;
  text->isshadow = false;

  IniFile ini = ProjectText(7);
  EXPECT_TRUE(Succeeded(SaveLayers(f.doc, ini)));
  const QString expected =
      "[Collage]\r\ntype=7\r\nLayers=2\r\n"
      "[Layer0]\r\nID=IL\r\nL=10,5\r\nT=20\r\nR=110,25\r\nB=95\r\nRotate=-15\r\n"
      "FileName=/photos/a b.jpg\r\n"
      "[Layer1]\r\nID=SL\r\nL=12\r\nT=0,300000011920929\r\nText=Привет\r\nFont=Arial\r\n"
      "FontSize=30\r\nSkew=1,5\r\nShadow=0\r\nBold=0\r\nItalic=1\r\nFill=1\r\nBgColor=-1\r\n"
      "GradIndex=2\r\nGColor1=-65536\r\nGColor2=-256\r\nTexture=\r\nContur=1\r\nConturW=2\r\n"
      "ConturColor=-8421505\r\nAngle=-90\r\n";
  EXPECT_EQ(QString::fromUtf8(ini.ToBytes()), QString(expected));
  EXPECT_EQ(f.ui.captions, QStringList{"Сохранение проекта..."});
  EXPECT_EQ(f.ui.begun, f.ui.ended);
}

// Photo and text layers, in their order, come back with their places, tags, files, captions and
// pixels.
TEST(LayersFile, BothLayerKindsSurviveSaveAndLoad) {
  Fixture f;
  const QString red = WritePhoto(f.dir, "red.png", 0xFFFF0000, 80, 60);
  const QString blue = WritePhoto(f.dir, "blue.png", 0xFF0000FF, 60, 80);
  f.doc.settings.ConturEnabled = true;
  f.doc.settings.ConturW = 5;
  f.doc.settings.ConturColor = 0x00FF00;
  f.AddPhoto(red, {10, 10, 110, 85});
  TextLayer* caption = f.AddText("Caption one", 50, 40);
  caption->BackGround = bgGradient;
  caption->GradIndex = 0;
  caption->Gradcolors = {0xFF102030, 0xFFF0E0D0};
  caption->style = fsBold;
  caption->Angle = 30;
  caption->skewX = -0.5f;
  Fixture::Settle(*caption);
  f.AddPhoto(blue, {200.5f, 100.25f, 300.5f, 175.25f}, 15);
  TextLayer* second = f.AddText("Второй", 5.5f, 250);
  second->Iscontur = false;
  second->BackColor = 0xFF00FF00;
  Fixture::Settle(*second);

  IniFile ini = ProjectText(7);
  ASSERT_TRUE(Succeeded(SaveLayers(f.doc, ini)));
  IniFile reread;
  reread.LoadFromBytes(ini.ToBytes());

  testing::ScriptedUi ui2{MsgResult::Yes};
  CollageDocument back(&ui2);
  back.settings = f.doc.settings;
  back.canvas = f.doc.canvas;
  EXPECT_TRUE(Clean(LoadLayers(back, reread)));
  EXPECT_TRUE(ui2.asked.isEmpty()) << ui2.asked.join("\n").toStdString();
  EXPECT_EQ(ui2.captions, QStringList{"Загрузка проекта..."});
  ASSERT_EQ(back.layers.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Layer* a = f.doc.layers.At(i);
    const Layer* b = back.layers.At(i);
    ASSERT_EQ(a->Kind(), b->Kind());
    EXPECT_EQ(a->location, b->location);
    EXPECT_EQ(a->tag, b->tag);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(a->bitmap, b->bitmap);
    if (a->Kind() == LayerKind::Image) {
      EXPECT_EQ(static_cast<const ImageLayer*>(a)->FileName,
                static_cast<const ImageLayer*>(b)->FileName);
    } else {
      const auto* ta = static_cast<const TextLayer*>(a);
      const auto* tb = static_cast<const TextLayer*>(b);
      EXPECT_EQ(ta->Text, tb->Text);
      EXPECT_EQ(ta->style, tb->style);
      EXPECT_EQ(ta->Gradcolors, tb->Gradcolors);
      EXPECT_EQ(ta->Angle, tb->Angle);
      EXPECT_EQ(ta->skewX, tb->skewX);
    }
  }
  EXPECT_EQ(back.imagesStatus, "Количество изображений: 2");
}

// A layer a build made keeps its cell, frame, shadow, exact turn and opacity after "FileName" and
// comes back with the very bitmap; a damaged or contradicting key sets them all aside, and the
// layer opens by the reload rule as a file without them does.
TEST(LayersFile, PlacementKeysRestoreTheBuildsBitmapOrStandAside) {
  Fixture f;
  const QString photo = WritePhoto(f.dir, "wide.png", 0xFF3366CC, 90, 40);
  auto* layer = f.doc.layers.Add(std::make_unique<ImageLayer>());
  layer->FileName = photo;
  layer->location = {30, 40, 130.5f, 120};
  layer->tag = 12;
  PhotoPlacement p;
  p.cell.width = 50, p.cell.height = 60, p.cell.sizeHint = 60;
  p.cell.decoration = {.contour = true,
                       .contourPercent = 6,
                       .contourColor = 0xFFFF8000,
                       .contourTargetW = 70,
                       .contourTargetH = 80,
                       .shadow = true,
                       .shadowSize = 3,
                       .shadowColor = 0xFF102030};
  p.rotation = Rotation{.degrees = 12.375, .clearLayerFrame = true};
  p.masterAlpha = 200;
  layer->placement = p;
  ASSERT_TRUE(RestorePhotoIntoLayer(f.doc, *layer).ok());
  EXPECT_EQ(layer->bitmap.masterAlpha, 200);

  IniFile ini = ProjectText(7);
  ASSERT_TRUE(Succeeded(SaveLayers(f.doc, ini)));
  EXPECT_TRUE(QString::fromUtf8(ini.ToBytes())
                  .contains("Rotate=12\r\nFileName=" + photo +
                            "\r\nAngle=12,375\r\nClearLayerFrame=1\r\nCellW=50\r\nCellH=60\r\n"
                            "SizeHint=60\r\nOpaque=1\r\nClearFrame=0\r\nContur=1\r\nConturW=6\r\n"
                            "ConturColor=-32768\r\nConturTW=70\r\nConturTH=80\r\nShadow=1\r\n"
                            "ShadowW=3\r\nShadowColor=-15720400\r\nAlpha=200\r\n"));

  auto reopen = [&](const IniFile& text) {
    auto back = std::make_unique<CollageDocument>(&f.ui);
    back->settings = f.doc.settings;
    back->canvas = f.doc.canvas;
    EXPECT_TRUE(Clean(LoadLayers(*back, text)));
    return back;
  };
  {
    const auto back = reopen(ini);
    ASSERT_EQ(back->layers.Count(), 1);
    const auto* b = static_cast<const ImageLayer*>(back->layers.At(0));
    EXPECT_EQ(b->placement, layer->placement);
    EXPECT_TRUE(b->bitmap == layer->bitmap);
    EXPECT_EQ(b->bitmap.masterAlpha, 200);
  }

  // The reload rule's layer, for the cases that must fall back to it.
  ImageLayer byRule = *layer;
  byRule.placement.reset();
  ASSERT_TRUE(LoadPhotoIntoLayer(f.doc, photo, byRule).ok());
  // Drawn, the layer keeps the rule's own placement, so it reopens as it now is.
  ASSERT_TRUE(byRule.placement);
  EXPECT_NE(byRule.placement, layer->placement);
  const struct {
    const char* key;
    const char* value;  // nullptr: the key is taken out
  } damaged[] = {
      {"Rotate", "40"},    {"Angle", "NAN"},          {"Angle", "1E300"},    {"Angle", nullptr},
      {"CellW", "-1"},     {"CellW", "70000"},        {"CellH", nullptr},    {"CellH", "0"},
      {"ConturW", "101"},  {"ShadowW", "2147483647"}, {"ConturTW", "65535"}, {"Alpha", "300"},
      {"SizeHint", "1E9"}, {"ShadowColor", "red"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(std::string(d.key) + "=" + (d.value ? d.value : "(none)"));
    IniFile bad;
    bad.LoadFromBytes(ini.ToBytes());
    if (d.value) {
      bad.WriteString("Layer0", d.key, d.value);
    } else {
      bad.DeleteKey("Layer0", d.key);
    }
    const auto back = reopen(bad);
    ASSERT_EQ(back->layers.Count(), 1);
    const auto* b = static_cast<const ImageLayer*>(back->layers.At(0));
    ASSERT_TRUE(b->placement);
    EXPECT_NE(b->placement, layer->placement) << "a damaged placement is not used";
    if (QByteArray(d.key) != "Rotate") {
      EXPECT_TRUE(b->bitmap == byRule.bitmap);
      EXPECT_EQ(b->placement->cell, byRule.placement->cell);
    }
  }
  EXPECT_TRUE(f.ui.asked.isEmpty()) << f.ui.asked.join("\n").toStdString();
}

// A mosaic's photo gives up a sliver to fill its cell: the window goes with the placement, so the
// reopened layer is the built one; a window that is not one (inverted, outside the photo, cut
// short) makes the placement unusable like any other damage.
// A cell no build of the window makes is shrunk to the largest it makes, proportions and place
// kept, and the message names the file, the section, the keys and their values; one at the limit
// opens as stored, silently.
TEST(LayersFile, OversizedStoredCellShrinksKeepingItsProportionsAndPlace) {
  const auto section = [](int w, int h, const QString& file) {
    IniFile ini = ProjectText(7);
    ini.WriteInteger("Collage", "Layers", 1);
    ImageLayer layer;
    layer.FileName = file;
    layer.location = {10, 20, 90, 80};
    PhotoPlacement p;
    p.cell.width = w, p.cell.height = h, p.cell.sizeHint = std::max(w, h);
    p.cell.decoration = {.contour = true, .contourPercent = 4, .contourColor = 0xFFFFFFFF};
    layer.placement = p;
    WriteImageLayerSection(ini, "Layer0", layer);
    return ini;
  };
  const struct {
    int w, h;
    int wantW, wantH;
  } cases[] = {
      {32767, 60, 8192, 15},     // one side past the side limit
      {60, 65535, 7, 8192},      // the other
      {8192, 8192, 6688, 6688},  // both at it, past the pixel limit
      {8192, 5461, 8192, 5461},  // the largest cell kept
      {7800, 5200, 7800, 5200},  // the wizard's largest canvas as one cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.w).arg(c.h).toStdString());
    QStringList warnings;
    const auto p = ReadPhotoPlacementKeys(section(c.w, c.h, "p.png"), "Layer0", 0, &warnings);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cell.width, c.wantW);
    EXPECT_EQ(p->cell.height, c.wantH);
    EXPECT_EQ(p->cell.sizeHint, std::max(c.wantW, c.wantH));
    EXPECT_EQ(warnings.isEmpty(), c.wantW == c.w);
  }

  Fixture f;
  const QString photo = WritePhoto(f.dir, "p.png", 0xFF3366CC, 64, 48);
  CollageDocument back(&f.ui);
  back.settings = f.doc.settings;
  back.canvas = f.doc.canvas;
  EXPECT_TRUE(Clean(LoadLayers(back, section(32767, 60, photo), "/projects/big.tslo")));
  ASSERT_EQ(back.layers.Count(), 1);
  const auto* b = static_cast<const ImageLayer*>(back.layers.At(0));
  EXPECT_TRUE((b->location == FloatRect{10, 20, 90, 80}));
  EXPECT_FALSE(b->bitmap.Empty());
  ASSERT_EQ(f.ui.asked.size(), 1);
  EXPECT_EQ(f.ui.asked[0].toStdString(),
            "/projects/big.tslo:\n[Layer0] CellW=32767, CellH=60, SizeHint=32767 is larger than "
            "8192 x 8192 or 44736512 pixels; 8192, 15, 8192 used");
}

// A filled cell keeps its window exactly and whether the person chose it; a window that is not
// a part of the photo is damage, and the layer opens by the reload rule.
TEST(LayersFile, FilledCellKeepsItsWindowAndDamagedWindowsStandAside) {
  const auto section = [](const QRectF& crop) {
    IniFile ini = ProjectText(7);
    ImageLayer layer;
    layer.FileName = "p.png";
    layer.location = {0, 0, 90, 60};
    PhotoPlacement p;
    p.cell.width = 90, p.cell.height = 60, p.cell.sizeHint = 90;
    p.cell.fill = true;
    p.cell.crop = crop;
    p.cell.cropChosen = true;
    layer.placement = p;
    WriteImageLayerSection(ini, "Layer0", layer);
    return ini;
  };
  const QRectF exact(0.1234567890123456, 0, 0.6666666666666666, 1);
  const auto back = ReadPhotoPlacementKeys(section(exact), "Layer0", 0, nullptr);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->cell.fill);
  EXPECT_TRUE(back->cell.cropChosen);
  EXPECT_EQ(back->cell.crop.left(), exact.left());
  EXPECT_EQ(back->cell.crop.width(), exact.width());
  const QRectF damaged[] = {{0.5, 0, 0.6, 1}, {0, 0, 0, 1}, {-0.1, 0, 0.5, 1}, {0, 0, 1, 1.5}};
  for (const QRectF& crop : damaged)
    EXPECT_FALSE(ReadPhotoPlacementKeys(section(crop), "Layer0", 0, nullptr)) << crop.left();
  IniFile noWindow = section(exact);
  noWindow.DeleteKey("Layer0", "CropH");
  EXPECT_FALSE(ReadPhotoPlacementKeys(noWindow, "Layer0", 0, nullptr));
}

TEST(LayersFile, NumberingHasNoGapsAndEarlierSectionsGo) {
  Fixture f;
  f.AddText("a", 0, 0);
  f.AddText("b", 0, 0);
  f.AddText("c", 0, 0);
  IniFile ini = ProjectText(7);
  ASSERT_TRUE(Succeeded(SaveLayers(f.doc, ini)));
  EXPECT_EQ(ini.ReadInteger("Collage", "Layers", -1), 3);
  f.doc.layers.Take(2);
  f.doc.layers.Take(0);
  ASSERT_TRUE(Succeeded(SaveLayers(f.doc, ini)));
  EXPECT_EQ(ini.ReadInteger("Collage", "Layers", -1), 1);
  EXPECT_EQ(ini.ReadString("Layer0", "Text", ""), "b");
  EXPECT_FALSE(ini.SectionExists("Layer1"));
  EXPECT_FALSE(ini.SectionExists("Layer2"));
  EXPECT_EQ(ini.Keys("Collage"), (QStringList{"type", "Layers"}));
}

// A stopped save and a failed one both leave a count that matches the sections written.
TEST(LayersFile, CountAlwaysMatchesTheSectionsHeld) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    Fixture f;
    for (int i = 0; i < 5; ++i) f.AddText(QString::number(i), 0, 0);
    IniFile ini = ProjectText(7);
    f.ui.onPump = [&f, fail](int pump) {
      if (pump != 3) return;
      if (fail) throw std::runtime_error("disk gone");
      f.ui.shownStop.Stop();
    };
    const Status saved = SaveLayers(f.doc, ini);
    EXPECT_EQ(saved.ok(), !fail);
    EXPECT_EQ(ini.ReadInteger("Collage", "Layers", -1), 2);
    EXPECT_TRUE(ini.SectionExists("Layer1"));
    EXPECT_FALSE(ini.SectionExists("Layer2"));
    EXPECT_EQ(f.ui.begun, f.ui.ended);
    // The save tells nothing itself; the caller shows the failure in this box.
    EXPECT_TRUE(f.ui.asked.isEmpty());
    if (fail) {
      EXPECT_EQ(SaveFailureNotice(saved).text, "Ошибка при сохранении проекта: disk gone");
      EXPECT_EQ(SaveFailureNotice(saved).flags, mb::Ok | mb::IconError);
    }
    // Reading it back gives exactly those two layers.
    testing::ScriptedUi ui2{MsgResult::Yes};
    CollageDocument back(&ui2);
    back.canvas = f.doc.canvas;
    EXPECT_TRUE(Clean(LoadLayers(back, ini)));
    EXPECT_EQ(back.layers.Count(), 2);
  }
}

TEST(LayersFile, TextKeysReadWithTheirDefaultsAndPresets) {
  IniFile ini;
  ini.LoadFromText(
      "[L0]\nID=SL\n"
      "[L1]\nID=SL\nGradIndex=2\nGColor1=5\nGColor2=6\nFill=1\n"
      "[L2]\nID=SL\nGradIndex=1\n"
      "[L3]\nID=SL\nGradIndex=7\nGColor1=5\nBold=1\nItalic=1\nSkew=0.5\nFontSize=40\n");
  TextLayer d;
  ReadTextLayerKeys(ini, "L0", d, 768);
  EXPECT_EQ(d.Text, "text");
  EXPECT_EQ(d.FontName, "Arial");
  EXPECT_EQ(d.FontHeight, 77);  // a tenth of 768, rounded
  EXPECT_EQ(d.skewX, 0.0f);
  EXPECT_TRUE(d.isshadow);
  EXPECT_EQ(d.style, 0);
  EXPECT_EQ(d.BackGround, bgColor);
  EXPECT_EQ(d.BackColor, 0xFFFFFFFFu);
  EXPECT_EQ(d.Gradcolors, (std::vector<Color32>{0xFF000000, 0xFFFFFFFF}));
  EXPECT_FALSE(d.Iscontur);
  EXPECT_EQ(d.cnThick, 0.0f);
  EXPECT_EQ(d.CnColor, 0xFF000000u);
  EXPECT_EQ(d.Angle, 0);

  TextLayer rainbow;
  ReadTextLayerKeys(ini, "L1", rainbow, 300);
  EXPECT_EQ(rainbow.Gradcolors, TextGradientPreset(2));
  EXPECT_EQ(rainbow.BackGround, bgGradient);
  TextLayer ray;
  ReadTextLayerKeys(ini, "L2", ray, 300);
  EXPECT_EQ(ray.Gradcolors, TextGradientPreset(1));
  TextLayer other;
  ReadTextLayerKeys(ini, "L3", other, 300);
  EXPECT_TRUE(other.Gradcolors.empty());  // the constructor's, untouched
  EXPECT_EQ(other.style, fsBold | fsItalic);
  EXPECT_EQ(other.skewX, 0.0f);  // written with a full stop: not a number here
  EXPECT_EQ(other.FontHeight, 40);

  IniFile out;
  WriteTextLayerSection(out, "S", rainbow);
  EXPECT_EQ(out.ReadInteger("S", "GColor1", 0), -65536);
  EXPECT_EQ(out.ReadInteger("S", "GColor2", 0), -256);
}

// Types 2 and 3 read every layer hidden; a count beyond the sections, empty sections and unknown
// kinds create nothing.
TEST(LayersFile, HiddenForWaveAndRoomAndMissingSectionsSkipped) {
  for (int type : {2, 3, 7}) {
    SCOPED_TRACE(type);
    Fixture f(type);
    const QString red = WritePhoto(f.dir, "red.png", 0xFFFF0000, 40, 30);
    IniFile ini;
    ini.LoadFromText(QString("[Collage]\ntype=%1\nLayers=1000000000\n"
                             "[Layer0]\nID=IL\nL=1\nT=2\nR=101\nB=77\nFileName=%2\n"
                             "[Layer1]\n"
                             "[Layer2]\nID=XX\nL=5\n"
                             "[Layer3]\nID=SL\nText=hi\nL=3\nT=4\n")
                         .arg(type)
                         .arg(red));
    EXPECT_TRUE(Clean(LoadLayers(f.doc, ini)));
    ASSERT_EQ(f.doc.layers.Count(), 2);
    EXPECT_EQ(f.doc.layers.At(0)->Kind(), LayerKind::Image);
    EXPECT_EQ(f.doc.layers.At(1)->Kind(), LayerKind::Text);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(f.doc.layers.At(i)->visible, type == 7);
    EXPECT_EQ(f.doc.layers.At(0)->location, (FloatRect{1, 2, 101, 77}));
    const auto* t = static_cast<const TextLayer*>(f.doc.layers.At(1));
    EXPECT_EQ(t->location, (FloatRect{3, 4, 3.f + t->w, 4.f + t->h}));
    EXPECT_TRUE(f.ui.asked.isEmpty());
  }
}

TEST(LayersFile, UnreadablePhotoEndsTheLoadKeepingEarlierLayers) {
  Fixture f;
  const QString red = WritePhoto(f.dir, "red.png", 0xFFFF0000, 40, 30);
  IniFile ini;
  ini.LoadFromText(QString("[Collage]\ntype=7\nLayers=3\n"
                           "[Layer0]\nID=IL\nR=100\nB=75\nFileName=%1\n"
                           "[Layer1]\nID=IL\nR=100\nB=75\nFileName=%2\n"
                           "[Layer2]\nID=SL\nText=after\n")
                       .arg(red, f.dir.filePath("gone.jpg")));
  const OpenFailures met = LoadLayers(f.doc, ini);
  // The failing layer stays, as made so far; the caption was shown before the photos came.
  ASSERT_EQ(f.doc.layers.Count(), 3);
  EXPECT_FALSE(f.doc.layers.At(0)->bitmap.Empty());
  EXPECT_TRUE(f.doc.layers.At(1)->bitmap.Empty());
  EXPECT_EQ(f.doc.layers.At(2)->Kind(), LayerKind::Text);
  // Told once, by the caller, in the box the window shows.
  EXPECT_TRUE(f.ui.asked.isEmpty());
  EXPECT_TRUE(met.merged.ok() && met.rebuilt.ok());
  const std::vector<FailureNotice> notices = met.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.startsWith("Ошибка загрузки фотографий: "));
  EXPECT_TRUE(notices[0].text.contains("gone.jpg")) << notices[0].text.toStdString();
  EXPECT_EQ(notices[0].flags, mb::Ok | mb::IconError);
  EXPECT_EQ(f.ui.begun, f.ui.ended);
}

// Many photo layers arrive from the workers in stack order, each exactly as a one-by-one load
// makes it, after the captions have been shown; Stop keeps the captions and the photos that
// arrived, and takes out the layers still waiting.
TEST(LayersFile, PhotosArriveInOrderAfterTheCaptionsAndStopDropsTheWaitingOnes) {
  Fixture f;
  const QString red = WritePhoto(f.dir, "red.png", 0xFFFF0000, 40, 30);
  const QString blue = WritePhoto(f.dir, "blue.jpg", 0xFF0000FF, 64, 48);
  constexpr int kPhotos = 24;
  QString text = QString("[Collage]\ntype=7\nLayers=%1\n").arg(kPhotos + 1);
  for (int k = 0; k < kPhotos; ++k)
    text += QString("[Layer%1]\nID=IL\nL=%2\nR=%3\nB=%4\nRotate=%5\nFileName=%6\n")
                .arg(k)
                .arg(k)
                .arg(100 + 4 * k)
                .arg(75 + 3 * k)
                .arg(k % 3 == 0 ? 20 : 0)
                .arg(k % 2 ? red : blue);
  text += QString("[Layer%1]\nID=SL\nText=top\nL=7\nT=9\n").arg(kPhotos);
  IniFile ini;
  ini.LoadFromText(text);

  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    Fixture g;
    g.doc.buildThreads = threads;
    EXPECT_TRUE(Clean(LoadLayers(g.doc, ini)));
    EXPECT_TRUE(g.ui.asked.isEmpty()) << g.ui.asked.join("\n").toStdString();
    ASSERT_EQ(g.doc.layers.Count(), kPhotos + 1);
    // The caption's area is announced first, then each photo's in stack order.
    ASSERT_EQ(g.ui.arrived.size(), kPhotos + 1);
    EXPECT_EQ(g.ui.arrived[0], g.doc.layers.At(kPhotos)->location.ToQRectF());
    for (int k = 0; k < kPhotos; ++k) {
      SCOPED_TRACE(k);
      const auto* got = static_cast<const ImageLayer*>(g.doc.layers.At(k));
      EXPECT_EQ(g.ui.arrived[k + 1], got->location.ToQRectF());
      ImageLayer alone;
      alone.location = got->location;
      alone.tag = got->tag;
      ASSERT_TRUE(LoadPhotoIntoLayer(g.doc, got->FileName, alone).ok());
      EXPECT_EQ(got->bitmap, alone.bitmap);
    }
  }

  f.ui.stopAtPump = 6;
  EXPECT_TRUE(Clean(LoadLayers(f.doc, ini)));
  EXPECT_TRUE(f.ui.asked.isEmpty());
  ASSERT_GE(f.doc.layers.Count(), 2);
  ASSERT_LT(f.doc.layers.Count(), kPhotos + 1);
  EXPECT_EQ(f.doc.layers.At(f.doc.layers.Count() - 1)->Kind(), LayerKind::Text);
  for (int i = 0; i + 1 < f.doc.layers.Count(); ++i)
    EXPECT_FALSE(f.doc.layers.At(i)->bitmap.Empty()) << i;
  EXPECT_EQ(f.ui.begun, f.ui.ended);
}

// A merged photo layer stops the reading there; the collage is rebuilt from the photo list and
// the text layers read before it survive the rebuild.
TEST(LayersFile, MergedPhotoLayerEndsReadingAndRebuilds) {
  Fixture f;
  f.doc.settings.rows = 1;
  f.doc.settings.cols = 2;
  f.doc.photos = {WritePhoto(f.dir, "red.png", 0xFFFF0000, 40, 30),
                  WritePhoto(f.dir, "blue.png", 0xFF0000FF, 40, 30)};
  IniFile ini;
  ini.LoadFromText(
      "[Collage]\ntype=7\nLayers=3\n"
      "[Layer0]\nID=SL\nText=before\nL=5\nT=6\n"
      "[Layer1]\nID=IL\nR=400\nB=300\nFileName=*\n"
      "[Layer2]\nID=SL\nText=after\n");
  EXPECT_TRUE(Clean(LoadLayers(f.doc, ini)));
  EXPECT_TRUE(f.ui.asked.isEmpty()) << f.ui.asked.join("\n").toStdString();
  QStringList texts, files;
  for (int i = 0; i < f.doc.layers.Count(); ++i) {
    const Layer* l = f.doc.layers.At(i);
    if (l->Kind() == LayerKind::Text)
      texts << static_cast<const TextLayer*>(l)->Text;
    else
      files << QFileInfo(static_cast<const ImageLayer*>(l)->FileName).fileName();
  }
  EXPECT_EQ(texts, QStringList{"before"});
  EXPECT_EQ(files, (QStringList{"red.png", "blue.png"}));
}

// Above the layer limit the photo layers merge (after one question); captions read before the
// merge stay, on top of the merged picture.
TEST(LayersFile, MergingAtTheLayerLimitKeepsTheCaptions) {
  Fixture f;
  for (int i = 0; i < kMaxLayers; ++i) {
    auto* l = f.doc.layers.Add(std::make_unique<ImageLayer>());
    l->location = {0, 0, 10, 10};
    l->bitmap.SetSize(10, 10, 0xFF00FF00);
  }
  const QString red = WritePhoto(f.dir, "red.png", 0xFFFF0000, 40, 30);
  IniFile ini;
  ini.LoadFromText(QString("[Collage]\ntype=7\nLayers=3\n"
                           "[Layer0]\nID=SL\nText=kept\n"
                           "[Layer1]\nID=IL\nL=100\nR=200\nB=75\nFileName=%1\n"
                           "[Layer2]\nID=SL\nText=later\n")
                       .arg(red));
  EXPECT_TRUE(Clean(LoadLayers(f.doc, ini)));
  ASSERT_EQ(f.ui.asked.size(), 1);  // the one question
  EXPECT_TRUE(f.doc.Flating);
  QStringList order;
  for (int i = 0; i < f.doc.layers.Count(); ++i) {
    const Layer* l = f.doc.layers.At(i);
    order << (l->Kind() == LayerKind::Text ? static_cast<const TextLayer*>(l)->Text
                                           : static_cast<const ImageLayer*>(l)->FileName);
  }
  EXPECT_EQ(order, (QStringList{"*", "kept", "later"}));
  // The photo read after the merge joined the merged picture.
  const Bitmap32& merged = f.doc.layers.At(0)->bitmap;
  EXPECT_EQ(merged.Pixel(150, 40) & 0x00FFFFFF, 0x00FF0000u);
  EXPECT_EQ(merged.Pixel(5, 5), 0xFF00FF00u);
  EXPECT_EQ(f.doc.imagesStatus, "Количество изображений: ...");
}

}  // namespace
}  // namespace tessello
