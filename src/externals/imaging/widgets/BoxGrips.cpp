/*
 * Geometry and drawing for a rectangle that is moved and resized by its grips. HitTest names the
 * part under a point, and Drag turns that part plus the total mouse travel into a new rectangle,
 * always computed from the starting one. Drag reduces each axis to a side of +1, -1 or 0, finds
 * the anchor that must not move, settles the size under the minimum, aspect and bounds, and then
 * places the result against the anchor. No state is kept between calls.
 */
#include "externals/imaging/widgets/BoxGrips.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vek::editor::BoxGrips {

namespace {

// Which way a part moves the sides: +1 the right (bottom) side, -1 the left (top) side, 0 neither.
int SideX(Part p) {
  switch (p) {
    case Part::Right: case Part::TopRight: case Part::BottomRight: return 1;
    case Part::Left: case Part::TopLeft: case Part::BottomLeft: return -1;
    default: return 0;
  }
}

int SideY(Part p) {
  switch (p) {
    case Part::Bottom: case Part::BottomLeft: case Part::BottomRight: return 1;
    case Part::Top: case Part::TopLeft: case Part::TopRight: return -1;
    default: return 0;
  }
}

// The coordinate that stays put: the opposite side when a side is dragged, or the middle when this
// axis is not dragged.
double Anchor(int side, double low, double high) { return side > 0 ? low : side < 0 ? high : (low + high) / 2; }

// Room from the anchor in the direction the side grows (both ways for a centred side).
double Room(int side, double anchor, double low, double high) {
  if (side > 0) return high - anchor;
  if (side < 0) return anchor - low;
  // A centred extent grows equally both ways, so the nearer bound decides: an anchor at 30 within
  // 0 to 100 leaves room for 60.
  return 2 * std::min(anchor - low, high - anchor);
}

// Inverse of Anchor: turns the fixed coordinate and the new extent back into the left or top edge.
double Place(int side, double anchor, double extent) {
  return side > 0 ? anchor : side < 0 ? anchor - extent : anchor - extent / 2;
}

QRectF Moved(const QRectF& start, QPointF delta, const QRectF& bounds) {
  QRectF r = start.translated(delta);
  // A rectangle larger than the bounds moves freely. The test also keeps the clamps below valid,
  // as std::clamp needs its low limit not above the high one.
  if (bounds.isEmpty() || r.width() > bounds.width() || r.height() > bounds.height()) return r;
  r.moveLeft(std::clamp(r.left(), bounds.left(), bounds.right() - r.width()));
  r.moveTop(std::clamp(r.top(), bounds.top(), bounds.bottom() - r.height()));
  return r;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double len2 = QPointF::dotProduct(d, d);
  // Limiting t to 0..1 measures to the nearer end point when the foot of the perpendicular falls
  // outside the segment; a zero-length segment is treated as the point a.
  const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
  const QPointF q = a + d * t - p;
  return std::hypot(q.x(), q.y());
}

}  // namespace

Part HitTest(const QRectF& rect, QPointF point, bool cornersOnly, double reach) {
  if (rect.isNull()) return Part::None;
  const QRectF r = rect.normalized();
  const std::pair<QPointF, Part> corners[] = {{r.topLeft(), Part::TopLeft}, {r.topRight(), Part::TopRight},
                                              {r.bottomRight(), Part::BottomRight}, {r.bottomLeft(), Part::BottomLeft}};
  // Corners are tried before the sides, so a corner wins where their zones overlap.
  for (const auto& [at, part] : corners)
    if (std::abs(point.x() - at.x()) <= reach && std::abs(point.y() - at.y()) <= reach) return part;
  if (!cornersOnly) {
    const std::tuple<QPointF, QPointF, Part> sides[] = {{r.topLeft(), r.topRight(), Part::Top},
                                                        {r.topRight(), r.bottomRight(), Part::Right},
                                                        {r.bottomLeft(), r.bottomRight(), Part::Bottom},
                                                        {r.topLeft(), r.bottomLeft(), Part::Left}};
    // Sides have a narrower zone than corners: a reach of 7 gives 4.5 pixels either way.
    for (const auto& [a, b, part] : sides)
      if (DistanceToSegment(point, a, b) <= reach / 2 + 1) return part;
  }
  return r.contains(point) ? Part::Inside : Part::None;
}

