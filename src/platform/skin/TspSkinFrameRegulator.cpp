/*
 * Turns mouse, wheel and key input into a value on a circular scale and draws that scale as a
 * dial. Input is first converted to a value by ValueAt (a position) or ValueAfter (a step), then
 * goes through SetValue, which drops repeats, repaints and raises the event. DrawDial uses the
 * inverse of ValueAt's mapping, so the pointer lands where the mouse points.
 */
#include "platform/skin/TspSkinFrameRegulator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "platform/skin/SkinDefaultLook.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TspSkinFrameRegulator::TspSkinFrameRegulator(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("frameregulator")) {
  setFocusPolicy(Qt::StrongFocus);
}

// A maximum below the minimum is raised to it (10 and 5 give 10 to 10), so Count() is at least 1
// and the divisions by it stay valid.
void TspSkinFrameRegulator::SetRange(int minValue, int maxValue) {
  m_min = minValue;
  m_max = std::max(minValue, maxValue);
  m_value = std::clamp(m_value, m_min, m_max);
  RePaint();
}

// The new value is stored before the event, so a handler reads it from Value(). Drag moves within
// one step end at the first line, without an event.
void TspSkinFrameRegulator::SetValue(int value) {
  if (value < m_min || value > m_max || value == m_value) return;
  m_value = value;
  RePaint();
  FireEvent(OnChange, this);
}

int TspSkinFrameRegulator::ValueAfter(int steps) const {
  // C++ keeps the sign in a remainder, hence the second addition: from 0 in 0 to 35, one step back
  // gives -1 % 36 = -1, then 35.
  const int offset = ((m_value - m_min + steps) % Count() + Count()) % Count();
  return m_min + offset;
}

int TspSkinFrameRegulator::ValueAt(const QPoint& point) const {
  const QPointF centre = QRectF(rect()).center();
  const double dx = point.x() - centre.x(), dy = point.y() - centre.y();
  if (dx == 0 && dy == 0) return m_value;
  // Clockwise from the top, in whole turns.
  double turn = std::atan2(dx, -dy) / (2 * kPi);
  if (turn < 0) turn += 1;
  // Rounding can reach a full turn, which is the minimum again: 0.99 of a turn is 35.64 of 36
  // steps, rounds to 36 and wraps to 0.
  return m_min + int(std::lround(turn * Count())) % Count();
}

QSize TspSkinFrameRegulator::sizeHint() const { return {40, 40}; }

void TspSkinFrameRegulator::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return TspSkinCustomControl::mousePressEvent(event);
  m_dragging = true;
  SetValue(ValueAt(event->position().toPoint()));
}

void TspSkinFrameRegulator::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) SetValue(ValueAt(event->position().toPoint()));
  TspSkinCustomControl::mouseMoveEvent(event);
}

void TspSkinFrameRegulator::mouseReleaseEvent(QMouseEvent* event) {
  m_dragging = false;
  TspSkinCustomControl::mouseReleaseEvent(event);
}

void TspSkinFrameRegulator::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return TspSkinCustomControl::wheelEvent(event);
  // One step per event, however large the delta.
  SetValue(ValueAfter(delta > 0 ? 1 : -1));
  event->accept();
}

void TspSkinFrameRegulator::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
      SetValue(ValueAfter(1));
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
      SetValue(ValueAfter(-1));
      break;
    default:
      return TspSkinCustomControl::keyPressEvent(event);
  }
  event->accept();
}

void TspSkinFrameRegulator::CreateControlSkinImage(QImage& image) {
  TspSkinCustomControl::CreateControlSkinImage(image);
  DrawDial(image);
}

void TspSkinFrameRegulator::CreateControlDefaultImage(QImage& image) {
  TspSkinCustomControl::CreateControlDefaultImage(image);
  DrawDial(image);
}

// The knob with a ring of ticks, one per value, and the pointer; in the skin's colours, faint when disabled.
void TspSkinFrameRegulator::DrawDial(QImage& image) const {
  const TspSkinColors colors = DefaultColors();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(3, 3, -3, -3);
  const double side = std::min(area.width(), area.height());
  if (side < 6) return;
  const QPointF centre = area.center();
  const double radius = side / 2;
  const QColor ink = isEnabled() ? colors.Text : colors.GrayText;
  QColor tick = ink;
  tick.setAlpha(90);
  p.setPen(QPen(tick, 1));
  // At least one, or the loop would not advance: 36 values give a stride of 3 and twelve ticks, 5
  // values give 5 / 12 = 0, raised to 1.
  for (int i = 0; i < Count(); i += std::max(1, Count() / 12)) {
    const double angle = 2 * kPi * i / Count();
    const QPointF direction(std::sin(angle), -std::cos(angle));
    p.drawLine(centre + direction * (radius - 2), centre + direction * radius);
  }
  const double knob = radius - 4;
  QRadialGradient face(centre - QPointF(knob / 3, knob / 3), knob * 1.6);
  face.setColorAt(0, colors.Light);
  face.setColorAt(1, colors.Face);
  p.setBrush(face);
  p.setPen(QPen(colors.Shadow, 1));
  p.drawEllipse(centre, knob, knob);
  // Value 9 of 0 to 35 is a quarter turn: the direction is (1, 0), to the right. The cosine is
  // negated because y grows downwards.
  const double angle = 2 * kPi * (m_value - m_min) / Count();
  const QPointF direction(std::sin(angle), -std::cos(angle));
  p.setPen(QPen(hasFocus() ? colors.Highlight : ink, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre + direction * (knob * 0.25), centre + direction * (knob - 2));
}
