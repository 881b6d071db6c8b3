#pragma once

#include <opencv2/core.hpp>

#include "externals/imaging/core/AdjustmentValues.h"
#include "externals/imaging/core/ColorMath.h"

// The automatic corrections, computed on a small picture of the geometry stage (linear RGB). Each returns the
// values it chose; the caller turns them into one history step and reports them.

namespace vek::editor::AutoCorrections {

struct ToneResult {
  int exposure = 0;    // "Explosure"
  int saturation = 0;  // "Smart Saturation"
};
// Exposure from the log-average luminance (held back so the brightest 0.5 % do not blow out) and saturation from
// the mean colourfulness, both after the white balance in force.
ToneResult AutoTone(const cv::Mat& picture, const AdjustmentValues& current);

struct BrightnessContrastResult {
  int brightness = 0;
  int contrast = 0;
};
// Contrast that stretches the 0.5 %..99.5 % range of perceptual luminance towards 2 %..98 %, and brightness that
// brings the median to mid-grey, on the picture as the earlier adjustments leave it.
BrightnessContrastResult AutoBrightnessContrast(const cv::Mat& picture, const AdjustmentValues& current);

struct WhiteBalanceResult {
  bool found = false;
  int temperature = 0;
  int tint = 0;
};
// The illuminant estimated from near-neutral pixels of mid luminance (grey world on them), falling back to the
// brightest unclipped pixels.
WhiteBalanceResult AutoWhiteBalance(const cv::Mat& picture);

// Values that make the average of an area neutral (the white-balance picker).
WhiteBalanceResult NeutraliseSample(const Vec3& averageLinearRgb);

}  // namespace vek::editor::AutoCorrections
