#pragma once

#include <opencv2/core.hpp>

#include "externals/imaging/core/AdjustmentPlan.h"

namespace vek::editor {

// The large-radius parts of the adjustments (fill light, clarity) work on a small picture of the frame: blurring
// there costs the same whatever the radius, and the proxy and the full-resolution render share the same maps, so
// the preview shows what the saved picture gets.
namespace LuminanceMaps {

// Size of the analysis picture for a frame: long side about 384 pixels, never larger than the frame.
cv::Size MapSize(cv::Size frame);
// The analysis picture of a frame's linear RGB pixels: an area average at MapSize (a copy when the frame is small).
cv::Mat AnalysisOf(const cv::Mat& frame);
// The fill-light gain and the clarity base for an analysis picture (CV_32FC3 linear, MapSize of the frame).
// Either output is left empty when its adjustment is off.
void Build(const cv::Mat& analysis, const AdjustmentPlan& plan, cv::Mat& fillGain, cv::Mat& clarityBase);

}  // namespace LuminanceMaps

// Fine detail of perceptual luminance (the picture minus its blur) at `sigma` pixels, for sharpening.
cv::Mat BuildHighPass(const cv::Mat& linearRgb, float sigma);
// A Gaussian blur of a linear RGB picture, or a plain copy for sigma < 0.3.
cv::Mat BuildBlurred(const cv::Mat& linearRgb, float sigma);
// Perceptual luminance of a linear RGB picture (CV_32F).
cv::Mat PerceptualLuminance(const cv::Mat& linearRgb);

}  // namespace vek::editor
