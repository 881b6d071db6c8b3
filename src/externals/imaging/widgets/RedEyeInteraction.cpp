/*
 * Turns a left click, or a drag outwards from the pupil's centre, into one red-eye correction.
 * Press records the centre, Move follows the mouse, and Release measures the distance between them
 * and calls the tool. A set m_pressAt marks the drag as under way, and Paint uses it to choose
 * between the dragged circle and the tool's own.
 */
#include "externals/imaging/widgets/RedEyeInteraction.h"

#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/RedEyeTool.h"
#include "externals/imaging/widgets/BrushOutline.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vek::editor {

namespace {
// Below this a drag is a click that slipped.
constexpr double kMinDragRadius = 4;
}

// Gives 0 once Leave has cleared the mouse, so Paint draws no circle until the mouse is back.
double RedEyeInteraction::DragRadius() const {
  if (!m_pressAt || !m_mouse) return 0;
  return std::hypot(m_mouse->x() - m_pressAt->x(), m_mouse->y() - m_pressAt->y());
}

bool RedEyeInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ControlModifier)) return false;
  m_pressAt = m_mouse = event->position();
  Host().RequestRepaint();
  return true;
}

bool RedEyeInteraction::Move(QMouseEvent* event) {
  m_mouse = event->position();
  Host().RequestRepaint();
  return m_pressAt.has_value();
}

bool RedEyeInteraction::Release(QMouseEvent* event) {
  if (!m_pressAt || event->button() != Qt::LeftButton) return false;
  m_mouse = event->position();
  const ViewGeometry& g = Host().Geometry();
  const QPointF centre = g.ToPicture(*m_pressAt);
  // Taken before the reset below, because DragRadius reads m_pressAt.
  const double radius = DragRadius();
  m_pressAt.reset();
  RedEyeTool* tool = Host().Engine().RedEye();
  // The drag is measured in view pixels and the tool works on the picture: 30 view pixels at a
  // scale of 2 are a radius of 15.
  if (radius >= kMinDragRadius) tool->Correct(centre, radius / g.Scale());
  else tool->Correct(centre);
  Host().RequestRepaint();
  return true;
}

bool RedEyeInteraction::DoubleClick(QMouseEvent* event) { return Press(event); }

void RedEyeInteraction::Leave() {
  m_mouse.reset();
  Host().RequestRepaint();
}

void RedEyeInteraction::Paint(QPainter& painter) {
  if (m_pressAt && DragRadius() >= kMinDragRadius) {
    BrushOutline::PaintCircle(painter, *m_pressAt, 2 * DragRadius());
    return;
  }
  if (m_mouse) BrushOutline::PaintCircle(painter, *m_mouse, Host().Engine().RedEye()->Command().Value(ParamId::RedEyeSize));
}

}  // namespace vek::editor
