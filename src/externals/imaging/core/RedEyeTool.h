#pragma once

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// Red-eye correction: each click corrects the pupil inside a circle of "Size" screen pixels; applying the tool
// makes the corrections one history step.
class RedEyeTool : public EditorTool {
 public:
  using EditorTool::EditorTool;

  // A click at the circle's centre; a drag gives its own radius (in picture pixels). False when nothing red was
  // found there.
  bool Correct(QPointF centre, std::optional<double> radius = std::nullopt);
  bool HasPending() const override { return !m_circles.empty(); }

 protected:
  void Begin() override { m_circles.clear(); }
  ToolResult Finish() override;
  void Discard() override;

 private:
  std::vector<RedEyeCircle> m_circles;
};

}  // namespace vek::editor
