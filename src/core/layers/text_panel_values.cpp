/*
 * Converts between a caption layer's fields and the text panel's plain values, in both directions.
 * TextPanelFromLayer starts from the panel as it stands and overwrites what the layer names.
 * ApplyTextPanel writes the values back without rendering. SetNewCaptionDefaults fills a fresh
 * caption. The skew and outline sliders go through the same two small formulas each way, so a
 * value read and written back lands where it was.
 */
#include "core/layers/text_panel_values.h"

#include <algorithm>
#include <cmath>

namespace tessello {

// Position 3 is no slant; 0 gives 1.5 and 6 gives -1.5.
float SkewFromPosition(int position) { return float(3 - position) / 2.0f; }

// The inverse of SkewFromPosition, rounded to the nearest step: skewX 0.5 gives 3 - 1 = 2.
int SkewPosition(float skewX) { return int(std::lround(3.0 - 2.0 * double(skewX))); }

// A stored width of 2.0 shows as position 4; position 16 stands for width 8.
int ConturPosition(bool Iscontur, float cnThick) {
  // An outline that is off shows as 0: otherwise the next edit of any other control would turn
  // it on again at its stored width.
  return Iscontur ? int(std::lround(2.0 * double(cnThick))) : 0;
}

TextPanelValues TextPanelFromLayer(const TextLayer& layer, const TextPanelValues& shown) {
  TextPanelValues v = shown;
  v.text = layer.Text;
  v.fontName = layer.FontName;
  v.fontHeight = layer.FontHeight;
  v.bold = (layer.style & fsBold) != 0;
  v.italic = (layer.style & fsItalic) != 0;
  v.skewPosition = SkewPosition(layer.skewX);
  v.shadow = layer.isshadow;
  v.texture = layer.TextureName();
  v.fill = layer.BackGround;
  if (layer.BackGround == bgColor) {
    v.color1 = layer.BackColor;
  } else if (layer.BackGround == bgGradient && layer.GradIndex == 0) {
    if (!layer.Gradcolors.empty()) v.color1 = layer.Gradcolors[0];
    if (layer.Gradcolors.size() > 1) v.color2 = layer.Gradcolors[1];
  }
  v.gradIndex = layer.GradIndex;
  v.conturPosition = ConturPosition(layer.Iscontur, layer.cnThick);
  v.conturColor = layer.CnColor;
  // An Angle of 270 shows as -90.
  v.angle = NormalizeTextAngle(layer.Angle);
  return v;
}

namespace {
// Swatches hold opaque colours only.
Color32 Opaque(Color32 c) { return c | 0xFF000000u; }
}  // namespace

void ApplyTextPanel(const TextPanelValues& v, TextLayer& layer) {
  layer.Text = v.text;
  if (!v.fontName.isEmpty()) layer.FontName = v.fontName;
  layer.FontHeight = v.fontHeight;
  layer.style = (v.bold ? fsBold : 0) | (v.italic ? fsItalic : 0);
  layer.isshadow = v.shadow;
  layer.skewX = SkewFromPosition(v.skewPosition);
  // A fill byte naming none of the three kinds leaves the layer's fill as it was.
  if (v.fill == bgColor || v.fill == bgGradient || v.fill == bgTexture) layer.BackGround = v.fill;
  // BackColor takes the first swatch whatever the fill, so a later switch to a plain colour shows
  // it.
  layer.BackColor = Opaque(v.color1);
  // -1 (no preset chosen) keeps the layer's gradient colours and count untouched.
  if (v.gradIndex >= 0) {
    layer.GradIndex = v.gradIndex;
    // An index with no preset gets an empty list, so GradCount becomes 0.
    layer.Gradcolors = v.gradIndex == 0 ? std::vector<Color32>{Opaque(v.color1), Opaque(v.color2)}
                                        : TextGradientPreset(v.gradIndex);
    layer.GradCount = int(layer.Gradcolors.size());
  }
  layer.SetTextureName(v.texture);
  // Position 0 turns the outline off and stores width 0; position 7 stores 3.5.
  layer.Iscontur = v.conturPosition > 0;
  layer.cnThick = float(v.conturPosition) / 2.0f;
  layer.CnColor = Opaque(v.conturColor);
  layer.Angle = v.angle;
}

void SetNewCaptionDefaults(TextLayer& layer, int canvasHeight) {
  layer.FontName = QStringLiteral("Arial");
  // A canvas 1080 high gives 108; one under 10 pixels gives 0.
  layer.FontHeight = canvasHeight / 10;
  layer.BackColor = 0xFFFFFFFF;
  layer.GradIndex = 0;
  layer.Gradcolors = {0xFFFFFFFF, 0xFFFFFF00};
  layer.GradCount = 2;
  layer.BackGround = bgGradient;
  layer.isshadow = true;
  layer.Iscontur = true;
  layer.cnThick = 2.0f;
  layer.CnColor = 0xFF7F7F7F;
  layer.style = 0;
}

}  // namespace tessello
