#pragma once
// What the text panel shows of a caption layer, as plain values, and the formulas between them
// and the layer's fields, so the panel's window only moves values between controls and this.

#include <QString>

#include "core/layers/text_layer.h"

namespace tessello {

struct TextPanelValues {
  QString text;
  // The face chosen in the font list; empty when the layer's face is not in the list.
  QString fontName;
  int fontHeight = 0;
  bool bold = false, italic = false;
  int skewPosition = 3;  // slider 0..6
  bool shadow = false;
  TextFill fill = bgGradient;
  Color32 color1 = 0xFFFFFFFF;  // the plain colour and the first custom gradient colour
  Color32 color2 = 0xFFFFFF00;  // the second custom gradient colour
  int gradIndex = 0;            // -1: no preset chosen
  QString texture;
  int conturPosition = 0;  // slider 0..16
  Color32 conturColor = 0xFF7F7F7F;
  int angle = 0;
};

// skewX = (3 - position) / 2, and back.
float SkewFromPosition(int position);
int SkewPosition(float skewX);
// The outline slider gives half its position as the width; 0 turns the outline off.
int ConturPosition(bool Iscontur, float cnThick);

// The panel filled from a layer. The swatch colours the layer does not name (a gradient preset,
// a texture) keep their values from `shown`, the panel as it stands.
TextPanelValues TextPanelFromLayer(const TextLayer& layer, const TextPanelValues& shown);
// The panel written into a layer, in the order the fields depend on each other; the layer is
// not rendered. An empty font name keeps the layer's face.
void ApplyTextPanel(const TextPanelValues& values, TextLayer& layer);

// The fields of a new caption on a canvas of this height (the text is the caller's).
void SetNewCaptionDefaults(TextLayer& layer, int canvasHeight);

}  // namespace tessello
