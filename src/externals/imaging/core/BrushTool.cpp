/*
 * Collects brush strokes while the tool runs and hands them on as a preview layer or as one
 * history step. BeginStroke, ExtendStroke and EndStroke build m_current, which joins m_strokes
 * when the stroke ends. The brush levels are not kept with a stroke: PendingLayer and Finish read
 * them afresh, so one set governs the whole mask.
 */
#include "externals/imaging/core/BrushTool.h"

namespace vek::editor {

namespace P = ParamId;

void BrushTool::Begin() {
  m_strokes.clear();
  m_inStroke = false;
}

BrushLevels BrushTool::Levels() const {
  BrushLevels l;
  l.brightness = V(P::BrushBrightness);
  l.contrast = V(P::BrushContrast);
  l.blur = V(P::BrushBlur);
  l.sharpen = V(P::BrushSharpen);
  l.saturation = V(P::BrushSaturation);
  l.type = V(P::BrushType);
  l.posterize = V(P::BrushPosterize);
  l.glow = V(P::BrushGlow);
  l.gamma = V(P::BrushGamma);
  return l;
}

BrushStroke BrushTool::NewStroke(QPointF at) const {
  BrushStroke s;
  s.points = {at};
  // Half the brush size divided by the zoom: size 40 at zoom 0.5 gives 20 / 0.5 = 40. The floor of
  // 0.001 keeps a zoom of zero from dividing by zero.
  s.radius = float(V(P::BrushSize) / 2.0 / std::max(1e-3, Host().ViewZoom()));
  s.hardness = float(V(P::BrushSoft)) / 100.0f;
  s.flow = float(V(P::BrushLevel)) / 100.0f;
  s.erase = V(P::EraseMode) != 0;
  return s;
}

void BrushTool::ParamWritten(CommandParam* param, const QVariant& previous) {
  (void)previous;
  // Levels act on what is painted already; size, softness, flow and mode only on the next stroke.
  switch (param->Id()) {
    case P::BrushBrightness:
    case P::BrushContrast:
    case P::BrushBlur:
    case P::BrushSharpen:
    case P::BrushSaturation:
    case P::BrushType:
    case P::BrushPosterize:
    case P::BrushGlow:
    case P::BrushGamma:
      if (HasPending()) Host().ToolPreviewChanged();
      break;
    default: break;
  }
}

void BrushTool::BeginStroke(QPointF picturePoint) {
  m_current = NewStroke(picturePoint);
  m_inStroke = true;
  Host().ToolPreviewChanged();
}

void BrushTool::ExtendStroke(QPointF picturePoint) {
  if (!m_inStroke) return;
  m_current.points.push_back(picturePoint);
  Host().ToolPreviewChanged();
}

void BrushTool::EndStroke() {
  if (!m_inStroke) return;
  m_inStroke = false;
  m_strokes.push_back(m_current);
  Host().ToolPreviewChanged();
}

std::optional<BrushLayer> BrushTool::PendingLayer() const {
  if (!HasPending()) return std::nullopt;
  BrushLayer layer;
  layer.levels = Levels();
  auto add = [&layer](const BrushStroke& s) {
    layer.strokes.push_back({s.points, s.radius, s.hardness, s.flow, s.erase});
  };
  for (const BrushStroke& s : m_strokes) add(s);
  // The stroke still being drawn goes last, since EndStroke has yet to move it into m_strokes.
  if (m_inStroke) add(m_current);
  return layer;
}

ToolResult BrushTool::Finish() {
  ToolResult r;
  if (m_inStroke) EndStroke();
  // Erase strokes alone have no paint to take away from, so they yield a result without a step.
  const bool painted = std::any_of(m_strokes.begin(), m_strokes.end(), [](const BrushStroke& s) { return !s.erase; });
  if (painted) r.step = HistoryStep{BrushStep{m_strokes, Levels()}};
  m_strokes.clear();
  return r;
}

void BrushTool::Discard() {
  // Read before clearing, as HasPending looks at the very members reset below.
  const bool had = HasPending();
  m_strokes.clear();
  m_inStroke = false;
  if (had) Host().ToolPreviewChanged();
}

}  // namespace vek::editor
