/*
 * Turns clicks into red-eye corrections that stay pending until the tool is applied or discarded.
 * Correct edits the document's pending picture and records the circle; Finish hands the recorded
 * circles over as one step, while Discard drops them along with the pending pixels.
 */
#include "externals/imaging/core/RedEyeTool.h"

#include <cmath>

#include "externals/imaging/core/RedEyeOp.h"

namespace vek::editor {

bool RedEyeTool::Correct(QPointF centre, std::optional<double> radius) {
  EditDocument& doc = Host().Document();
  StageImagePtr stage = doc.Stage();
  if (!stage) return false;
  // The size is in screen pixels, so it is halved and divided by the zoom: 32 at zoom 0.5 gives a
  // radius of 32 picture pixels.
  const RedEyeCircle circle{centre,
                            float(radius.value_or(V(ParamId::RedEyeSize) / 2.0 / std::max(1e-3, Host().ViewZoom())))};
  // Try on a copy of the area first, so a click that finds no red leaves no pending edit behind.
  const double r = circle.radius + 2;
  const cv::Rect area = cv::Rect(int(std::floor(centre.x() - r)), int(std::floor(centre.y() - r)),
                                 int(std::ceil(2 * r)) + 1, int(std::ceil(2 * r)) + 1) &
                        cv::Rect(cv::Point(), stage->Size());
  if (area.empty()) return false;
  cv::Mat trial = stage->Picture()(area).clone();
  RedEyeCircle local = circle;
  // The copy starts at the area's corner, so the circle moves with it.
  local.center -= QPointF(area.x, area.y);
  if (!RedEyeOp::Apply(trial, local)) return false;
  doc.EditPending(area, [&circle](cv::Mat& picture) { RedEyeOp::Apply(picture, circle); });
  m_circles.push_back(circle);
  Host().ToolPreviewChanged();
  return true;
}

ToolResult RedEyeTool::Finish() {
  ToolResult r;
  if (!m_circles.empty()) {
    r.step = HistoryStep{RedEyeStep{m_circles}};
    // Correct has already made these edits through EditPending.
    r.alreadyOnStage = true;
  }
  m_circles.clear();
  return r;
}

void RedEyeTool::Discard() {
  if (m_circles.empty()) return;
  m_circles.clear();
  Host().Document().DiscardPending();
  Host().ToolPreviewChanged();
}

}  // namespace vek::editor
