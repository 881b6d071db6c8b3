/*
 * Draws a circular-arrow cursor and keeps it in a static hash keyed by the pixel ratio, so a
 * repeated ratio gets the stored cursor.
 */
#include "externals/imaging/widgets/ViewCursors.h"

#include "platform/CursorTable.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vek::editor::ViewCursors {

QCursor Rotate(qreal ratio) {
  static QHash<qreal, QCursor> drawn;
  if (const auto it = drawn.constFind(ratio); it != drawn.constEnd()) return *it;
  const QCursor cursor = [ratio] {
    // At ratio 1.5 the pixmap has 36 pixels a side, yet drawing still uses coordinates from 0 to
    // 24.
    QPixmap pixmap(QSize(24, 24) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arc;
    // Angles run anticlockwise from three o'clock: 120 plus 270 ends at 30 degrees, leaving a gap
    // at the top, with the arrowhead at its right end.
    arc.arcMoveTo(QRectF(5, 5, 14, 14), 120);
    arc.arcTo(QRectF(5, 5, 14, 14), 120, 270);
    const QPointF tip = arc.currentPosition();
    QPainterPath head;
    head.moveTo(tip + QPointF(-4.5, -1.5));
    head.lineTo(tip + QPointF(2.5, -3.5));
    head.lineTo(tip + QPointF(0.5, 3.5));
    head.closeSubpath();
    // A light outline under the dark stroke keeps it visible on dark and light pictures alike.
    for (const auto& [colour, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 1.8}}) {
      p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(arc);
      p.setBrush(colour);
      p.drawPath(head);
    }
    // Painting must be finished before the pixmap is handed to the cursor.
    p.end();
    return CursorAtRatio(QCursor(pixmap, 12, 12), ratio);
  }();
  drawn.insert(ratio, cursor);
  return cursor;
}

}  // namespace vek::editor::ViewCursors
