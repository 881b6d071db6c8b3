/*
 * Draws the outlines of round tools in view coordinates. Both functions lay a thin light stroke
 * over a wider dark one, enforce a smallest radius so the mark never vanishes, and restore the
 * painter's state before returning.
 */
#include "externals/imaging/widgets/BrushOutline.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace vek::editor::BrushOutline {

void PaintCircle(QPainter& painter, QPointF c, double diameter, bool dashed) {
  const double r = std::max(1.0, diameter / 2);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 150), 3));
  painter.drawEllipse(c, r, r);
  painter.setPen(QPen(QColor(255, 255, 255, 220), 1, dashed ? Qt::DashLine : Qt::SolidLine));
  painter.drawEllipse(c, r, r);
  painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
  // The arms run from 2 pixels outside the circle to 8 pixels from its centre, leaving the spot
  // itself uncovered. At radius 1 they span 3 to 8; at radius 6 they would have no length left.
  if (r < 6) {
    // Too small to aim with: add a cross.
    painter.drawLine(c - QPointF(8, 0), c - QPointF(r + 2, 0));
    painter.drawLine(c + QPointF(r + 2, 0), c + QPointF(8, 0));
    painter.drawLine(c - QPointF(0, 8), c - QPointF(0, r + 2));
    painter.drawLine(c + QPointF(0, r + 2), c + QPointF(0, 8));
  }
  painter.restore();
}

void PaintSource(QPainter& painter, QPointF c, double diameter) {
  const double r = std::max(3.0, diameter / 2);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  for (const auto& [colour, width, style] :
       {std::tuple{QColor(0, 0, 0, 150), 3.0, Qt::SolidLine}, std::tuple{QColor(255, 255, 255, 220), 1.0, Qt::DashLine}}) {
    painter.setPen(QPen(colour, width, style));
    painter.drawEllipse(c, r, r);
    // The cross stays inside the circle and stops growing at 6 pixels per arm, so a large source
    // circle keeps a small centre mark.
    const double arm = std::min(r, 6.0);
    painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
  }
  painter.restore();
}

}  // namespace vek::editor::BrushOutline
