#pragma once

#include "externals/imaging/core/ColorMath.h"

// White balance as an assumed scene illuminant. Temperature 0 and tint 0 keep the picture as shot (the decoders
// deliver it balanced to D65). A positive temperature assumes a bluer light and so warms the picture; a positive
// tint assumes a greener light and so adds magenta. Temperature is spaced evenly in log-mired: ±100 spans about
// 2650 K .. 16000 K; tint ±100 moves the white ±0.02 off the Planckian locus.

namespace vek::editor::WhiteBalance {

Chromaticity SceneWhite(double temperature, double tint);
// Linear-RGB matrix that neutralises the assumed illuminant; exactly the identity at (0, 0).
Mat3 Matrix(int temperature, int tint);
// The temperature value that assumes a light of the given colour temperature.
int TemperatureForKelvin(double kelvin);
// Values that make a colour of this linear RGB neutral; clamped to the ranges. False for black or invalid input.
bool SolveNeutral(const Vec3& linearRgb, int& temperature, int& tint);
// Values of a preset (2..7 name a light); false for presets that set nothing by themselves (0 as shot is (0, 0)
// and returns true; 1 auto and 8 custom return false).
bool PresetValues(int preset, int& temperature, int& tint);

}  // namespace vek::editor::WhiteBalance
