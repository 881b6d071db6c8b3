/*
 * Prepares the shared inputs of a render once, then runs the adjustment kernel over a requested
 * rectangle. Prepare builds the plan, the luminance maps, the blurred and high-pass pictures where
 * needed, and a raster per brush layer; Run only reads them. Render and RenderAll do both in one
 * call.
 */
#include "externals/imaging/core/StageRenderer.h"

#include "externals/imaging/core/LuminanceMaps.h"

namespace vek::editor::StageRenderer {

namespace {

// In full-resolution pixels: a blur of 25 gives 5, and a layer with glow but no blur gets 8.
float BrushBlurSigma(const BrushLevels& l) { return l.blur > 0 ? float(l.blur) / 50.0f * 10.0f : 8.0f; }

}  // namespace

BrushRaster Rasterise(const BrushLayer& layer, StageImage& stage) {
  BrushRaster raster;
  raster.levels = layer.levels;
  const cv::Rect frame(cv::Point(), stage.Size());
  const QTransform toStage = QTransform::fromScale(stage.Scale(), stage.Scale());
  std::vector<DabRasterizer::Stroke> strokes;
  cv::Rect box;
  for (const DabRasterizer::Stroke& s : layer.strokes) {
    strokes.push_back(DabRasterizer::Transformed(s, toStage));
    // Erase strokes are still painted below in their original order, but do not widen the box, so
    // a layer of erase strokes alone returns an empty raster.
    if (s.erase) continue;
    const cv::Rect b = DabRasterizer::Bounds(strokes.back(), frame);
    box = box.empty() ? b : (box | b);
  }
  if (box.empty()) return raster;
  cv::Mat mask(box.size(), CV_32F, cv::Scalar(0));
  for (const DabRasterizer::Stroke& s : strokes) DabRasterizer::Paint(s, mask, box.tl());
  mask.convertTo(raster.mask, CV_8U, 255.0);
  raster.box = box;
  const BrushLevels& l = layer.levels;
  if (l.blur || l.glow) raster.blurred = stage.Blurred(BrushBlurSigma(l))(box);
  if (l.sharpen) raster.highPass = stage.HighPass()(box);
  return raster;
}

bool Prepared::Prepare(const RenderSources& sources, const std::atomic<bool>* cancel) {
  if (!sources.stage || sources.stage->Picture().empty()) return false;
  StageImage& stage = *sources.stage;
  m_plan = AdjustmentPlan::Build(sources.values);
  const AdjustmentPlan& plan = m_plan;
  m_in = RenderInputs();
  RenderInputs& in = m_in;
  // Points into this object, which is why Prepared cannot be copied: a copy would refer to the
  // other object's plan.
  in.plan = &m_plan;
  in.source = stage.Picture();
  LuminanceMaps::Build(sources.analysis, plan, in.fillGain, in.clarityBase);
  if (plan.blurSigma > 0.0f) in.blurred = stage.Blurred(plan.blurSigma);
  if (plan.sharpen != 0.0f) in.highPass = stage.HighPass();
  for (const BrushLayer& layer : sources.brushes) {
    if (cancel && cancel->load()) return false;
    BrushRaster raster = Rasterise(layer, stage);
    if (!raster.box.empty()) in.brushes.push_back(std::move(raster));
  }
  return true;
}

bool Prepared::Run(const cv::Rect& roi, OutputDepth depth, cv::Mat& out, const std::atomic<bool>* cancel) const {
  // The plan pointer is null until Prepare sets it. A cancelled Prepare leaves it set with brushes
  // possibly absent, so check Prepare's result before running, as Render does.
  return m_in.plan && RenderAdjustments(m_in, roi, depth, out, cancel);
}

bool Render(const RenderSources& sources, const cv::Rect& roi, OutputDepth depth, cv::Mat& out,
            const std::atomic<bool>* cancel) {
  Prepared prepared;
  return prepared.Prepare(sources, cancel) && prepared.Run(roi, depth, out, cancel);
}

bool RenderAll(const RenderSources& sources, OutputDepth depth, cv::Mat& out, const std::atomic<bool>* cancel) {
  if (!sources.stage) return false;
  return Render(sources, cv::Rect(cv::Point(), sources.stage->Size()), depth, out, cancel);
}

}  // namespace vek::editor::StageRenderer
