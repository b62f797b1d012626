/*
 * Turns a caption's settings into fill and stroke steps with a bitmap size (Layout) and paints
 * them into the layer's bitmap (draw). Layout builds the glyph outline once, moves its box to the
 * bitmap's origin, widens the size for a contour pen and a shadow offset, and lists the shadow's
 * steps before the text's, since steps paint in order. draw and offerh change FontHeight;
 * AssignProperties does not redraw, so a caller draws afterwards.
 */
#include "core/layers/text_layer.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

#include "core/imageio/picture_reader.h"
#include "core/layers/text_outline.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

QColor ToQColor(Color32 c) { return QColor::fromRgba(c); }

// The ends of a linear gradient spanning the path: at 90 degrees from the bottom edge of its box
// to the top edge; at 45 degrees from the lower-left to the upper-right along the diagonal, over
// the extent of the path measured along that direction.
std::pair<QPointF, QPointF> GradientEnds(const QPainterPath& path, bool diagonal) {
  const QRectF box = path.boundingRect();
  if (!diagonal)
    return {QPointF(box.center().x(), box.bottom()), QPointF(box.center().x(), box.top())};
  // The 45 degree turn carries u onto the +x axis, so the turned box's left and right are the
  // path's least and greatest reach along u from the centre.
  const double c = std::sqrt(0.5);
  const QPointF u(c, -c);  // up and to the right on a y-down screen
  const QPointF centre = box.center();
  // The path turned back by 45 degrees about the centre: its box along u.
  const QTransform back =
      QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(45);
  const QRectF turned = back.map(path).boundingRect();
  return {centre + u * turned.left(), centre + u * turned.right()};
}

}  // namespace

TextLayer::TextLayer() {
  texture.SetSize(1, 1, 0xFF000000);
  bitmap.resampler = Resampler::Linear;
  bitmap.drawMode = DrawMode::Blend;
}

std::unique_ptr<Layer> TextLayer::Clone() const { return std::make_unique<TextLayer>(*this); }

// Names are compared without case, so a change of case alone loads nothing; a new name is stored
// even when its picture fails to load.
void TextLayer::SetTextureName(const QString& name) {
  if (name.toLower() == FTextureName.toLower()) return;
  FTextureName = name;
  // A missing or unreadable picture keeps the texture as it was, without a message.
  (void)LoadPictureToBitmap32(&texture, name);
}

// Copies every caption setting and the location, but not the bitmap, which stays as drawn until
// draw(); a null source changes nothing.
void TextLayer::AssignProperties(const TextLayer* Layer) {
  if (!Layer) return;
  const TextLayer& o = *Layer;
  AlignHor = o.AlignHor;
  AlignVer = o.AlignVer;
  Angle = o.Angle;
  BackColor = o.BackColor;
  BackGround = o.BackGround;
  CnColor = o.CnColor;
  cnThick = o.cnThick;
  FontHeight = o.FontHeight;
  FontName = o.FontName;
  Gradcolors = o.Gradcolors;
  GradCount = o.GradCount;
  GradIndex = o.GradIndex;
  h = o.h;
  Iscontur = o.Iscontur;
  isshadow = o.isshadow;
  shLength = o.shLength;
  shug = o.shug;
  skewX = o.skewX;
  skewY = o.skewY;
  Spacing = o.Spacing;
  style = o.style;
  Text = o.Text;
  TextId = o.TextId;
  SetTextureName(o.TextureName());
  w = o.w;
  location = o.location;
}

std::vector<Color32> TextGradientPreset(int GradIndex) {
  switch (GradIndex) {
    case 1:
      return {0xFF7F7F7F, 0xFF7F7F7F, 0xFF000000, 0xFFFFFFFF, 0xFF000000};
    case 2:
      return {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF};
    default:
      return {};
  }
}

