/*
 * Draws a ruler strip along one edge of a view, with ticks, labels and an optional marker line.
 * ChooseTicks picks the label step and its subdivision from the scale; Paint then walks whole tick
 * numbers across the strip, number i standing i * step units from the origin. The strip, the
 * origin and the marker share the painter's coordinates.
 */
#include "externals/imaging/widgets/RulerPainter.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace vek::editor::RulerPainter {

namespace {
constexpr double kMinLabelSpacing = 48;  // view pixels between labels
// A subdivision whose ticks would stand closer than this gives way to a coarser one.
constexpr double kMinTickSpacing = 4;
}  // namespace

// Takes the first step wide enough for a label, then the finest subdivision wide enough for ticks.
// At 3 pixels per mm, 10 mm is only 30 pixels, so labels come every 20 mm (60 pixels); ten
// divisions leave 6 pixels each, a tick every 2 mm.
Ticks ChooseTicks(double pixelsPerUnit, Unit unit) {
  static const double mm[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
  static const double inch[] = {0.125, 0.25, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  Ticks t;
  const double* steps = unit == Unit::Inch ? inch : mm;
  const size_t count = unit == Unit::Inch ? std::size(inch) : std::size(mm);
  // Stays in force when the scale is so small that no step reaches the label spacing.
  t.major = steps[count - 1];
  for (size_t i = 0; i < count; ++i)
    if (steps[i] * pixelsPerUnit >= kMinLabelSpacing) {
      t.major = steps[i];
      break;
    }
  // Inches divide in halves down to eighths; metric steps in tenths, fifths or halves.
  const std::vector<int> candidates = unit == Unit::Millimetre ? std::vector<int>{10, 5, 2, 1}
                                      : t.major >= 1           ? std::vector<int>{8, 4, 2, 1}
                                                               : std::vector<int>{2, 1};
  t.divisions = 1;
  for (int d : candidates)
    if (t.major * pixelsPerUnit / d >= kMinTickSpacing) {
      t.divisions = d;
      break;
    }
  return t;
}

void Paint(QPainter& painter, const QRectF& strip, Qt::Edge edge, const Scale& scale, std::optional<double> marker) {
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (strip.isEmpty() || !(scale.pixelsPerUnit > 0)) return;
  const bool horizontal = edge == Qt::TopEdge || edge == Qt::BottomEdge;
  painter.save();
  painter.setClipRect(strip);
  painter.fillRect(strip, QColor(0x30, 0x30, 0x30));
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);

  const Ticks ticks = ChooseTicks(scale.pixelsPerUnit, scale.unit);
  const double step = ticks.major / ticks.divisions;
  const double from = horizontal ? strip.left() : strip.top(), to = horizontal ? strip.right() : strip.bottom();
  const double depth = horizontal ? strip.height() : strip.width();
  // One spare tick at each end; the clip cuts off what falls outside. With the origin at 50, the
  // strip from 0, 3 pixels per unit and a step of 2, this is floor(-8.33) - 1 = -10.
  const long first = long(std::floor((from - scale.origin) / scale.pixelsPerUnit / step)) - 1;
  const long last = long(std::ceil((to - scale.origin) / scale.pixelsPerUnit / step)) + 1;
  // Where the ticks start: the inner edge, away from the view's border.
  auto line = [&](double at, double length) {
    if (horizontal) {
      const double y0 = edge == Qt::TopEdge ? strip.bottom() : strip.top();
      const double y1 = edge == Qt::TopEdge ? y0 - length : y0 + length;
      painter.drawLine(QPointF(at, y0), QPointF(at, y1));
    } else {
      const double x0 = edge == Qt::LeftEdge ? strip.right() : strip.left();
      const double x1 = edge == Qt::LeftEdge ? x0 - length : x0 + length;
      painter.drawLine(QPointF(x0, at), QPointF(x1, at));
    }
  };
  painter.setPen(QPen(QColor(0xa8, 0xa8, 0xa8), 1));
  for (long i = first; i <= last; ++i) {
    // Computed from the index, not by adding up steps, so errors do not grow along the strip. The
    // extra 0.5 centres the one-pixel line on a pixel.
    const double at = std::round(scale.origin + double(i) * step * scale.pixelsPerUnit) + 0.5;
    // The remainder of a negative multiple is 0 too, so labels also fall correctly before the
    // origin.
    const bool major = i % ticks.divisions == 0;
    // The middle tick between two labels: every fifth of ten divisions, every fourth of eight.
    const bool half = !major && ticks.divisions % 2 == 0 && i % (ticks.divisions / 2) == 0;
    line(at, major ? depth - 2 : half ? depth * 0.45 : depth * 0.25);
    if (!major) continue;
    const double value = double(i) * step;
    const QString text = QString::number(value, 'g', 6);
    if (horizontal) {
      painter.drawText(QRectF(at + 2, strip.top(), 60, strip.height() - 2), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
      painter.save();
      // After the turn, x runs down the strip and y across it, so the label reads downwards and is
      // centred on the strip's width.
      painter.translate(strip.left() + strip.width() / 2, at + 2);
      painter.rotate(90);
      painter.drawText(QRectF(0, -strip.width() / 2, 60, strip.width()), Qt::AlignLeft | Qt::AlignVCenter, text);
      painter.restore();
    }
  }
  painter.setPen(QColor(0x1c, 0x1c, 0x1c));
  if (horizontal)
    painter.drawLine(edge == Qt::TopEdge ? strip.bottomLeft() : strip.topLeft(),
                     edge == Qt::TopEdge ? strip.bottomRight() : strip.topRight());
  else
    painter.drawLine(edge == Qt::LeftEdge ? strip.topRight() : strip.topLeft(),
                        edge == Qt::LeftEdge ? strip.bottomRight() : strip.bottomLeft());
  // Drawn last and over the full depth, so it lies on top of ticks and labels.
  if (marker) {
    painter.setPen(QPen(QColor(0xff, 0x9a, 0x3c), 1));
    line(std::round(*marker) + 0.5, depth);
  }
  painter.restore();
}

}  // namespace vek::editor::RulerPainter