QRectF Drag(const QRectF& start, Part part, QPointF delta, const Options& o) {
  if (part == Part::None) return start;
  if (part == Part::Inside) return Moved(start, delta, o.bounds);
  const int sx = SideX(part), sy = SideY(part);
  const double ax = Anchor(sx, start.left(), start.right()), ay = Anchor(sy, start.top(), start.bottom());
  // Multiplying by sx makes an outward drag grow the rectangle on either side: moving the left
  // side by -10 adds 10. Dragging past the anchor stops at the minimum instead of flipping the
  // rectangle over.
  double w = sx ? std::max(o.minimum.width(), start.width() + sx * delta.x()) : start.width();
  double h = sy ? std::max(o.minimum.height(), start.height() + sy * delta.y()) : start.height();
  if (o.aspect > 0) {
    if (sx && sy) {
      // A corner follows whichever side the mouse moved more, for its size.
      const double dw = std::abs(w - start.width()) / std::max(start.width(), 1e-9);
      const double dh = std::abs(h - start.height()) / std::max(start.height(), 1e-9);
      // With aspect 2, a 200 x 100 rectangle dragged by (20, 30) becomes 220 x 130 at first. The
      // height changed by 30 % against 10 % for the width, so the height leads and the result is
      // 260 x 130.
      if (dw >= dh) h = w / o.aspect;
      else w = h * o.aspect;
    } else if (sx) {
      h = w / o.aspect;
    } else {
      w = h * o.aspect;
    }
  }
  if (!o.bounds.isEmpty()) {
    const double roomW = Room(sx, ax, o.bounds.left(), o.bounds.right());
    const double roomH = Room(sy, ay, o.bounds.top(), o.bounds.bottom());
    if (o.aspect > 0) {
      // One factor for both sides keeps the proportions: 260 x 130 with room for only 208 across
      // is scaled by 0.8 to 208 x 104.
      const double k = std::min({1.0, roomW / w, roomH / h});
      if (k > 0) {
        w *= k;
        h *= k;
      }
    } else {
      // Without an aspect each dragged side is cut to its own room, but the minimum size takes
      // precedence over the bounds.
      if (sx) w = std::min(w, std::max(roomW, o.minimum.width()));
      if (sy) h = std::min(h, std::max(roomH, o.minimum.height()));
    }
  }
  return QRectF(Place(sx, ax, w), Place(sy, ay, h), w, h);
}

Qt::CursorShape CursorFor(Part part) {
  switch (part) {
    case Part::TopLeft: case Part::BottomRight: return Qt::SizeFDiagCursor;
    case Part::TopRight: case Part::BottomLeft: return Qt::SizeBDiagCursor;
    case Part::Left: case Part::Right: return Qt::SizeHorCursor;
    case Part::Top: case Part::Bottom: return Qt::SizeVerCursor;
    case Part::Inside: return Qt::SizeAllCursor;
    case Part::None: break;
  }
  return Qt::ArrowCursor;
}

void Paint(QPainter& painter, const QRectF& rect, bool cornersOnly) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRectF r = rect.normalized();
  // Dark under light keeps the outline visible on any picture.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
  // The dark outline lies one pixel outside the light one, so neither covers the other.
  painter.drawRect(r.adjusted(-1, -1, 1, 1));
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
  painter.drawRect(r);
  std::vector<QPointF> grips = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  if (!cornersOnly) {
    const QPointF c = r.center();
    grips.insert(grips.end(), {QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x(), r.bottom()),
                               QPointF(r.left(), c.y())});
  }
  painter.setPen(QPen(QColor(30, 30, 30), 1));
  painter.setBrush(QColor(255, 255, 255));
  for (const QPointF& g : grips) painter.drawRect(QRectF(g.x() - 3.5, g.y() - 3.5, 7, 7));
  painter.restore();
}

}  // namespace vek::editor::BoxGrips
