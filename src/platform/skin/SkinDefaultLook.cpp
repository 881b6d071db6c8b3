/*
 * Paints plain control parts from the skin's colours with nothing but fills, one-pixel edges and
 * simple shapes. Faces, panels and fields share one helper for their edges, and swapping its two
 * colours is what turns raised into sunken. Functions that change the pen, brush or render hints
 * save and restore the painter, so a caller's settings come through unchanged.
 */
#include "platform/skin/SkinDefaultLook.h"

#include <QPolygon>

namespace SkinDefaultLook {

namespace {

// The bottom and right edges are painted last and so own the top-right and bottom-left corner
// pixels, which both colours touch.
void EdgeLines(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

void ButtonFace(QPainter& p, const QRect& r, const TspSkinColors& c, FaceState state, bool focused) {
  if (r.isEmpty()) return;
  QColor face = c.Face;
  // The shift depends on the face: a dark one brightens while hot, a light one darkens slightly,
  // so the change stays visible near either end. The factors are percentages: a grey of 200
  // becomes about 189 when hot and about 179 when down.
  if (state == FaceState::Hot) face = face.lightness() < 128 ? face.lighter(125) : face.darker(106);
  if (state == FaceState::Down) face = face.lightness() < 128 ? face.darker(125) : face.darker(112);
  p.fillRect(r, face);
  const bool down = state == FaceState::Down;
  EdgeLines(p, r, down ? c.Shadow : c.Light, down ? c.Light : c.Shadow);
  if (focused && state != FaceState::Disabled) {
    QPen pen(c.Highlight, 1);
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, hence -3
    // against 2. On a face 20 wide the line runs from pixel 2 to pixel 17, leaving two pixels free
    // on both sides.
    p.drawRect(r.adjusted(2, 2, -3, -3));
    p.restore();
  }
}

void Panel(QPainter& p, const QRect& r, const QColor& fill, const TspSkinColors& c, Edge edge) {
  if (r.isEmpty()) return;
  p.fillRect(r, fill);
  switch (edge) {
    case Edge::Raised: EdgeLines(p, r, c.Light, c.Shadow); break;
    case Edge::Lowered: EdgeLines(p, r, c.Shadow, c.Light); break;
    case Edge::Frame: EdgeLines(p, r, c.Shadow, c.Shadow); break;
    case Edge::None: break;
  }
}

void Field(QPainter& p, const QRect& r, const TspSkinColors& c, bool focused, bool enabled) {
  if (r.isEmpty()) return;
  p.fillRect(r, enabled ? c.Window : c.Face);
  // Focus decides the frame on its own, so a disabled field marked as focused still gets the
  // highlight colour.
  const QColor frame = focused ? c.Highlight : c.Shadow;
  EdgeLines(p, r, frame, frame);
}

// The triangle follows the shorter side of r, with a lower limit for tiny rectangles. For 16 x 16,
// size is 8 and h is 5: a down arrow has its base from 5 left to 5 right of the centre, 2 above
// it, and its tip 3 below. Directions other than up, down and left draw the right arrow.
void Arrow(QPainter& p, const QRect& r, Qt::ArrowType direction, const QColor& color) {
  const int size = qMax(2, qMin(r.width(), r.height()) / 2);
  const int h = size / 2 + 1;
  const QPoint c = r.center();
  QPolygon tri;
  switch (direction) {
    case Qt::UpArrow: tri << QPoint(c.x() - h, c.y() + h / 2) << QPoint(c.x() + h, c.y() + h / 2) << QPoint(c.x(), c.y() - h / 2 - 1); break;
    case Qt::DownArrow: tri << QPoint(c.x() - h, c.y() - h / 2) << QPoint(c.x() + h, c.y() - h / 2) << QPoint(c.x(), c.y() + h / 2 + 1); break;
    case Qt::LeftArrow: tri << QPoint(c.x() + h / 2, c.y() - h) << QPoint(c.x() + h / 2, c.y() + h) << QPoint(c.x() - h / 2 - 1, c.y()); break;
    default: tri << QPoint(c.x() - h / 2, c.y() - h) << QPoint(c.x() - h / 2, c.y() + h) << QPoint(c.x() + h / 2 + 1, c.y()); break;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(tri);
  p.restore();
}

void CheckGlyph(QPainter& p, const QRect& r, const TspSkinColors& c, bool radio, bool checked, bool enabled, bool hot) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(hot ? c.Highlight : c.Shadow, 1));
  p.setBrush(enabled ? c.Window : c.Face);
  // The half-pixel inset puts the centre of the one-pixel pen on pixel centres; on whole
  // coordinates antialiasing would spread the outline over two pixels.
  const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  if (radio)
    p.drawEllipse(box);
  else
    p.drawRect(box);
  if (checked) {
    const QColor mark = enabled ? c.WindowText : c.GrayText;
    if (radio) {
      p.setPen(Qt::NoPen);
      p.setBrush(mark);
      p.drawEllipse(QRectF(r).center(), r.width() / 5.0, r.height() / 5.0);
    } else {
      // The stroke grows with the box, 2 wide at 14 pixels, and stays at 1.5 for small ones. The
      // points of the tick are fractions of r, so its shape holds at any size.
      QPen pen(mark, qMax(1.5, r.width() / 7.0));
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
      p.drawPolyline(QPolygonF() << QPointF(x + w * 0.22, y + h * 0.52) << QPointF(x + w * 0.42, y + h * 0.72)
                                 << QPointF(x + w * 0.78, y + h * 0.30));
    }
  }
  p.restore();
}

}  // namespace SkinDefaultLook
