#include "externals/imaging/codecs/GdiCanvas.h"

#include <QFontMetricsF>

#include <cmath>

namespace vek {
namespace {

constexpr std::size_t kMaxPoints = 20'000'000;

}  // namespace

GdiCanvas::GdiCanvas(QImage& target) : m_painter(&target) {
  m_painter.setRenderHint(QPainter::Antialiasing);
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void GdiCanvas::SetTransform(const QTransform& t) {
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
  QPainterPath filled = path;
  filled.setFillRule(state.fillRule);
  if (fill && state.brush.style() != Qt::NoBrush) m_painter.fillPath(filled, state.brush);
  if (stroke && state.pen.style() != Qt::NoPen) m_painter.strokePath(path, state.pen);
}

void GdiCanvas::MoveTo(QPointF to) {
  state.current = to;
  if (m_inPath) m_path.moveTo(to);
}

void GdiCanvas::Line(QPointF to) {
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
  m_painter.drawImage(destination.normalized(), image, source.normalized());
}

void GdiCanvas::Fill(const QRectF& area, const QBrush& brush) {
  if (m_drawable) m_painter.fillRect(area.normalized(), brush);
}

bool GdiCanvas::TakePoints(std::size_t count) {
  m_points += count;
  return m_points <= kMaxPoints;
}

QColor GdiCanvas::ColourRef(std::uint32_t value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QPen GdiCanvas::MakePen(std::uint32_t style, double width, std::uint32_t colour) {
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
    return QBrush(ColourRef(colour), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
  }
  return QBrush(ColourRef(colour));
}

QFont GdiCanvas::MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut, const QString& face) {
  QFont font(face);
  font.setPixelSize(std::clamp(std::abs(height), 1, 100000));
  font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  return font;
}

}  // namespace vek
