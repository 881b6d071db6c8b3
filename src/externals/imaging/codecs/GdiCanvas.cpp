/*
 * Paints metafile drawing calls onto a QImage with QPainter, taking coordinates in logical units
 * that the painter's transform maps to picture pixels. Shapes go through Draw, which appends them
 * to the open path or paints them with the pen, brush and fill rule then in state. A collected
 * path is thus painted with the state and transform in force at PaintPath, not those of its
 * records. Shapes reaching far off the picture are cut by DrawCutToCanvas first. Text, Image and
 * Fill paint at once, even while a path is open.
 */
#include "externals/imaging/codecs/GdiCanvas.h"

#include <QFontMetricsF>

#include <cmath>
#include <utility>

namespace vek {
namespace {

constexpr std::size_t kMaxPoints = 20'000'000;

// The part of the segment a-b inside r (Liang-Barsky); false when nothing of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  // The line is from + d * t, with t0..t1 the stretch still inside. For a = (-10, 5), b = (30, 5)
  // and r spanning 0 to 20 both ways, the left edge gives t0 = 10/40 = 0.25 and the right edge t1
  // = 30/40 = 0.75, so the ends become (0, 5) and (20, 5).
  const QPointF from = a, d = b - a;
  const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
  const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // The segment runs parallel to this edge, so there is no crossing to divide for: it is
      // outside altogether or not limited by this edge.
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  a = from + d * t0;
  b = from + d * t1;
  return true;
}

// Sutherland-Hodgman against the rectangle's four edges. The winding number of every point inside the rectangle
// stays what it was, so both fill rules still hold.
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF& r) {
  for (int edge = 0; edge < 4 && !polygon.isEmpty(); ++edge) {
    const double bound = edge == 0 ? r.left() : edge == 1 ? r.right() : edge == 2 ? r.top() : r.bottom();
    auto coord = [edge](QPointF p) { return edge < 2 ? p.x() : p.y(); };
    auto inside = [&](QPointF p) { return edge % 2 == 0 ? coord(p) >= bound : coord(p) <= bound; };
    // Called only for two points on different sides of the bound, so their coordinates differ and
    // the divisor is not zero.
    auto crossing = [&](QPointF a, QPointF b) { return a + (b - a) * ((bound - coord(a)) / (coord(b) - coord(a))); };
    const QPolygonF in = std::exchange(polygon, QPolygonF());
    for (qsizetype i = 0; i < in.size(); ++i) {
      // The first point's predecessor is the last one, so an open outline is clipped as if closed,
      // which is how a fill treats it.
      const QPointF current = in[i], previous = in[(i + in.size() - 1) % in.size()];
      if (inside(current) != inside(previous)) polygon << crossing(previous, current);
      if (inside(current)) polygon << current;
    }
  }
  return polygon;
}

}  // namespace

