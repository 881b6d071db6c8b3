/*
 * Paints the button pictures at run time from lines, curves and polygons. The public functions
 * hand a drawing lambda to Icon, directly or through Corners, and Icon prepares the canvas, the
 * default pen and brush and the pixel scale. Coordinates in the lambdas are view pixels on a
 * square of 24, or of 12 for the tree mark, so they do not change with the screen's scale.
 */
#include "editing/ButtonPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ButtonPictures {

namespace {

const QColor kStroke(225, 225, 225);

// Drawn at the screens' own pixels, so that the buttons stay sharp on a scaled screen; painted in view pixels.
QImage Icon(const std::function<void(QPainter&)>& draw, int side = kSide) {
  // At a ratio of 2 a side of 24 gives an image of 48 by 48 pixels; without an application object
  // the ratio is 1.
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
  // Must come before the painter opens, which takes its scale from the image; otherwise the
  // lambdas would draw in device pixels and fill only a corner.
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kStroke, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Shapes come out filled unless the lambda clears the brush.
  painter.setBrush(kStroke);
  draw(painter);
  return image;
}

// Four corner strokes with their heads at the inner or the outer ends.
QImage Corners(bool headsOutside) {
  return Icon([headsOutside](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    for (const QPointF inner : {QPointF(9, 9), QPointF(15, 9), QPointF(9, 15), QPointF(15, 15)}) {
      // 12 is the middle of the square, so a stroke runs away from it: the one at (9, 9) ends at
      // (5, 5).
      const double dx = inner.x() < 12 ? -4 : 4, dy = inner.y() < 12 ? -4 : 4;
      const QPointF outer = inner + QPointF(dx, dy);
      const QPointF head = headsOutside ? outer : inner;
      // The two head lines run back alongside the stroke. For the stroke from (9, 9) to (5, 5), an
      // outside head goes from (5, 5) to (7.4, 5) and (5, 7.4), an inside one from (9, 9) to (6.6,
      // 9) and (9, 6.6).
      const double sx = headsOutside ? -dx : dx, sy = headsOutside ? -dy : dy;
      p.drawLine(inner, outer);
      p.drawLine(head, head + QPointF(sx * 0.6, 0));
      p.drawLine(head, head + QPointF(0, sy * 0.6));
    }
  });
}

}  // namespace

QImage Arrow(bool right) {
  return Icon([right](QPainter& p) {
    QPainterPath path;
    // The left triangle mirrors the right one about x = 12: tip 18 becomes 6 and back 8 becomes
    // 16.
    const double tip = right ? 18 : 6, back = right ? 8 : 16;
    path.moveTo(back, 5);
    path.lineTo(tip, 12);
    path.lineTo(back, 19);
    path.closeSubpath();
    p.drawPath(path);
  });
}

QImage Rotation(bool clockwise) {
  const QImage turn = Icon([](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree from three o'clock, negative for clockwise. Three
    // quarters of a turn end at twelve o'clock, the point (12, 5), where the head is put.
    p.drawArc(QRectF(5, 5, 14, 14), 0, -270 * 16);
    QPainterPath head;
    head.moveTo(10.5, 1.5);
    head.lineTo(16, 5);
    head.lineTo(10.5, 8.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kStroke);
    p.drawPath(head);
  });
  return clockwise ? turn : turn.mirrored(true, false);
}

QImage OneOnScreen() {
  return Icon([](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 6, 16, 12));
  });
}

QImage FullScreenIn() { return Corners(true); }

QImage FullScreenOut() { return Corners(false); }

QImage Zoom(int factor) {
  return Icon([factor](QPainter& p) {
    const QRectF lens(2, 2, 15, 15);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens);
    p.setPen(QPen(kStroke, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.5, 15.5), QPointF(21.5, 21.5));
    QFont font = p.font();
    // A size in pixels keeps the digit fitted to the lens of 15, whatever resolution a point size
    // would be scaled by.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kStroke);
    p.drawText(lens, Qt::AlignCenter, QString::number(factor));
  });
}

QImage RedEye() {
  return Icon([](QPainter& p) {
    QPainterPath lid;
    lid.moveTo(2, 12);
    // A quadratic curve goes only half way to its control point here: with the ends at 12 and the
    // control points at 2 and 22, the lid spans 7 to 17.
    lid.quadTo(12, 2, 22, 12);
    lid.quadTo(12, 22, 2, 12);
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 45, 45));
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    p.setBrush(kStroke);
    p.drawEllipse(QPointF(13.5, 10.5), 1.2, 1.2);
  });
}

// A plaster across the spot: healing, not painting.
QImage Retouch() {
  return Icon([](QPainter& p) {
    // The origin moves to the middle before the turn, so the plaster tilts about its own centre
    // and the coordinates below are distances from it.
    p.translate(12, 12);
    p.rotate(-45);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-10, -4.5, 20, 9), 4.5, 4.5);
    p.drawLine(QPointF(-3.5, -4.5), QPointF(-3.5, 4.5));
    p.drawLine(QPointF(3.5, -4.5), QPointF(3.5, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kStroke);
    for (const QPointF dot : {QPointF(-1.2, -1.5), QPointF(1.2, -1.5), QPointF(-1.2, 1.5), QPointF(1.2, 1.5)})
      p.drawEllipse(dot, 0.8, 0.8);
  });
}

QImage Brush() {
  return Icon([](QPainter& p) {
    p.drawLine(QPointF(20, 3), QPointF(11, 12));
    QPainterPath tip;
    // The three curves end where they began, so the filled tip needs no closing line.
    tip.moveTo(12.5, 13.5);
    tip.cubicTo(9, 10, 5, 12, 5.5, 16);
    tip.cubicTo(6, 19, 4, 20.5, 2.5, 21);
    tip.cubicTo(8, 22, 14, 19, 12.5, 13.5);
    p.drawPath(tip);
  });
}

QImage Crop() {
  return Icon([](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // The two angles cross at (7, 7) and (17, 17) and so enclose the square between these points.
    p.drawPolyline(QPolygonF({QPointF(7, 2), QPointF(7, 17), QPointF(22, 17)}));
    p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(17, 7), QPointF(17, 22)}));
  });
}

QImage BeforeAfter(int layout) {
  return Icon([layout](QPainter& p) {
    // Layout 3 makes both true: the first half is the upper one, 18 by 7, and it is filled. A
    // number outside 0 to 3 draws as layout 0.
    const bool below = layout == 2 || layout == 3, afterFirst = layout == 1 || layout == 3;
    const QRectF frame(3, 5, 18, 14);
    const QRectF first = below ? QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2)
                               : QRectF(frame.left(), frame.top(), frame.width() / 2, frame.height());
    const QRectF second = below ? first.translated(0, first.height()) : first.translated(first.width(), 0);
    p.setPen(Qt::NoPen);
    p.drawRect(afterFirst ? first : second);
    // The frame comes last so that its line lies over the edge of the filled half.
    p.setPen(QPen(kStroke, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
  });
}

QImage ExpandMark(bool expanded) {
  return Icon(
      [expanded](QPainter& p) {
        const QColor grey(150, 150, 150);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        const QPolygonF down({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)});
        const QPolygonF right({QPointF(4, 2), QPointF(9, 6), QPointF(4, 10)});
        p.drawPolygon(expanded ? down : right);
      },
      kMarkSide);
}

}  // namespace ButtonPictures
