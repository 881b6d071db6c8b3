/*
 * Paints filled shapes, gradients, arrows, marks and dots onto a painter that the caller owns.
 * Functions that change pen, brush or clip do so between save and restore, so one call leaves
 * nothing behind for the next. Rectangles go through one path helper that picks square or rounded
 * corners, and a border is made by overpainting a larger shape, not by stroking.
 */
#include "SkinArt.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace SkinArt {

namespace {

QPainterPath Rounded(const QRectF& r, double radius) {
  QPainterPath path;
  if (radius <= 0)
    path.addRect(r);
  else
    path.addRoundedRect(r, radius, radius);
  return path;
}

}  // namespace

void Surface(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& border,
             double radius, const QColor& highlight) {
  p.save();
  // The gradient spans the outer r, not inner, so the border hides its two ends: on a surface 20
  // pixels high the visible part runs from about 5% to 95%.
  QLinearGradient gradient(r.topLeft(), r.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(border);
  p.drawPath(Rounded(r, radius));
  // The corner radius shrinks with the one-pixel inset, 4 becoming 3, which keeps the border even
  // around the corners; qMax holds square corners at 0.
  const QRectF inner = r.adjusted(1, 1, -1, -1);
  p.setBrush(gradient);
  p.drawPath(Rounded(inner, qMax(0.0, radius - 1)));
  // The default QColor() is invalid and skips this step. The clip trims the strip to the rounded
  // corners; it replaces the caller's clip, which restore brings back.
  if (highlight.isValid()) {
    p.setClipPath(Rounded(inner, qMax(0.0, radius - 1)));
    p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), 1), highlight);
  }
  p.restore();
}

void Fill(QPainter& p, const QRectF& r, const QColor& color, double radius) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(Rounded(r, radius));
  p.restore();
}

void Sunken(QPainter& p, const QRectF& r, const QColor& fill, double radius, const QColor& border) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(border);
  p.drawPath(Rounded(r, radius));
  p.setBrush(fill);
  p.drawPath(Rounded(r.adjusted(1, 1, -1, -1), qMax(0.0, radius - 1)));
  p.restore();
}

void Arrow(QPainter& p, const QRectF& r, Qt::ArrowType direction, double size, const QColor& color) {
  const QPointF c = r.center();
  // The triangle is twice as wide as it is deep: size 8 gives h = 4 and q = 2, so a down arrow is
  // 8 across and 4 from base to tip.
  const double h = size / 2, q = size / 4;
  QPolygonF tri;
  switch (direction) {
    case Qt::UpArrow: tri << QPointF(c.x() - h, c.y() + q) << QPointF(c.x() + h, c.y() + q) << QPointF(c.x(), c.y() - q); break;
    case Qt::DownArrow: tri << QPointF(c.x() - h, c.y() - q) << QPointF(c.x() + h, c.y() - q) << QPointF(c.x(), c.y() + q); break;
    case Qt::LeftArrow: tri << QPointF(c.x() + q, c.y() - h) << QPointF(c.x() + q, c.y() + h) << QPointF(c.x() - q, c.y()); break;
    // Takes Qt::RightArrow, and Qt::NoArrow as well.
    default: tri << QPointF(c.x() - q, c.y() - h) << QPointF(c.x() - q, c.y() + h) << QPointF(c.x() + q, c.y()); break;
  }
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(tri);
  p.restore();
}

void CheckMark(QPainter& p, const QRectF& r, const QColor& color) {
  p.save();
  // The stroke grows with the box, a width of 14 giving 2, but stays at 1.5 below a width of 10.5.
  QPen pen(color, qMax(1.5, r.width() / 7));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
  p.drawPolyline(QPolygonF() << QPointF(x + w * 0.22, y + h * 0.52) << QPointF(x + w * 0.42, y + h * 0.72)
                             << QPointF(x + w * 0.78, y + h * 0.30));
  p.restore();
}

void Dot(QPainter& p, const QPointF& centre, double radius, const QColor& color) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(centre, radius, radius);
  p.restore();
}

void HorizontalGradient(QPainter& p, const QRectF& r, const QList<QPair<double, QColor>>& stops, double radius) {
  QLinearGradient gradient(r.topLeft(), r.topRight());
  for (const auto& [at, color] : stops) gradient.setColorAt(at, color);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawPath(Rounded(r, radius));
  p.restore();
}

void VerticalGradient(QPainter& p, const QRectF& r, const QList<QPair<double, QColor>>& stops, double radius) {
  QLinearGradient gradient(r.topLeft(), r.bottomLeft());
  for (const auto& [at, color] : stops) gradient.setColorAt(at, color);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawPath(Rounded(r, radius));
  p.restore();
}

void Grip(QPainter& p, const QRectF& r, bool horizontal, int count, const QColor& color) {
  const double step = 4;
  const double length = (count - 1) * step;
  const QPointF c = r.center();
  for (int i = 0; i < count; ++i) {
    // Centres the row on c: three dots have length 8 and offsets -4, 0 and 4. A count of 0 draws
    // nothing.
    const double offset = -length / 2 + i * step;
    Dot(p, horizontal ? QPointF(c.x() + offset, c.y()) : QPointF(c.x(), c.y() + offset), 1.0, color);
  }
}

}  // namespace SkinArt
