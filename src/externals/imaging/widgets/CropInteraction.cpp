/*
 * Turns mouse and key events on the view into changes of the crop tool's rectangle and angle.
 * Press decides between a grip gesture and a rotation and records the starting state; Move derives
 * each new value from that state, hands it to the tool and asks for a repaint; Release ends the
 * gesture. The tool owns the rectangle and angle, while this class holds only the gesture. Hit
 * tests and painting work in view pixels, and drags are converted to picture pixels through the
 * view geometry.
 */
#include "externals/imaging/widgets/CropInteraction.h"

#include "externals/imaging/core/CropTool.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ViewCursors.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vek::editor {

namespace {
constexpr double kGripReach = 8;
}

// QTransform applies the last call first: a point is moved so that the centre is the origin,
// turned, then moved back. The order matters, because it is what leaves the picture's centre in
// place.
QTransform CropInteraction::PictureToFrame(QSizeF picture, double angleDegrees) {
  const QPointF c(picture.width() / 2, picture.height() / 2);
  QTransform t;
  t.translate(c.x(), c.y());
  t.rotate(angleDegrees);  // clockwise on screen, as the crop frame turns
  t.translate(-c.x(), -c.y());
  return t;
}

CropTool* CropInteraction::Tool() { return Host().Engine().Crop(); }

QRectF CropInteraction::RectInView() { return Host().Geometry().ToView(Tool()->Rect()); }

// The view's y axis points down, so the angle grows clockwise, the same sense as in
// PictureToFrame. The result lies within -180 to 180 degrees.
double CropInteraction::MouseAngle(QPointF viewPoint) {
  const ViewGeometry& g = Host().Geometry();
  const QPointF c = g.ToView(QPointF(g.PictureSize().width() / 2, g.PictureSize().height() / 2));
  return std::atan2(viewPoint.y() - c.y(), viewPoint.x() - c.x()) * 180.0 / M_PI;
}

void CropInteraction::UpdateHoverCursor(QPointF at) {
  const BoxGrips::Part part = BoxGrips::HitTest(RectInView(), at, false, kGripReach);
  if (part == BoxGrips::Part::None) Host().SetInteractionCursor(ViewCursors::Rotate(Host().DeviceRatio()));
  else Host().SetInteractionCursor(QCursor(BoxGrips::CursorFor(part)));
}

bool CropInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const QPointF at = event->position();
  m_pressAt = at;
  m_moved = false;
  // Move works from these starting values and the whole distance since the press, so rounding does
  // not build up over a long drag.
  m_startRect = Tool()->Rect();
  m_part = BoxGrips::HitTest(RectInView(), at, false, kGripReach);
  if (m_part == BoxGrips::Part::None) {
    m_gesture = Gesture::Rotate;
    m_startAngle = Tool()->Angle();
    m_startMouseAngle = MouseAngle(at);
  } else {
    m_gesture = Gesture::Grip;
    // Locked proportions are those of the rectangle as it stands (the tool keeps it in proportion while locked).
    m_aspect = m_startRect.height() > 0 ? m_startRect.width() / m_startRect.height() : 0;
  }
  return true;
}

bool CropInteraction::Move(QMouseEvent* event) {
  const QPointF at = event->position();
  if (m_gesture == Gesture::None) {
    UpdateHoverCursor(at);
    return false;
  }
  // Travel below 2 pixels is swallowed, so a plain click changes nothing. Once m_moved is set, the
  // drag is followed even back to its starting point.
  if (!m_moved && (at - m_pressAt).manhattanLength() < 2) return true;
  m_moved = true;
  CropTool* tool = Tool();
  if (m_gesture == Gesture::Rotate) {
    double turn = MouseAngle(at) - m_startMouseAngle;
    // atan2 jumps where the angle passes 180 degrees. Going from 170 to -170 gives -340, which
    // becomes the real turn of 20.
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    tool->SetAngleFromGesture(m_startAngle + turn);
  } else {
    const ViewGeometry& g = Host().Geometry();
    BoxGrips::Options options;
    const bool locked = tool->Command().Param(ParamId::CropAspectTrack)->IsOn() ||
                        event->modifiers().testFlag(Qt::ShiftModifier);
    // An aspect of 0 lets the sides change freely. The lock is read on each move, so Shift can be
    // pressed or let go in the middle of a drag.
    options.aspect = locked ? m_aspect : 0;
    options.bounds = QRectF(QPointF(), g.PictureSize());
    // The mouse moves in view pixels but the rectangle is in picture pixels: at a scale of 0.5, 10
    // pixels on screen are 20 in the picture.
    const QPointF delta = (at - m_pressAt) / g.Scale();
    tool->SetRectFromGesture(BoxGrips::Drag(m_startRect, m_part, delta, options));
  }
  Host().RequestRepaint();
  return true;
}

