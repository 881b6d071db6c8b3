/*
 * Collects brush strokes, draws each onto the document's stage as it ends, and hands them over as
 * one history step. Begin resets the state, then BeginStroke, ExtendStroke and EndStroke build one
 * stroke in m_current. Finish marks the step as already on the stage because EndStroke has drawn
 * it.
 */
#include "externals/imaging/core/RetouchTool.h"

#include "externals/imaging/core/RetouchOp.h"

namespace vek::editor {

namespace P = ParamId;

void RetouchTool::Begin() {
  m_strokes.clear();
  m_inStroke = false;
  m_cloneSource.reset();
  m_cloneOffset.reset();
}

void RetouchTool::SetCloneSource(QPointF picturePoint) {
  m_cloneSource = picturePoint;
  m_cloneOffset.reset();
}

void RetouchTool::BeginStroke(QPointF picturePoint) {
  m_current = RetouchStroke();
  m_current.points = {picturePoint};
  // The size is a diameter on screen, so 40 at zoom 0.5 gives a radius of 40 picture pixels; the
  // floor prevents division by zero.
  m_current.radius = float(V(P::RetoucheSize) / 2.0 / std::max(1e-3, Host().ViewZoom()));
  m_current.hardness = float(V(P::RetoucheSoft)) / 100.0f;
  m_current.type = V(P::RetoucheType);
  m_inStroke = true;
}

void RetouchTool::ExtendStroke(QPointF picturePoint) {
  if (m_inStroke) m_current.points.push_back(picturePoint);
}

void RetouchTool::EndStroke() {
  if (!m_inStroke) return;
  m_inStroke = false;
  EditDocument& doc = Host().Document();
  StageImagePtr stage = doc.Stage();
  if (!stage) return;
  if (m_current.type == 1) {
    if (!m_cloneOffset) {
      if (!m_cloneSource) return;  // nothing to clone from yet
      // Source (100, 50) and a first point of (160, 50) give (-60, 0), which later strokes reuse.
      m_cloneOffset = *m_cloneSource - m_current.points.front();
    }
    m_current.sourceOffset = *m_cloneOffset;
  } else {
    m_current.sourceOffset = RetouchOp::FindHealSource(stage->Picture(), m_current);
  }
  // A zero offset would change no pixels, so such a stroke is not recorded.
  if (m_current.sourceOffset.isNull()) return;
  const RetouchStroke stroke = m_current;
  doc.EditPending(RetouchOp::AffectedArea(stroke, stage->Size()),
                  [&stroke](cv::Mat& picture) { RetouchOp::Apply(picture, stroke); });
  m_strokes.push_back(stroke);
  Host().ToolPreviewChanged();
}

ToolResult RetouchTool::Finish() {
  ToolResult r;
  m_inStroke = false;
  if (!m_strokes.empty()) {
    r.step = HistoryStep{RetouchStep{m_strokes}};
    r.alreadyOnStage = true;
  }
  m_strokes.clear();
  return r;
}

void RetouchTool::Discard() {
  m_inStroke = false;
  if (m_strokes.empty()) return;
  m_strokes.clear();
  Host().Document().DiscardPending();
  Host().ToolPreviewChanged();
}

}  // namespace vek::editor
