/*
 * Holds the fixed descriptions of the adjustment sliders and answers lookups by tag, slider name
 * or edit name with a pointer into that one table. The lookups share a linear search and return
 * null when nothing matches. Two further lists, the reload order and the tool slider steps, are
 * kept by hand beside the table and tied to it only through tag numbers, so a new row does not
 * enter them by itself.
 */
#include "mainwindow/AdjustmentSliderTable.h"

namespace {

using S = SliderEditScale;
using X = SliderExitRule;

// Values are matched to the struct's fields by position, so swapping two neighbouring integers
// still compiles. The exit rules follow from how coarse a slider is: contrast with maximum 25
// moves 4 percent per position, so position 10 shows 40 and a typed 41 to 43 may stay; the colour
// sliders with maximum 50 move 2 percent, so one beyond may stay. Fill light at position 127 of
// 255 shows 49, while its exit rule computes 12800 / 255, about 50.2. The pick area starts at 3
// and so shows 5, within 1 to 9.
const std::vector<AdjustmentSliderRow> kRows = {
    {"White Balance", "slTemperature", 24, "Temperature", "eTemperature", -100, 100, 0, S::Percent,
     "slider_temperature_medium", "", 1, true, X::Percent, false},
    {"White Balance", "slTint", 58, "White Balance Level", "eTint", -100, 100, 0, S::Percent,
     "slider_greenmagenta_medium", "", 0, true, X::Percent, false},
    {"White Balance", "slPickArea", 59, "White Balance Pick Area Size", "ePickArea", 1, 5, 3, S::PickArea,
     "slider_medium", "", 0, false, X::PickArea, false},
    {"Tone Corrections", "slBlacks", 26, "Black", "eBlacks", 0, 255, 0, S::Percent, "slider_blacks_medium", "", 1,
     true, X::OneUp, false},
    {"Tone Corrections", "slLight", 27, "Fill Light", "eLight", 0, 255, 0, S::Percent, "slider_blackwhite_medium", "",
     3, true, X::FillLight, false},
    {"Tone Corrections", "slExposure", 29, "Explosure", "eExposure", -4, 4, 0, S::Exposure,
     "slider_blackwhite_medium", "slider_A_blackwhite_medium", 1, true, X::Exposure, false},
    {"Tone Corrections", "slRecovery", 28, "Recovery", "eRecovery", 0, 255, 0, S::Percent,
     "slider_whiteblack_medium", "", 4, true, X::Percent, false},
    {"Tone Corrections", "slSaturation", 22, "Smart Saturation", "eSaturation", -100, 100, 0, S::Percent,
     "slider_saturation_medium", "slider_A_saturation_medium", 1, true, X::Percent, false},
    {"Brightness/Contrast", "slBrightness", 14, "Brightness", "eBrightness", -255, 255, 0, S::Percent,
     "slider_blackwhite_medium", "slider_A_blackwhite_medium", 1, true, X::OneStep, false},
    {"Brightness/Contrast", "slContrast", 15, "Contrast", "eContrast", -25, 25, 0, S::Percent,
     "slider_contrast_medium", "slider_A_contrast_medium", 1, true, X::ContrastStep, true},
    {"Color Balance", "slRed", 18, "Red", "eRed", -50, 50, 0, S::Percent, "slider_cyanred_medium", "", 1, true,
     X::OneStep, true},
    {"Color Balance", "slGreen", 19, "Green", "eGreen", -50, 50, 0, S::Percent, "slider_magentagreen_medium", "", 1,
     true, X::OneStep, true},
    {"Color Balance", "slBlue", 20, "Blue", "eBlue", -50, 50, 0, S::Percent, "slider_yellowblue_medium", "", 1, true,
     X::OneStep, true},
    {"Detail", "slSharpening", 37, "Detailing", "eSharpLevel", -100, 100, 0, S::Percent, "slider_contrast_medium", "",
     1, true, X::Position, false},
    {"Smart Corrections", "slClarity", 62, "Smart Clarity", "eClarity", -100, 100, 0, S::Percent,
     "slider_contrast_medium", "", 0, false, X::OneStep, false},
    {"Smart Corrections", "slVibrance", 63, "Smart Vibrance", "eVibrance", -100, 100, 0, S::Percent, "slider_medium",
     "", 0, false, X::OneUp, false},
    {"Vignettes", "slAmount", 54, "Vignette Amount", "eAmount", -100, 100, 0, S::Percent, "slider_medium", "", 0,
     false, X::OneStep, false},
    {"Vignettes", "slMidpoint", 55, "Vignette MidPoint", "eMidpoint", -100, 100, 0, S::Percent, "slider_medium", "", 0,
     false, X::OneStep, false},
    {"Vignettes", "slRoundness", 56, "Vignette Roundness", "eRoundness", -100, 100, 0, S::Percent, "slider_medium", "",
     0, false, X::OneStep, false},
    {"Vignettes", "slFeather", 57, "Vignette Feather", "eFeather", 0, 100, 0, S::Percent, "slider_medium", "", 0,
     false, X::OneStep, false},
};

// Returns the first match, so tags and names must stay unique. The pointer remains valid because
// the table is constant and lives as long as the program. The table is filled during static
// initialisation, so static initialisers in other source files must not rely on it.
template <typename Match>
const AdjustmentSliderRow* Find(Match match) {
  for (const AdjustmentSliderRow& row : kRows)
    if (match(row)) return &row;
  return nullptr;
}

}  // namespace

const std::vector<AdjustmentSliderRow>& AdjustmentSliderTable::Rows() { return kRows; }

// The tool slider tags (1, 5, 8, 10, 36, 38) have no row here and give null.
const AdjustmentSliderRow* AdjustmentSliderTable::ByTag(int tag) {
  return Find([tag](const AdjustmentSliderRow& row) { return row.tag == tag; });
}

// The comparison is exact, including letter case.
const AdjustmentSliderRow* AdjustmentSliderTable::BySlider(const QString& sliderName) {
  return Find([&](const AdjustmentSliderRow& row) { return sliderName == QLatin1String(row.slider); });
}

const AdjustmentSliderRow* AdjustmentSliderTable::ByEdit(const QString& editName) {
  return Find([&](const AdjustmentSliderRow& row) { return editName == QLatin1String(row.edit); });
}

// This differs from the table's order: the colour sliders 18 to 20 come first, and 28 is read
// before 29. Tag 59, the pick area, is the one row left out. A new row whose value should be
// reloaded needs its tag added here too.
const std::vector<int>& AdjustmentSliderTable::ReloadOrder() {
  static const std::vector<int> order = {18, 19, 20, 22, 24, 58, 26, 27, 28, 29, 14, 15, 37, 54, 55, 56, 57, 62, 63};
  return order;
}

// None of these tags occurs in the main table, so a tag identifies either an adjustment slider or
// a tool slider, not both.
const std::vector<AdjustmentSliderTable::ToolStep>& AdjustmentSliderTable::ToolSteps() {
  static const std::vector<ToolStep> steps = {{1, "slStampSize"}, {5, "slCropAngle"}, {8, "slRedEyeSize"},
                                              {10, "slBrushSize"}, {36, "slSoftness"}, {38, "slBrushSoft"}};
  return steps;
}
