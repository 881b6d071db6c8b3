#pragma once

#include <QPointF>

class QPainter;

namespace vek::editor::BrushOutline {

// The round outline of a brush-like tool at the mouse, drawn light over dark so it shows on any picture.
// `dashed` for a brush that erases.
void PaintCircle(QPainter& painter, QPointF centre, double diameter, bool dashed = false);
// The clone source: a dashed circle with a cross in it.
void PaintSource(QPainter& painter, QPointF centre, double diameter);

}  // namespace vek::editor::BrushOutline
