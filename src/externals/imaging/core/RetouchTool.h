#pragma once

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// Healing (type 0) and cloning (type 1) with a round brush of "Size" screen pixels and edge hardness "Soft".
// Each finished stroke is drawn onto the picture at once as a pending edit; applying the tool makes all of them one
// history step. A heal stroke finds its source when it ends; a clone stroke takes its source from the point set
// with SetCloneSource, keeping the same offset for the following strokes until a new source is set.
class RetouchTool : public EditorTool {
 public:
  using EditorTool::EditorTool;

  void SetCloneSource(QPointF picturePoint);
  void BeginStroke(QPointF picturePoint);
  void ExtendStroke(QPointF picturePoint);
  void EndStroke();
  bool HasPending() const override { return !m_strokes.empty(); }
  const std::vector<RetouchStroke>& Strokes() const { return m_strokes; }
  // Where cloning takes its pixels from: the point set last, and once a stroke used it, the offset kept.
  std::optional<QPointF> CloneSource() const { return m_cloneSource; }
  std::optional<QPointF> CloneOffset() const { return m_cloneOffset; }

 protected:
  void Begin() override;
  ToolResult Finish() override;
  void Discard() override;

 private:
  std::vector<RetouchStroke> m_strokes;
  RetouchStroke m_current;
  bool m_inStroke = false;
  std::optional<QPointF> m_cloneSource;
  std::optional<QPointF> m_cloneOffset;
};

}  // namespace vek::editor
