#pragma once
// A caption layer: one line of text rendered into the layer's own bitmap in a TrueType face,
// slanted and rotated, filled with a colour, a linear gradient or a texture, with an optional
// outline (the contour) and a hard drop shadow. The layer renders only when asked (draw); the
// owner then sets its location to the rendered size.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/layers/caption_paint.h"
#include "core/layers/layer.h"
#include "core/raster/bitmap32.h"

namespace tessello {

enum HorizontalAlign { aLeft, aRight, aCenter, aJustify };
enum VerticalAlign { aBottom, aMiddle, aTop };
// Stored in one byte; a byte naming no kind fills nothing.
enum TextFill : std::uint8_t { bgColor = 0, bgGradient = 1, bgTexture = 2 };

// Bits of TextLayer::style.
constexpr int fsBold = 1;
constexpr int fsItalic = 2;

// The largest font height a text layer renders; larger heights are stored back as this.
constexpr int kMaxTextFontHeight = 2000;
// The largest bitmap a text layer draws. A longer caption keeps its text but draws nothing:
// filling tens of thousands of glyph outlines would take minutes and gigabytes.
constexpr int kMaxTextLayerSide = 16384;
constexpr std::int64_t kMaxTextLayerPixels = std::int64_t(1) << 25;

// A caption laid out for drawing: the size of its bitmap and what is painted onto it, in order.
struct CaptionLayout {
  bool fits = false;  // false: too large to draw, so the bitmap stays empty
  int w = 0, h = 0;
  std::vector<CaptionPaintStep> steps;
};

class TextLayer : public Layer {
 public:
  TextLayer();
  ~TextLayer() override = default;

  LayerKind Kind() const override { return LayerKind::Text; }
  // A full copy, bitmap, tag and visibility included.
  std::unique_ptr<Layer> Clone() const override;

  // Renders the text into the layer bitmap and sets w and h; the location is left alone.
  void draw();
  // What draw paints, for the font height draw would use.
  CaptionLayout Layout() const;
  // Rescales FontHeight so that the next draw takes about the offered height.
  void offerh(double offeredh);
  // Copies the caption's properties, the texture name (loading it if it differs), w and the
  // location from another text layer; nothing happens for none.
  void AssignProperties(const TextLayer* Layer);

  const QString& TextureName() const { return FTextureName; }
  // Loads the picture when the path differs from the current one ignoring letter case; a
  // missing or unreadable file keeps the current texture.
  void SetTextureName(const QString& name);

  // The texture pattern: 1 × 1 opaque black until a texture picture is loaded.
  Bitmap32 texture;
  QString Text = QStringLiteral("Text");
  int32_t TextId = 0;
  HorizontalAlign AlignHor = aLeft;
  VerticalAlign AlignVer = aBottom;
  QString FontName = QStringLiteral("Arial");
  // The character cell height in pixels (internal leading included), at most 2000.
  int32_t FontHeight = 16;
  int style = 0;  // fsBold | fsItalic
  int32_t Spacing = 0;
  int32_t h = 0, w = 0;  // size of the last rendered bitmap
  int32_t Angle = 0;     // degrees, counter-clockwise
  float skewX = 0, skewY = 0;
  TextFill BackGround = bgColor;
  Color32 BackColor = 0xFF333333;
  int32_t GradIndex = 0;  // 2 turns the gradient to 45 degrees
  int32_t GradCount = 0;
  std::vector<Color32> Gradcolors;
  bool Iscontur = true;
  float cnThick = 5.0f;  // outline width, percent of FontHeight
  Color32 CnColor = 0xFF00FF00;
  bool isshadow = true;
  int32_t shug = 45;      // shadow direction, degrees
  float shLength = 4.0f;  // shadow distance, percent of FontHeight

 private:
  QString FTextureName;
};

// The fixed colours of the gradient presets 1 "Луч света" and 2 "Радуга", first to last; empty
// for any other index (preset 0 takes the user's two colours).
std::vector<Color32> TextGradientPreset(int GradIndex);

// Renders the layer and gives its location the rendered size, its top-left corner kept: how a
// caption settles after its font or its frame changed.
void RedrawAtTopLeft(TextLayer& layer);

// The rotation a text layer applies: Angle reduced to -180..180 (180 stays 180).
int NormalizeTextAngle(int angle);

}  // namespace tessello