GdiCanvas::GdiCanvas(QImage& target) : m_painter(&target) {
  m_painter.setRenderHint(QPainter::Antialiasing);
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void GdiCanvas::SetTransform(const QTransform& t) {
  // An unusable mapping leaves the painter's old transform in place, so the painting methods must
  // test m_drawable themselves. State changes and path collection carry on meanwhile.
  const double entries[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
  m_drawable = t.isInvertible();
  for (double v : entries) m_drawable = m_drawable && std::isfinite(v) && std::abs(v) < 1e12;
  if (m_drawable) m_painter.setTransform(t);
}

void GdiCanvas::BeginPath() {
  m_inPath = true;
  m_path = QPainterPath();
}

void GdiCanvas::CloseFigure() {
  if (m_inPath) m_path.closeSubpath();
}

void GdiCanvas::PaintPath(bool fill, bool stroke) {
  // Must be cleared before Draw, which would otherwise append the path to itself instead of
  // painting it.
  m_inPath = false;
  Draw(m_path, fill, stroke);
  m_path = QPainterPath();
}

void GdiCanvas::Draw(const QPainterPath& path, bool fill, bool stroke) {
  if (m_inPath) {
    m_path.addPath(path);
    return;
  }
  if (!m_drawable) return;
  fill = fill && state.brush.style() != Qt::NoBrush;
  stroke = stroke && state.pen.style() != Qt::NoPen;
  // Qt's rasteriser walks a path's whole outline, also where it lies far off the picture: one record with distant
  // points could keep it busy for minutes. Such paths are cut to the picture first.
  const QRectF canvas(0, 0, m_painter.device()->width(), m_painter.device()->height());
  // For an 800 x 600 picture this is 4 * 800 + 1024 = 4224 pixels on each side. The control
  // points' rectangle is cheap to get and encloses the curves, so it can only overestimate their
  // reach.
  const double farAway = 4.0 * std::max(canvas.width(), canvas.height()) + 1024.0;
  if (!canvas.adjusted(-farAway, -farAway, farAway, farAway)
           .contains(m_painter.transform().mapRect(path.controlPointRect()))) {
    DrawCutToCanvas(path, fill, stroke);
    return;
  }
  QPainterPath filled = path;
  filled.setFillRule(state.fillRule);
  if (fill) m_painter.fillPath(filled, state.brush);
  if (stroke) m_painter.strokePath(path, state.pen);
}

void GdiCanvas::DrawCutToCanvas(const QPainterPath& path, bool fill, bool stroke) {
  const QTransform toPicture = m_painter.transform();
  const QRectF canvas(0, 0, m_painter.device()->width(), m_painter.device()->height());
  // A pen wider than the picture covers it whole; wider still only costs time.
  const double widest = 4.0 * std::max(canvas.width(), canvas.height()) + 1024.0;
  // The painter's transform is reset below, so the pen must carry the scale itself, as the square
  // root of the area factor: scaling by 4 across and 1 down turns width 3 into 6. Width 0 is Qt's
  // one-pixel cosmetic pen and stays as it is.
  QPen pen = state.pen;
  if (pen.widthF() > 0)
    pen.setWidthF(std::min(widest, pen.widthF() * std::sqrt(std::abs(toPicture.determinant()))));
  // The margin keeps the cut ends, and the joins there, off the picture.
  const double margin = 2.0 * std::max(1.0, pen.widthF()) + 16.0;
  const QRectF reach = canvas.adjusted(-margin, -margin, margin, margin);
  // Flattens curves and maps the points to picture pixels in one step. With the transform still
  // active they would be mapped twice, hence the reset inside save and restore.
  const QList<QPolygonF> polygons = path.toSubpathPolygons(toPicture);
  m_painter.save();
  m_painter.resetTransform();
  if (fill) {
    QPainterPath cut;
    cut.setFillRule(state.fillRule);
    for (const QPolygonF& polygon : polygons)
      if (const QPolygonF inside = ClipPolygon(polygon, reach); inside.size() > 2) cut.addPolygon(inside);
    m_painter.fillPath(cut, state.brush);
  }
  if (stroke) {
    QPainterPath cut;
    for (const QPolygonF& polygon : polygons) {
      bool joined = false;  // whether the next segment may continue the last one drawn
      QPointF last;
      for (qsizetype i = 1; i < polygon.size(); ++i) {
        QPointF a = polygon[i - 1], b = polygon[i];
        if (!ClipSegment(a, b, reach)) {
          joined = false;
          continue;
        }
        // Starts a new subpath where the outline left the area and came back, so that no line is
        // drawn along the border between the exit and the entry point.
        if (!joined || last != a) cut.moveTo(a);
        cut.lineTo(b);
        last = b;
        joined = true;
      }
    }
    m_painter.strokePath(cut, pen);
  }
  m_painter.restore();
}

void GdiCanvas::MoveTo(QPointF to) {
  state.current = to;
  if (m_inPath) m_path.moveTo(to);
}

void GdiCanvas::Line(QPointF to) {
  // The path starts at the current position, which moves to the end point even when nothing gets
  // painted.
  QPainterPath path(state.current);
  path.lineTo(to);
  state.current = to;
  Draw(path, false, true);
}

void GdiCanvas::Text(QPointF at, const QString& text) {
  if (!m_drawable) return;
  m_painter.setFont(state.font);
  m_painter.setPen(state.textColor);
  const QFontMetricsF metrics(state.font);
  // drawText places the baseline at the given point, so other alignments are converted to it:
  // top-aligned text at y = 100 with an ascent of 12 is drawn at y = 112.
  const std::uint32_t vertical = state.textAlign & 24;  // top 0, bottom 8, baseline 24
  if (vertical == 0) at.ry() += metrics.ascent();
  if (vertical == 8) at.ry() -= metrics.descent();
  const std::uint32_t horizontal = state.textAlign & 6;  // left 0, right 2, centre 6
  if (horizontal == 2) at.rx() -= metrics.horizontalAdvance(text);
  if (horizontal == 6) at.rx() -= metrics.horizontalAdvance(text) / 2;
  m_painter.drawText(at, text);
}

void GdiCanvas::Image(const QRectF& destination, const QImage& image, const QRectF& source) {
  if (!m_drawable) return;
  // Negative widths or heights are turned into the same area with positive sides.
  m_painter.drawImage(destination.normalized(), image, source.normalized());
}

void GdiCanvas::Fill(const QRectF& area, const QBrush& brush) {
  if (m_drawable) m_painter.fillRect(area.normalized(), brush);
}

bool GdiCanvas::TakePoints(std::size_t count) {
  // The count runs over the canvas's whole life: after 15 million points a request for 6 million
  // fails, and so do later ones, since refused points stay counted.
  m_points += count;
  return m_points <= kMaxPoints;
}

QColor GdiCanvas::ColourRef(std::uint32_t value) {
  // Red sits in the lowest byte and the top byte is ignored: 0x000080FF gives red 255, green 128,
  // blue 0.
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QPen GdiCanvas::MakePen(std::uint32_t style, double width, std::uint32_t colour) {
  // The low four bits choose the line style. Draw skips the stroke for NoPen, and styles not
  // listed below stay solid.
  if ((style & 0x0F) == 5) return QPen(Qt::NoPen);
  QPen pen(ColourRef(colour));
  // Widths far beyond any picture only cost time.
  pen.setWidthF(std::clamp(std::abs(width), 0.0, 1e5));
  switch (style & 0x0F) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return pen;
}

QBrush GdiCanvas::MakeBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch) {
  if (style == 1) return QBrush(Qt::NoBrush);
  if (style == 2) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // A hatch number outside the table falls back to a solid brush rather than reading past its
    // end.
    return QBrush(ColourRef(colour), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
  }
  return QBrush(ColourRef(colour));
}

QFont GdiCanvas::MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut, const QString& face) {
  QFont font(face);
  // The sign of the height is dropped, and a height of 0 becomes 1 because Qt accepts only
  // positive pixel sizes.
  font.setPixelSize(std::clamp(std::abs(height), 1, 100000));
  font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  return font;
}

}  // namespace vek
