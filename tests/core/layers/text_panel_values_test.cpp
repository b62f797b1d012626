// The text panel's formulas between its controls and a caption layer's fields.

#include <gtest/gtest.h>

#include "core/layers/text_panel_values.h"

namespace tessello {
namespace {

TEST(TextPanelValues, SliderFormulas) {
  const struct {
    int position;
    float skewX;
  } skews[] = {{0, 1.5f}, {3, 0.0f}, {6, -1.5f}, {4, -0.5f}};
  for (const auto& s : skews) {
    EXPECT_EQ(SkewFromPosition(s.position), s.skewX) << s.position;
    EXPECT_EQ(SkewPosition(s.skewX), s.position) << s.position;
  }
  // The same layer receives the panel twice, so the second call must switch off the outline that
  // the first call turned on.
  TextLayer layer;
  TextPanelValues v;
  // The outline slider counts half-pixel steps: position 16 gives a thickness of 8, and position 0
  // turns the outline off.
  v.conturPosition = 16;
  ApplyTextPanel(v, layer);
  EXPECT_TRUE(layer.Iscontur);
  EXPECT_EQ(layer.cnThick, 8.0f);
  v.conturPosition = 0;
  ApplyTextPanel(v, layer);
  EXPECT_FALSE(layer.Iscontur);
  EXPECT_EQ(ConturPosition(true, 2.5f), 5);
  EXPECT_EQ(ConturPosition(false, 5.0f), 0) << "an outline that is off shows as off";
}

TEST(TextPanelValues, LayerToPanelAndBack) {
  TextLayer layer;
  layer.Text = "Надпись";
  layer.FontName = "DejaVu Sans";
  layer.FontHeight = 55;
  layer.style = fsItalic;
  layer.skewX = 1.0f;
  layer.isshadow = false;
  layer.BackGround = bgGradient;
  layer.GradIndex = 0;
  layer.Gradcolors = {0xFF102030, 0xFF405060};
  layer.Iscontur = true;
  layer.cnThick = 3.5f;
  layer.CnColor = 0xFF0000FF;
  layer.Angle = 270;
  // The second argument supplies what the layer does not say, such as the swatch colours for a
  // preset. Here a thickness of 3.5 shows as position 7, and an angle of 270 shows as -90.
  const TextPanelValues v = TextPanelFromLayer(layer, TextPanelValues{});
  EXPECT_EQ(v.text, "Надпись");
  EXPECT_EQ(v.fontHeight, 55);
  EXPECT_FALSE(v.bold);
  EXPECT_TRUE(v.italic);
  EXPECT_EQ(v.skewPosition, 1);
  EXPECT_EQ(v.color1, 0xFF102030u);
  EXPECT_EQ(v.color2, 0xFF405060u);
  EXPECT_EQ(v.conturPosition, 7);
  EXPECT_EQ(v.angle, -90);

  TextLayer copy;
  ApplyTextPanel(v, copy);
  EXPECT_EQ(copy.Text, layer.Text);
  EXPECT_EQ(copy.FontName, layer.FontName);
  EXPECT_EQ(copy.style, layer.style);
  EXPECT_EQ(copy.skewX, layer.skewX);
  EXPECT_EQ(copy.Gradcolors, layer.Gradcolors);
  EXPECT_EQ(copy.BackColor, 0xFF102030u) << "the plain colour follows the first gradient colour";
  EXPECT_EQ(copy.cnThick, 3.5f);
  EXPECT_EQ(copy.Angle, -90);
}

TEST(TextPanelValues, PresetsAndUnnamedColours) {
  TextLayer layer;
  layer.BackGround = bgGradient;
  layer.GradIndex = 2;
  layer.Gradcolors = TextGradientPreset(2);
  TextPanelValues shown;
  shown.color1 = 0xFFAABBCC;
  shown.color2 = 0xFF112233;
  // A preset names no swatch colours: the swatches keep theirs.
  TextPanelValues v = TextPanelFromLayer(layer, shown);
  EXPECT_EQ(v.color1, 0xFFAABBCCu);
  EXPECT_EQ(v.color2, 0xFF112233u);
  // Choosing preset 1 replaces the layer's gradient colours with that preset's own.
  v.gradIndex = 1;
  ApplyTextPanel(v, layer);
  EXPECT_EQ(layer.Gradcolors, TextGradientPreset(1));
  v.gradIndex = -1;  // no entry chosen: the colours stay
  v.fontName.clear();
  layer.FontName = "Some Face";
  ApplyTextPanel(v, layer);
  EXPECT_EQ(layer.Gradcolors, TextGradientPreset(1));
  EXPECT_EQ(layer.FontName, "Some Face") << "a face not in the list is kept";
}

TEST(TextPanelValues, NewCaptionFontHeightIsATenthOfTheCanvas) {
  for (auto [height, font] : {std::pair{768, 76}, {9, 0}}) {
    TextLayer layer;
    // The font height is the canvas height divided by ten and truncated: 768 gives 76 and 9 gives
    // 0.
    SetNewCaptionDefaults(layer, height);
    EXPECT_EQ(layer.FontHeight, font);
    EXPECT_EQ(layer.Gradcolors, (std::vector<Color32>{0xFFFFFFFF, 0xFFFFFF00}));
    EXPECT_EQ(layer.cnThick, 2.0f);
    EXPECT_EQ(layer.shug, 45);
  }
}

}  // namespace
}  // namespace tessello