bool CropInteraction::Release(QMouseEvent* event) {
  if (m_gesture == Gesture::None || event->button() != Qt::LeftButton) return false;
  m_gesture = Gesture::None;
  UpdateHoverCursor(event->position());
  Host().RequestRepaint();
  return true;
}

bool CropInteraction::DoubleClick(QMouseEvent* event) {
  // Taken here, it must not also reach the host as a double-click on the picture (that would switch full screen).
  if (event->button() != Qt::LeftButton || !RectInView().contains(event->position())) return false;
  // Ends any gesture, so later mouse moves no longer change the rectangle or angle after the tool
  // was asked to finish.
  m_gesture = Gesture::None;
  Tool()->RequestEnd(true);
  return true;
}

bool CropInteraction::Key(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: Tool()->RequestEnd(true); return true;
    case Qt::Key_Escape: Tool()->RequestEnd(false); return true;
    default: return false;
  }
}

void CropInteraction::Leave() {
  // During a gesture the cursor stays as it is, since a drag may well run outside the view.
  if (m_gesture == Gesture::None) Host().SetInteractionCursor(std::nullopt);
}

void CropInteraction::ScreenChanged(QPointF mouse) {
  // The rotate cursor is made for a given device ratio, so it has to be made again in the middle
  // of a rotation.
  if (m_gesture == Gesture::None) UpdateHoverCursor(mouse);
  else if (m_gesture == Gesture::Rotate) Host().SetInteractionCursor(ViewCursors::Rotate(Host().DeviceRatio()));
}

void CropInteraction::Paint(QPainter& painter) {
  const QRectF rect = RectInView();
  painter.save();
  QPainterPath outside;
  // With the odd-even rule the crop rectangle, lying inside the outer one, becomes a hole, so only
  // the surroundings are darkened.
  outside.setFillRule(Qt::OddEvenFill);
  outside.addRect(QRectF(painter.viewport()).adjusted(-2, -2, 2, 2));
  outside.addRect(rect);
  painter.fillPath(outside, QColor(0, 0, 0, 140));
  if (m_gesture != Gesture::None && m_moved) {
    // Thirds help placing the subject while the rectangle or the angle changes.
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    for (int i = 1; i < 3; ++i) {
      const double x = rect.left() + rect.width() * i / 3, y = rect.top() + rect.height() * i / 3;
      painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
      painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
  }
  BoxGrips::Paint(painter, rect, false);
  if (m_gesture != Gesture::None && m_moved) {
    const QRectF r = Tool()->Rect();
    // The size shown comes from the tool in picture pixels, not from the view rectangle, and
    // fractions are cut off.
    const QString text = QStringLiteral("%1 × %2   %3°").arg(int(r.width())).arg(int(r.height())).arg(Tool()->Angle());
    const QFontMetricsF metrics(painter.font());
    QRectF label(rect.left(), rect.top() - metrics.height() - 8, metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    // When there is no space above the rectangle, the label moves just inside its top edge.
    if (label.top() < 0) label.moveTop(rect.top() + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(label, 3, 3);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(label, Qt::AlignCenter, text);
  }
  painter.restore();
}

}  // namespace vek::editor