// Brings an angle into -180..180: 270 gives -90, -450 gives a remainder of -90, and 180 and -180
// stay as they are.
int NormalizeTextAngle(int angle) {
  int a = angle % 360;
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

CaptionLayout TextLayer::Layout() const {
  // A negative height (a character height without leading) is kept, within the same bound.
  const int fontHeight = std::clamp(FontHeight, -kMaxTextFontHeight, kMaxTextFontHeight);

  TextOutlineParams params;
  params.face = ResolveTextFace(FontName);
  params.fontHeight = fontHeight;
  params.bold = style & fsBold;
  params.italic = style & fsItalic;
  params.skewX = std::clamp(double(skewX), -2.0, 2.0);
  params.skewY = std::clamp(double(skewY), -2.0, 2.0);
  params.angle = NormalizeTextAngle(Angle);
  const QPainterPath glyphs = BuildTextOutline(Text, params);

  // The box of the outlines with the text placed at (0, fontHeight).
  const QRectF box = glyphs.boundingRect();
  const double L = box.left(), R = box.right();
  const double T = box.top() + fontHeight, B = box.bottom() + fontHeight;

  // T already includes fontHeight, so X0 is -left and Y0 is -top of the outline box; translating
  // by them puts the box's top-left corner at (0, 0).
  double Wd = R - L, Hd = B - T;
  double X0 = -L, Y0 = fontHeight - T;
  // cw has a one-pixel floor: fontHeight 40 with cnThick 10 gives 4, cnThick 0 gives 1. dx and dy
  // split the shadow length, a percentage of fontHeight, along the angle shug.
  const double cw = std::max(fontHeight * double(cnThick) / 100.0, 1.0);
  const double rad = shug * M_PI / 180.0;
  const double dx = std::cos(rad) * shLength * fontHeight / 100.0;
  const double dy = std::sin(rad) * shLength * fontHeight / 100.0;

  // The contour pen reaches cw/2 beyond the outline on each side, so the text moves by cw/2 and
  // the size grows by cw, plus half a pixel before rounding.
  if (Iscontur) {
    X0 += cw / 2;
    Y0 += cw / 2;
    Wd += cw + 0.5;
    Hd += cw + 0.5;
  } else {
    Wd += 0.5;
    Hd += 0.5;
  }
  // A negative offset moves the text right or down instead, so the shadow stays inside the bitmap;
  // e.g. shug 180, shLength 10, fontHeight 40 give dx = -4, so X0 and Wd each grow by 4.
  if (isshadow) {
    if (dx > 0) {
      Wd += dx;
    } else {
      X0 += -dx;
      Wd = RoundHalfEven(Wd - dx);
    }
    if (dy > 0) {
      Hd += dy;
    } else {
      Y0 += -dy;
      Hd = RoundHalfEven(Hd - dy);
    }
  }

  CaptionLayout out;
  // A size BitmapFits rejects leaves fits false and no steps, which draw turns into an empty
  // bitmap.
  if (!BitmapFits(Wd, Hd, kMaxTextLayerSide, double(kMaxTextLayerPixels))) return out;
  out.fits = true;
  out.h = RoundHalfEven(Hd);
  out.w = RoundHalfEven(Wd);

  auto fill = [&](const QPainterPath& path, const QBrush& brush) {
    out.steps.push_back({path, brush, 0});
  };
  auto stroke = [&](const QPainterPath& path, Color32 colour, double width) {
    if (width <= 0) return;  // a zero-width line adds nothing visible
    out.steps.push_back({path, QBrush(ToQColor(colour)), width});
  };

  if (isshadow) {
    const QPainterPath shadow = glyphs.translated(X0 + dx, Y0 + dy);
    fill(shadow, QColor::fromRgba(0xFF000000));
    if (Iscontur) stroke(shadow, 0xFF000000, cw);
  }

  const QPainterPath text = glyphs.translated(X0, Y0);
  // Unlike cw this width has no one-pixel floor, so cnThick 0 gives width 0 and stroke adds no
  // step.
  const double thinOutline = fontHeight * double(cnThick) / 100.0;
  switch (BackGround) {
    case bgColor:
      fill(text, ToQColor(BackColor));
      if (Iscontur) stroke(text, CnColor, cw);
      break;
    case bgGradient:
      if (!Gradcolors.empty()) {
        const auto [from, to] = GradientEnds(text, GradIndex == 2);
        QLinearGradient gradient(from, to);
        // Stops are spread evenly: five colours sit at 0, 0.25, 0.5, 0.75 and 1; a single colour
        // fills both ends.
        const int n = int(Gradcolors.size());
        for (int i = 0; i < n; ++i)
          gradient.setColorAt(n == 1 ? 0.0 : double(i) / (n - 1), ToQColor(Gradcolors[i]));
        if (n == 1) gradient.setColorAt(1.0, ToQColor(Gradcolors[0]));
        fill(text, QBrush(gradient));
        // A pen of 1 pixel is a hairline to PaintCaptionSteps, drawn over the whole bitmap at
        // once.
        if (AlphaOf(CnColor) != 0) stroke(text, CnColor, 1.0);
      }
      if (Iscontur) stroke(text, CnColor, thinOutline);
      break;
    case bgTexture:
      fill(text, QBrush(texture.ToImage()));
      if (Iscontur) stroke(text, CnColor, thinOutline);
      break;
    default:
      break;
  }
  return out;
}

void TextLayer::draw() {
  FontHeight = std::clamp(FontHeight, -kMaxTextFontHeight, kMaxTextFontHeight);
  bitmap.drawMode = DrawMode::Blend;
  const CaptionLayout layout = Layout();
  if (!layout.fits) {
    w = h = 0;
    bitmap.SetSize(0, 0);
    return;
  }
  h = layout.h;
  w = layout.w;
  // Cleared to 0 because PaintCaptionSteps expects a transparent, all-zero target.
  bitmap.SetSize(w, h, 0);
  PaintCaptionSteps(layout.steps, bitmap);
}

void TextLayer::offerh(double offeredh) {
  // Before the first draw there is no height to compare with.
  if (bitmap.Height() <= 0) return;
  // Scales FontHeight by offered height over bitmap height; e.g. bitmap height 50 and offered 100
  // give k = 2, so 40 becomes 80. Nothing is redrawn here.
  const float k = float(RoundHalfEven(offeredh)) / float(bitmap.Height());
  FontHeight = RoundHalfEven(float(FontHeight) * k);
}

// Keeps the top-left corner and sizes the location to the new bitmap, one canvas pixel per bitmap
// pixel.
void RedrawAtTopLeft(TextLayer& layer) {
  layer.draw();
  layer.location.right = layer.location.left + float(layer.bitmap.Width());
  layer.location.bottom = layer.location.top + float(layer.bitmap.Height());
}

}  // namespace tessello
