#include "core/project/layers_file.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/engine/collage_document.h"
#include "core/engine/photo_decoration.h"
#include "core/engine/photo_pipeline.h"
#include "core/engine/ui_host.h"
#include "core/ini/ini_file.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/locale/messages.h"
#include "core/project/layer_photo.h"
#include "core/settings/collage_settings.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

const QString kCollage = QStringLiteral("Collage");
const QString kLayers = QStringLiteral("Layers");

QString LayerSection(int k) { return QStringLiteral("Layer") + QString::number(k); }

// The number of a "LayerN" section, or -1 for any other name.
int LayerSectionNumber(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^layer(\\d{1,9})$"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(name);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A colour with an alpha byte is written as the signed 32-bit number of its bits.
int ColorToInt(Color32 c) { return static_cast<int>(c); }
Color32 IntToColor(int v) { return static_cast<Color32>(v); }

// A layer's float key (a coordinate, a skew, a line width): beyond a billion a file is damaged,
// and its value might not even fit the float the layer keeps.
float ReadLayerFloat(const IniFile& ini, const QString& s, const QString& key, double def) {
  constexpr double kFar = 1e9;
  return float(std::clamp(ini.ReadFloat(s, key, def), -kFar, kFar));
}

bool IsTypeWithHiddenLayers(int type) { return type == 2 || type == 3; }

// Merging the photo layers clears the whole stack; text layers read so far are put back on top,
// in their order, so a large project does not lose its captions when it opens.
template <class Merge>
void KeepingTextLayers(CollageDocument& doc, Merge merge) {
  std::vector<std::unique_ptr<Layer>> texts;
  for (int i = 0; i < doc.layers.Count(); ++i)
    if (doc.layers.At(i)->Kind() == LayerKind::Text) texts.push_back(doc.layers.At(i)->Clone());
  const bool wasFlat = doc.Flating;
  const int before = doc.layers.Count();
  merge();
  if (doc.Flating == wasFlat && doc.layers.Count() == before) return;
  bool lost = true;
  for (int i = 0; i < doc.layers.Count(); ++i)
    if (doc.layers.At(i)->Kind() == LayerKind::Text) lost = false;
  if (!lost) return;
  for (auto& t : texts) doc.layers.Add(std::move(t));
}

// The placement keys that follow "FileName". Readers that do not know them open the layer by the
// reload rule; "CellW" marks a section that has them.
const QString kCellW = QStringLiteral("CellW");

// The bitmap a placement asks for, estimated before anything is read: the cell (or, for a photo at
// its loaded size, its size hint), the frame, the shadow and the turn.
bool PlacementFits(const PhotoPlacement& p) {
  const PhotoCell& c = p.cell;
  const Decoration& d = c.decoration;
  double w = c.width > 0 ? c.width : c.sizeHint;
  double h = c.height > 0 ? c.height : c.sizeHint;
  if (d.contour && d.contourTargetW > 0 && d.contourTargetH > 0) {
    w = d.contourTargetW;
    h = d.contourTargetH;
  } else if (d.contour) {
    const double frame = 2 * (double(d.contourPercent) * w / 100 + 1);
    w += frame;
    h += frame;
  }
  if (d.shadow) w += SoftShadowGrowth(d.shadowSize), h += SoftShadowGrowth(d.shadowSize);
  if (!BitmapFits(w, h, kMaxPhotoLayerSide, kMaxPhotoLayerPixels)) return false;
  const QRectF turned = p.rotation ? RotatedBounds(w, h, p.rotation->degrees) : QRectF(0, 0, w, h);
  return BitmapFits(turned.width(), turned.height(), kMaxPhotoLayerSide, kMaxPhotoLayerPixels);
}

// An integer placement key within [lo, hi]; a missing or damaged one makes the whole placement
// unusable (the layer then opens by the reload rule).
bool ReadBounded(const IniFile& ini, const QString& s, const char* key, int lo, int hi, int& out) {
  const QString k = QLatin1String(key);
  if (!ini.KeyExists(s, k)) return false;
  const QString text = ini.ReadString(s, k, QString()).trimmed();
  bool ok = false;
  const qlonglong v = text.toLongLong(&ok);
  if (!ok || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

bool ReadPlacementCell(const IniFile& ini, const QString& s, PhotoCell& c) {
  constexpr int kSide = kMaxPhotoLayerSide;
  Decoration& d = c.decoration;
  int contourColor = 0, shadowColor = 0;
  const bool ok = ReadBounded(ini, s, "CellW", 0, kSide, c.width) &&
                  ReadBounded(ini, s, "CellH", 0, kSide, c.height) &&
                  ReadBounded(ini, s, "SizeHint", 0, kSide, c.sizeHint) &&
                  ReadBounded(ini, s, "ConturW", 0, kMaxContourPercent, d.contourPercent) &&
                  ReadBounded(ini, s, "ConturTW", 0, kSide, d.contourTargetW) &&
                  ReadBounded(ini, s, "ConturTH", 0, kSide, d.contourTargetH) &&
                  ReadBounded(ini, s, "ShadowW", 0, kMaxShadowSize, d.shadowSize) &&
                  ReadBounded(ini, s, "ConturColor", INT_MIN, INT_MAX, contourColor) &&
                  ReadBounded(ini, s, "ShadowColor", INT_MIN, INT_MAX, shadowColor);
  if (!ok || (c.width == 0) != (c.height == 0)) return false;
  c.opaque = ini.ReadBool(s, QStringLiteral("Opaque"), true);
  c.clearFrame = ini.ReadBool(s, QStringLiteral("ClearFrame"), false);
  d.contour = ini.ReadBool(s, QStringLiteral("Contur"), false);
  d.shadow = ini.ReadBool(s, QStringLiteral("Shadow"), false);
  d.contourColor = IntToColor(contourColor) | 0xFF000000u;
  d.shadowColor = IntToColor(shadowColor) | 0xFF000000u;
  // A frame or shadow wider than the window's controls give was never made by a build.
  return !(d.contour && d.contourPercent > controls::kContourWidth.max) &&
         !(d.shadow && d.shadowSize > controls::kShadowSize.max);
}

// A cell beyond the largest a build makes is shrunk to it, its proportions kept (the layer's place
// does not change, so neither does its centre); the reader is told which keys were changed.
void ClampPlacementCell(PhotoCell& c, const QString& s, QStringList* warnings) {
  Decoration& d = c.decoration;
  // A cell without a size takes its photo at the size hint.
  const double w = c.width > 0 ? c.width : c.sizeHint;
  const double h = c.height > 0 ? c.height : c.sizeHint;
  if (!(w > 0 && h > 0)) return;
  const double k = std::min({1.0, kMaxPhotoCellSide / w, kMaxPhotoCellSide / h,
                             std::sqrt(kMaxPhotoCellPixels / (w * h))});
  if (k >= 1) return;
  const std::pair<const char*, int*> sizes[] = {{"CellW", &c.width},
                                                {"CellH", &c.height},
                                                {"SizeHint", &c.sizeHint},
                                                {"ConturTW", &d.contourTargetW},
                                                {"ConturTH", &d.contourTargetH}};
  QStringList was, now;
  for (const auto& [key, v] : sizes) {
    if (*v <= 0) continue;
    was.append(QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(*v));
    *v = std::max(1, int(std::floor(*v * k)));
    now.append(QString::number(*v));
  }
  warnings->append(QStringLiteral("[%1] %2 is larger than %3 x %3 or %4 pixels; %5 used")
                       .arg(s, was.join(QStringLiteral(", ")))
                       .arg(kMaxPhotoCellSide)
                       .arg(kMaxPhotoCellPixels, 0, 'f', 0)
                       .arg(now.join(QStringLiteral(", "))));
}

// The crop window of a cropped cell: all four fractions, each within the photo, or none (the whole
// photo). Anything else is a damaged placement.
const char* const kCropKeys[] = {"CropL", "CropT", "CropR", "CropB"};

bool ReadPlacementCrop(const IniFile& ini, const QString& s, CropWindow& crop) {
  double v[4];
  int present = 0;
  for (int i = 0; i < 4; ++i) {
    const QString k = QLatin1String(kCropKeys[i]);
    if (!ini.KeyExists(s, k)) continue;
    ++present;
    v[i] = ini.ReadFloat(s, k, NAN);
    if (!(v[i] >= 0 && v[i] <= 1)) return false;
  }
  if (present == 0) return true;
  if (present != 4 || !(v[0] < v[2]) || !(v[1] < v[3])) return false;
  crop = CropWindow{v[0], v[1], v[2], v[3]};
  return true;
}

// The exact turn, which must agree with "Rotate": a file whose "Rotate" another program changed
// opens by that program's whole degrees.
bool ReadPlacementTurn(const IniFile& ini, const QString& s, int rotate,
                       std::optional<Rotation>& turn) {
  const QString angle = QStringLiteral("Angle");
  if (!ini.KeyExists(s, angle)) return rotate == 0;
  constexpr double kFarTurn = 36000;
  const double degrees = ini.ReadFloat(s, angle, NAN);
  if (!(std::abs(degrees) <= kFarTurn) || RoundHalfEven(degrees) != rotate) return false;
  turn = Rotation{};
  turn->degrees = degrees;
  turn->clearLayerFrame = ini.ReadBool(s, QStringLiteral("ClearLayerFrame"), false);
  return true;
}

}  // namespace

void WritePhotoPlacementKeys(IniFile& ini, const QString& s, const PhotoPlacement& p) {
  const PhotoCell& c = p.cell;
  const Decoration& d = c.decoration;
  if (p.rotation) {
    // Every digit: a turn that differs in the last one redraws the photo's edge differently.
    constexpr int kExactDigits = 17;
    ini.WriteString(s, QStringLiteral("Angle"), FormatIniFloat(p.rotation->degrees, kExactDigits));
    ini.WriteBool(s, QStringLiteral("ClearLayerFrame"), p.rotation->clearLayerFrame);
  }
  ini.WriteInteger(s, kCellW, c.width);
  ini.WriteInteger(s, QStringLiteral("CellH"), c.height);
  ini.WriteInteger(s, QStringLiteral("SizeHint"), c.sizeHint);
  ini.WriteBool(s, QStringLiteral("Opaque"), c.opaque);
  ini.WriteBool(s, QStringLiteral("ClearFrame"), c.clearFrame);
  ini.WriteBool(s, QStringLiteral("Contur"), d.contour);
  ini.WriteInteger(s, QStringLiteral("ConturW"), d.contourPercent);
  ini.WriteInteger(s, QStringLiteral("ConturColor"), ColorToInt(d.contourColor));
  ini.WriteInteger(s, QStringLiteral("ConturTW"), d.contourTargetW);
  ini.WriteInteger(s, QStringLiteral("ConturTH"), d.contourTargetH);
  ini.WriteBool(s, QStringLiteral("Shadow"), d.shadow);
  ini.WriteInteger(s, QStringLiteral("ShadowW"), d.shadowSize);
  ini.WriteInteger(s, QStringLiteral("ShadowColor"), ColorToInt(d.shadowColor));
  ini.WriteInteger(s, QStringLiteral("Alpha"), p.masterAlpha);
  // A reader that does not know the crop draws the whole photo into the cell, a few per cent
  // squeezed, rather than failing.
  if (!c.crop.Whole()) {
    constexpr int kExactDigits = 17;
    const double v[4] = {c.crop.left, c.crop.top, c.crop.right, c.crop.bottom};
    for (int i = 0; i < 4; ++i)
      ini.WriteString(s, QLatin1String(kCropKeys[i]), FormatIniFloat(v[i], kExactDigits));
  }
}

std::optional<PhotoPlacement> ReadPhotoPlacementKeys(const IniFile& ini, const QString& s,
                                                     int rotate, QStringList* warnings) {
  if (!ini.KeyExists(s, kCellW)) return std::nullopt;
  PhotoPlacement p;
  int alpha = 255;
  if (!ReadPlacementCell(ini, s, p.cell) || !ReadPlacementTurn(ini, s, rotate, p.rotation) ||
      !ReadPlacementCrop(ini, s, p.cell.crop))
    return std::nullopt;
  if (ini.KeyExists(s, QStringLiteral("Alpha")) && !ReadBounded(ini, s, "Alpha", 0, 255, alpha))
    return std::nullopt;
  p.masterAlpha = uint8_t(alpha);
  QStringList shrunk;
  ClampPlacementCell(p.cell, s, &shrunk);
  if (!PlacementFits(p)) return std::nullopt;
  if (warnings) *warnings += shrunk;
  return p;
}

void WriteImageLayerSection(IniFile& ini, const QString& s, const ImageLayer& l) {
  ini.WriteString(s, QStringLiteral("ID"), QStringLiteral("IL"));
  ini.WriteFloat(s, QStringLiteral("L"), double(l.location.left));
  ini.WriteFloat(s, QStringLiteral("T"), double(l.location.top));
  ini.WriteFloat(s, QStringLiteral("R"), double(l.location.right));
  ini.WriteFloat(s, QStringLiteral("B"), double(l.location.bottom));
  ini.WriteInteger(s, QStringLiteral("Rotate"), l.tag);
  ini.WriteString(s, QStringLiteral("FileName"), l.FileName);
  if (l.placement) WritePhotoPlacementKeys(ini, s, *l.placement);
}

void WriteTextLayerSection(IniFile& ini, const QString& s, const TextLayer& l) {
  ini.WriteString(s, QStringLiteral("ID"), QStringLiteral("SL"));
  ini.WriteFloat(s, QStringLiteral("L"), double(l.location.left));
  ini.WriteFloat(s, QStringLiteral("T"), double(l.location.top));
  ini.WriteString(s, QStringLiteral("Text"), l.Text);
  ini.WriteString(s, QStringLiteral("Font"), l.FontName);
  ini.WriteInteger(s, QStringLiteral("FontSize"), l.FontHeight);
  ini.WriteFloat(s, QStringLiteral("Skew"), double(l.skewX));
  ini.WriteBool(s, QStringLiteral("Shadow"), l.isshadow);
  ini.WriteBool(s, QStringLiteral("Bold"), (l.style & fsBold) != 0);
  ini.WriteBool(s, QStringLiteral("Italic"), (l.style & fsItalic) != 0);
  ini.WriteInteger(s, QStringLiteral("Fill"), int(l.BackGround));
  ini.WriteInteger(s, QStringLiteral("BgColor"), ColorToInt(l.BackColor));
  ini.WriteInteger(s, QStringLiteral("GradIndex"), l.GradIndex);
  // A layer with fewer than two gradient colours writes what a reader assumes for a missing key.
  const auto& g = l.Gradcolors;
  ini.WriteInteger(s, QStringLiteral("GColor1"), ColorToInt(g.size() > 0 ? g[0] : 0xFF000000));
  ini.WriteInteger(s, QStringLiteral("GColor2"), ColorToInt(g.size() > 1 ? g[1] : 0xFFFFFFFF));
  ini.WriteString(s, QStringLiteral("Texture"), l.TextureName());
  ini.WriteBool(s, QStringLiteral("Contur"), l.Iscontur);
  ini.WriteFloat(s, QStringLiteral("ConturW"), double(l.cnThick));
  ini.WriteInteger(s, QStringLiteral("ConturColor"), ColorToInt(l.CnColor));
  ini.WriteInteger(s, QStringLiteral("Angle"), l.Angle);
}

void ReadTextLayerKeys(const IniFile& ini, const QString& s, TextLayer& l, int canvasHeight) {
  l.Text = ini.ReadString(s, QStringLiteral("Text"), QStringLiteral("text"));
  l.FontName = ini.ReadString(s, QStringLiteral("Font"), QStringLiteral("Arial"));
  l.FontHeight = ini.ReadInteger(s, QStringLiteral("FontSize"), RoundHalfEven(canvasHeight * 0.1));
  l.skewX = ReadLayerFloat(ini, s, QStringLiteral("Skew"), 0);
  l.isshadow = ini.ReadBool(s, QStringLiteral("Shadow"), true);
  if (ini.ReadBool(s, QStringLiteral("Bold"), false))
    l.style |= fsBold;
  else
    l.style &= ~fsBold;
  if (ini.ReadBool(s, QStringLiteral("Italic"), false))
    l.style |= fsItalic;
  else
    l.style &= ~fsItalic;
  l.BackGround = TextFill(std::uint8_t(ini.ReadInteger(s, QStringLiteral("Fill"), 0)));
  l.BackColor = IntToColor(ini.ReadInteger(s, QStringLiteral("BgColor"), -1));
  l.GradIndex = ini.ReadInteger(s, QStringLiteral("GradIndex"), 0);
  if (l.GradIndex == 0) {
    l.Gradcolors = {IntToColor(ini.ReadInteger(s, QStringLiteral("GColor1"), -16777216)),
                    IntToColor(ini.ReadInteger(s, QStringLiteral("GColor2"), -1))};
  } else if (l.GradIndex == 1 || l.GradIndex == 2) {
    l.Gradcolors = TextGradientPreset(l.GradIndex);
  }
  l.SetTextureName(ini.ReadString(s, QStringLiteral("Texture"), QString()));
  l.Iscontur = ini.ReadBool(s, QStringLiteral("Contur"), false);
  l.cnThick = ReadLayerFloat(ini, s, QStringLiteral("ConturW"), 0);
  l.CnColor = IntToColor(ini.ReadInteger(s, QStringLiteral("ConturColor"), -16777216));
  l.Angle = ini.ReadInteger(s, QStringLiteral("Angle"), 0);
}

bool WriteLayerSection(IniFile& ini, int k, const Layer& layer) {
  if (layer.Kind() == LayerKind::Image) {
    WriteImageLayerSection(ini, LayerSection(k), static_cast<const ImageLayer&>(layer));
    return true;
  }
  if (layer.Kind() == LayerKind::Text) {
    WriteTextLayerSection(ini, LayerSection(k), static_cast<const TextLayer&>(layer));
    return true;
  }
  return false;
}

Status SaveLayers(CollageDocument& doc, IniFile& ini) {
  UiHost* ui = doc.ui();
  const StopToken stop;
  ui->BeginProgress(MessageText("CAPTION_SAVING"), stop);
  ui->SetProgressMax(100);

  // Sections of an earlier save of this text must not survive into this one.
  for (const QString& s : ini.Sections())
    if (LayerSectionNumber(s) >= 0) ini.EraseSection(s);
  ini.DeleteKey(kCollage, kLayers);

  int k = 0;
  QString error;
  const int n = doc.layers.Count();
  try {
    for (int i = 0; i < n; ++i) {
      ui->SetProgress(RoundHalfEven(100.0 * i / n));
      ui->PumpMessages();
      if (stop.StopRequested()) break;
      if (WriteLayerSection(ini, k, *doc.layers.At(i))) ++k;
    }
  } catch (const std::exception& e) {
    // A half-written section is taken out, so the count below covers whole layers only.
    ini.EraseSection(LayerSection(k));
    error = QString::fromLocal8Bit(e.what());
    if (error.isEmpty()) error = QStringLiteral("?");
  }
  ini.WriteInteger(kCollage, kLayers, k);
  ui->EndProgress();
  if (!error.isNull()) return Fail(ErrorKind::IoError, error);
  return {};
}

namespace {

// A photo layer in the stack, waiting for its photo, and its section.
struct PendingPhoto {
  ImageLayer* layer;
  int section;
};

// Reads the photos of the pending layers on every core, in order, behind the progress window;
// each layer shows its photo as it arrives. Ends at the first failure (returned) or at Stop;
// the layers still waiting then are taken out, the failing one stays as made.
Status LoadPendingPhotos(CollageDocument& doc, std::vector<PendingPhoto>& pending, int n,
                         const StopToken& stop) {
  UiHost* ui = doc.ui();
  std::vector<ImageLayer*> layers;
  for (const PendingPhoto& p : pending) layers.push_back(p.layer);
  Status error;
  const size_t handed = ReadLayerPhotos(
      doc, doc.settings, layers, stop,
      [&](size_t i) { ui->SetProgress(RoundHalfEven(100.0 * pending[i].section / n)); },
      [&](size_t i, Result<Bitmap32>& photo) {
        if (!photo.ok()) {
          error = photo.status();
          return false;  // the failing layer stays, as it was made
        }
        layers[i]->bitmap = std::move(*photo);
        ui->LayerArrived(layers[i]->location.ToQRectF());
        return true;
      });
  for (size_t j = handed; j < pending.size(); ++j)
    doc.layers.Take(doc.layers.IndexOf(pending[j].layer));
  pending.clear();
  return error;
}

}  // namespace

std::vector<FailureNotice> OpenFailures::Notices() const {
  std::vector<FailureNotice> notices;
  if (!layers.ok()) notices.push_back(LayersReadNotice(layers));
  if (!merged.ok()) notices.push_back(BuildFailureNotice(merged));
  if (!rebuilt.ok()) notices.push_back(BuildFailureNotice(rebuilt));
  return notices;
}

OpenFailures LoadLayers(CollageDocument& doc, const IniFile& ini, const QString& file) {
  UiHost* ui = doc.ui();
  const StopToken stop;
  ui->BeginProgress(MessageText("CAPTION_LOADING"), stop);
  ui->SetProgressMax(100);
  doc.Flating = false;
  bool rebuild = false;

  const int n = ini.ReadInteger(kCollage, kLayers, 0);
  // Only sections present below the count can make a layer, so a count of a billion, or one
  // far section, costs nothing: walk the numbers present, in order.
  std::vector<int> present;
  for (const QString& s : ini.Sections()) {
    const int k = LayerSectionNumber(s);
    if (k >= 0 && k < n) present.push_back(k);
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  const bool hidden = IsTypeWithHiddenLayers(doc.settings.collageType);

  // Every layer is made at once, the captions drawn, and the photos then arrive from the workers.
  // Only the layer limit interrupts that: the photos made so far are read before it is tested,
  // since merging them needs their pixels.
  std::vector<PendingPhoto> pending;
  Status error;
  QStringList warnings;
  try {
    for (const int k : present) {
      if (doc.layers.Count() > kMaxLayers) {
        error = LoadPendingPhotos(doc, pending, n, stop);
        if (!error.ok() || stop.StopRequested()) break;
        ui->SetProgress(RoundHalfEven(100.0 * k / n));
        ui->PumpMessages();
        KeepingTextLayers(doc, [&] { doc.CheckLayersCount(stop); });
      }
      if (stop.StopRequested()) break;
      const QString s = LayerSection(k);
      if (ini.Keys(s).isEmpty()) continue;
      const QString id = ini.ReadString(s, QStringLiteral("ID"), QString());
      if (id == QLatin1String("IL")) {
        auto owned = std::make_unique<ImageLayer>();
        ImageLayer* layer = doc.layers.Add(std::move(owned));
        layer->visible = !hidden;
        layer->location.left = ReadLayerFloat(ini, s, QStringLiteral("L"), 0);
        layer->location.top = ReadLayerFloat(ini, s, QStringLiteral("T"), 0);
        layer->location.right = ReadLayerFloat(ini, s, QStringLiteral("R"), 100);
        layer->location.bottom = ReadLayerFloat(ini, s, QStringLiteral("B"), 100);
        layer->tag = ini.ReadInteger(s, QStringLiteral("Rotate"), 0);
        layer->FileName = ini.ReadString(s, QStringLiteral("FileName"), QString());
        // A hidden layer's placement is replaced by the rebuild, so its cell is not worth a word.
        layer->placement = ReadPhotoPlacementKeys(ini, s, layer->tag, hidden ? nullptr : &warnings);
        layer->bitmap.resampler = Resampler::Draft;
        layer->cropped = true;
        if (layer->FileName == kMergedLayerName) {
          rebuild = true;
          break;
        }
        // Wave and room photo layers are only placeholders: the rebuild that follows the load
        // replaces them, so their photos are not read (a far, tiny one cannot be, and its
        // failure would end the reading before the captions).
        if (hidden) continue;
        pending.push_back({layer, k});
      } else if (id == QLatin1String("SL")) {
        auto owned = std::make_unique<TextLayer>();
        TextLayer* layer = doc.layers.Add(std::move(owned));
        layer->visible = !hidden;
        ReadTextLayerKeys(ini, s, *layer, doc.canvas.Height());
        layer->draw();
        const float left = ReadLayerFloat(ini, s, QStringLiteral("L"), 0);
        const float top = ReadLayerFloat(ini, s, QStringLiteral("T"), 0);
        layer->location = {left, top, left + float(layer->w), top + float(layer->h)};
        ui->LayerArrived(layer->location.ToQRectF());
      }
    }
    if (error.ok()) error = LoadPendingPhotos(doc, pending, n, stop);
  } catch (const std::exception& e) {
    error = Fail(ErrorKind::IoError, QString::fromLocal8Bit(e.what()));
  }

  if (error.ok() && doc.Flating) KeepingTextLayers(doc, [&] { doc.FlatLayers(); });
  doc.imagesStatus =
      MessageText("CAPTION_COUNT_IMAGES") + QStringLiteral(": ") + doc.GetImageLayersCount();
  ui->EndProgress();
  if (!warnings.isEmpty())
    ui->ShowMessageBox(file + QStringLiteral(":\n") + warnings.join(u'\n'),
                       mb::Ok | mb::IconInformation);
  OpenFailures failures;
  if (!error.ok())
    failures.layers = error;
  else if (rebuild)
    failures.merged = doc.DoCollage(false);
  return failures;
}

}  // namespace tessello
