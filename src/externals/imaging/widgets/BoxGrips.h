#pragma once

#include <QRectF>
#include <Qt>

class QPainter;

namespace vek::editor {

// The grips of a rectangle the user moves and resizes on the picture (crop rectangle, watermark boxes, the picture
// on the print page): which part of it lies under the mouse, and what dragging that part does to it.
namespace BoxGrips {

enum class Part { None, Inside, Left, Top, Right, Bottom, TopLeft, TopRight, BottomRight, BottomLeft };

struct Options {
  bool cornersOnly = false;  // only the corners resize (the print page's picture)
  double aspect = 0;         // width / height kept while resizing; 0 = free
  QSizeF minimum{1, 1};
  QRectF bounds;             // the rectangle stays inside (when it fits); empty = anywhere
};

// The part under `point` (all in view pixels); grips reach `reach` pixels around their corners and edges.
Part HitTest(const QRectF& rect, QPointF point, bool cornersOnly, double reach = 7);
// `start` after its `part` was dragged by `delta` (all in one unit, e.g. picture pixels). The opposite corner or
// side stays where it was; with the proportions kept, a corner follows the side the mouse moved more and a side
// grows about the middle of its neighbours.
QRectF Drag(const QRectF& start, Part part, QPointF delta, const Options& options);
Qt::CursorShape CursorFor(Part part);
// The outline and its grips, in view pixels.
void Paint(QPainter& painter, const QRectF& rect, bool cornersOnly);

}  // namespace BoxGrips

}  // namespace vek::editor
