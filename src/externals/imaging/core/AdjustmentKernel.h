#pragma once

#include <atomic>
#include <opencv2/core.hpp>
#include <vector>

#include "externals/imaging/core/AdjustmentPlan.h"
#include "externals/imaging/core/HistoryStep.h"

namespace vek::editor {

// One brush application rasterised at the render resolution: its mask over a box of the frame and the
// neighbourhood data its blur, glow and sharpening need.
struct BrushRaster {
  cv::Rect box;  // in frame pixels
  cv::Mat mask;  // CV_8U, box-sized
  BrushLevels levels;
  float flowScale = 1.0f;
  cv::Mat blurred;   // CV_32FC3, box-sized; empty unless blur or glow
  cv::Mat highPass;  // CV_32F, box-sized; empty unless sharpening
};

// What one render of the adjustments reads. All full-size buffers are at the render resolution and cover the whole
// frame; the small maps cover the whole frame at their own resolution and are sampled bilinearly.
struct RenderInputs {
  const AdjustmentPlan* plan = nullptr;
  cv::Mat source;       // CV_32FC3 linear RGB
  cv::Mat blurred;      // CV_32FC3; replaces source when the plan blurs
  cv::Mat highPass;     // CV_32F perceptual luminance detail; needed when the plan sharpens
  cv::Mat fillGain;     // CV_32F small map
  cv::Mat clarityBase;  // CV_32F small map of blurred perceptual luminance
  std::vector<BrushRaster> brushes;
};

enum class OutputDepth { Bgra8, Rgba16 };

// Applies the adjustments to `roi` of the frame and writes sRGB pixels: CV_8UC4 in B,G,R,A byte order (the layout
// of QImage::Format_RGB32) or CV_16UC4 in R,G,B,A order (QImage::Format_RGBA64). `out` is (re)allocated to the
// roi's size unless it already has it. False when cancelled or the inputs do not fit.
bool RenderAdjustments(const RenderInputs& in, const cv::Rect& roi, OutputDepth depth, cv::Mat& out,
                       const std::atomic<bool>* cancel = nullptr);

// The per-pixel stages shared by the kernel and the small-map builders, so that maps and pixels agree.
void ApplyColourAndRecovery(const AdjustmentPlan& plan, float& r, float& g, float& b);
float ToneEncodedLuminance(const AdjustmentPlan& plan, float linearLuminance);

}  // namespace vek::editor
