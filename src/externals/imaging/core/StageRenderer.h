#pragma once

#include <QtGlobal>
#include <vector>

#include "externals/imaging/core/AdjustmentKernel.h"
#include "externals/imaging/core/DabRasterizer.h"
#include "externals/imaging/core/StageImage.h"

namespace vek::editor {

// A brush application in the coordinates of the current full-resolution frame.
struct BrushLayer {
  std::vector<DabRasterizer::Stroke> strokes;
  BrushLevels levels;
};

// Everything one render reads. Copies share pixels; the render itself never writes to them.
struct RenderSources {
  StageImagePtr stage;  // at the render resolution
  cv::Mat analysis;     // the frame at the size of the large-radius maps
  AdjustmentValues values;
  std::vector<BrushLayer> brushes;
};

namespace StageRenderer {

// A render prepared once (the adjustment tables, the large-radius maps, the brush masks) and run over several parts
// of the frame: the strips of a save.
class Prepared {
 public:
  Prepared() = default;
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;

  bool Prepare(const RenderSources& sources, const std::atomic<bool>* cancel = nullptr);
  bool Run(const cv::Rect& roi, OutputDepth depth, cv::Mat& out, const std::atomic<bool>* cancel = nullptr) const;

 private:
  AdjustmentPlan m_plan;
  RenderInputs m_in;
};

// Renders `roi` of the stage with the adjustments and brushes into `out` (8-bit B,G,R,A or 16-bit R,G,B,A).
bool Render(const RenderSources& sources, const cv::Rect& roi, OutputDepth depth, cv::Mat& out,
            const std::atomic<bool>* cancel = nullptr);
// The whole stage.
bool RenderAll(const RenderSources& sources, OutputDepth depth, cv::Mat& out,
               const std::atomic<bool>* cancel = nullptr);
// One brush layer rasterised at the stage's resolution (exposed for tests of the mask).
BrushRaster Rasterise(const BrushLayer& layer, StageImage& stage);

}  // namespace StageRenderer

}  // namespace vek::editor
