#pragma once

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// The adjustment brush: strokes paint (or, with "EraseMode", erase) a soft mask through which the brush levels
// act on top of the background adjustments. Changing a level re-renders the painted area at once; applying makes
// the mask and the levels one history step.
class BrushTool : public EditorTool {
 public:
  using EditorTool::EditorTool;

  void ParamWritten(CommandParam* param, const QVariant& previous) override;
  void BeginStroke(QPointF picturePoint);
  void ExtendStroke(QPointF picturePoint);
  void EndStroke();
  bool HasPending() const override { return !m_strokes.empty() || m_inStroke; }
  // The pending mask and levels, in the current frame, while the tool runs.
  std::optional<BrushLayer> PendingLayer() const;
  BrushLevels Levels() const;
  void RequestEnd(bool apply) { emit Command().OnNeedRestart(apply); }

 protected:
  void Begin() override;
  ToolResult Finish() override;
  void Discard() override;

 private:
  BrushStroke NewStroke(QPointF at) const;

  std::vector<BrushStroke> m_strokes;
  BrushStroke m_current;
  bool m_inStroke = false;
};

}  // namespace vek::editor
