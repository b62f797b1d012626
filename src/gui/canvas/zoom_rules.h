#pragma once
// The zoom rules of the canvas view: button and wheel steps, the slider and percentage box that
// show the zoom, and fitting the canvas into the view. The zoom is a single-precision factor; the
// user sees it as a whole percentage.

#include <QString>
#include <optional>

namespace tessello::zoom {

constexpr float kMin = 0.01f;
constexpr float kMax = 5.0f;
constexpr int kSliderMax = 20;
constexpr float kButtonStep = 0.85f;
constexpr float kWheelStep = 0.95f;

// One step in or out by the given factor (0.85 for the buttons, 0.95 for the wheel), within
// 0.01 .. 5.0. Because the percentage box turns every zoom into a whole percentage, a step that
// would round back to the same percentage moves by one percent instead, so zooming in from a
// small zoom is never stuck.
float StepIn(float z, float factor);
float StepOut(float z, float factor);

// The whole percentage shown for a zoom (halves to even).
int Percent(float z);
// The slider position that stands for a zoom: -20 for 0 %, 0 for 100 %, 20 for 500 %.
int SliderPosition(float z);
// The percentage a slider position stands for (never below 1).
int SliderPercent(int position);

// The percentage box: blanks and "%" removed; nullopt when nothing is left; otherwise the whole
// number, or -1 when the text is not one.
std::optional<int> ParseBoxText(const QString& text);
// The zoom that fits a canvas into a view with a margin, or nullopt for an empty canvas.
std::optional<float> FitZoom(int viewWidth, int viewHeight, int canvasWidth, int canvasHeight);

}  // namespace tessello::zoom
