/*
 * Turns left-button drags into strokes of the brush or the retouch tool and draws the round
 * outline at the mouse. A press begins a stroke, moves extend it and the release ends it; each
 * step is passed to the engine's tool and mirrored in m_points. Those points are picture pixels,
 * so painting maps them back through the geometry, while m_mouse stays in view pixels and is drawn
 * as it is.
 */
#include "externals/imaging/widgets/StrokeInteraction.h"

#include "externals/imaging/core/BrushTool.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/RetouchTool.h"
#include "externals/imaging/widgets/BrushOutline.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vek::editor {

bool StrokeInteraction::IsBrush() const { return m_commandId == CommandId::Brush; }

double StrokeInteraction::DiameterInView() {
  ImageEditorEngine& e = Host().Engine();
  // The tools take their size in screen pixels, so the outline is that size whatever the zoom.
  return IsBrush() ? e.Brush()->Command().Value(ParamId::BrushSize) : e.Retouch()->Command().Value(ParamId::RetoucheSize);
}

void StrokeInteraction::Begin(QPointF p) {
  m_stroking = true;
  m_points = {p};
  if (IsBrush()) Host().Engine().Brush()->BeginStroke(p);
  else Host().Engine().Retouch()->BeginStroke(p);
}

void StrokeInteraction::Extend(QPointF p) {
  m_points.push_back(p);
  if (IsBrush()) Host().Engine().Brush()->ExtendStroke(p);
  else Host().Engine().Retouch()->ExtendStroke(p);
}

// Does nothing without a stroke in progress, so Enter can call it whether or not the button is
// still down.
void StrokeInteraction::End() {
  if (!m_stroking) return;
  m_stroking = false;
  if (IsBrush()) Host().Engine().Brush()->EndStroke();
  else Host().Engine().Retouch()->EndStroke();
  m_points.clear();
}

bool StrokeInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ControlModifier)) return false;
  const QPointF at = Host().Geometry().ToPicture(event->position());
  m_mouse = event->position();
  // Setting the source returns before Begin, so the drag that may follow paints nothing. With the
  // brush, Alt has no meaning here and the press starts an ordinary stroke.
  if (!IsBrush() && event->modifiers().testFlag(Qt::AltModifier)) {
    Host().Engine().Retouch()->SetCloneSource(at);
    Host().RequestRepaint();
    return true;
  }
  Begin(at);
  Host().RequestRepaint();
  return true;
}

bool StrokeInteraction::Move(QMouseEvent* event) {
  m_mouse = event->position();
  if (m_stroking) {
    // The distance is taken from the last point kept, not the last mouse position, so a slow drag
    // adds up until it counts. At scale 0.5, a step of 1 across and 0.5 down in picture pixels
    // gives 1.5 * 0.5 = 0.75 and is dropped.
    const QPointF at = Host().Geometry().ToPicture(event->position());
    // Sub-pixel jitter adds points but no paint.
    if (m_points.empty() || (at - m_points.back()).manhattanLength() * Host().Geometry().Scale() >= 1.0) Extend(at);
  }
  Host().RequestRepaint();
  // Without a stroke the move is reported as not taken, though the outline has followed it.
  return m_stroking;
}

bool StrokeInteraction::Release(QMouseEvent* event) {
  if (!m_stroking || event->button() != Qt::LeftButton) return false;
  End();
  Host().RequestRepaint();
  return true;
}

bool StrokeInteraction::DoubleClick(QMouseEvent* event) {
  // A quick second click paints again; it is not the host's double-click.
  return Press(event);
}

bool StrokeInteraction::Key(QKeyEvent* event) {
  if (!IsBrush()) return false;
  switch (event->key()) {
    // The open stroke is ended before the request to apply, so that it is complete by then.
    case Qt::Key_Return: case Qt::Key_Enter: End(); Host().Engine().Brush()->RequestEnd(true); return true;
    case Qt::Key_Escape: Abort(); Host().Engine().Brush()->RequestEnd(false); return true;
    default: return false;
  }
}

void StrokeInteraction::Leave() {
  m_mouse.reset();
  Host().RequestRepaint();
}

// Forgets the stroke here without calling the tool's EndStroke; a later button release then finds
// no stroke and is not taken.
void StrokeInteraction::Abort() {
  m_stroking = false;
  m_points.clear();
}

void StrokeInteraction::Paint(QPainter& painter) {
  const ViewGeometry& g = Host().Geometry();
  const double diameter = DiameterInView();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (!IsBrush()) {
    RetouchTool* tool = Host().Engine().Retouch();
    if (m_stroking && m_points.size() > 1) {
      // The stroke is healed when it ends: until then show where it went.
      QPainterPath path(g.ToView(m_points.front()));
      for (size_t i = 1; i < m_points.size(); ++i) path.lineTo(g.ToView(m_points[i]));
      painter.setPen(QPen(QColor(255, 255, 255, 90), diameter, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawPath(path);
    }
    // With the source at (100, 50) and a stroke begun at (300, 80), the offset is (-200, -30);
    // once the stroke reaches (310, 90), the mark stands at (110, 60). Between strokes a known
    // offset is applied to the mouse position instead, and without an offset or a mouse the mark
    // stays on the source point.
    if (tool->Command().Value(ParamId::RetoucheType) == 1) {
      // The source follows the brush at the offset the first stroke from a new source point fixes.
      std::optional<QPointF> offset = tool->CloneOffset();
      if (!offset && m_stroking && !m_points.empty() && tool->CloneSource()) offset = *tool->CloneSource() - m_points.front();
      std::optional<QPointF> source = tool->CloneSource();
      if (offset && m_stroking && !m_points.empty()) source = m_points.back() + *offset;
      else if (offset && m_mouse) source = g.ToPicture(*m_mouse) + *offset;
      if (source) BrushOutline::PaintSource(painter, g.ToView(*source), diameter);
    }
  }
  const bool erasing = IsBrush() && Host().Engine().Brush()->Command().Value(ParamId::EraseMode) != 0;
  if (m_mouse) BrushOutline::PaintCircle(painter, *m_mouse, diameter, erasing);
  painter.restore();
}

}  // namespace vek::editor
