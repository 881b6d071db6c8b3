/*
 * Turns typed values and view gestures into a crop rectangle and angle, and hands over one step at
 * the end. m_userRect holds what the user asked for; the parameters hold the whole-pixel rectangle
 * in force. Writes and gestures change m_userRect or the angle, then Constrain works the
 * parameters out again and the changed ones are reported against a snapshot taken first. Begin has
 * to run before the rest, since it sets the picture size.
 */
#include "externals/imaging/core/CropTool.h"

#include <cmath>

#include "externals/imaging/core/GeometryOps.h"

namespace vek::editor {

namespace {
namespace P = ParamId;
const std::vector<int> kReported = {P::CropWidth, P::CropHeight, P::CropAngle, P::CropOffsetX, P::CropOffsetY};

// The size is clamped before the position, so the upper limit for left and top cannot be negative.
// A rectangle that sticks out is moved, not cut: 30 wide at left 90 on a picture 100 wide goes to
// left 70.
QRectF ClampToPicture(QRectF r, QSize picture) {
  r.setWidth(std::clamp(r.width(), 1.0, double(picture.width())));
  r.setHeight(std::clamp(r.height(), 1.0, double(picture.height())));
  r.moveLeft(std::clamp(r.left(), 0.0, picture.width() - r.width()));
  r.moveTop(std::clamp(r.top(), 0.0, picture.height() - r.height()));
  return r;
}
}  // namespace

void CropTool::Begin() {
  const cv::Size size = Host().Document().FrameSize();
  m_picture = QSize(std::max(1, size.width), std::max(1, size.height));
  // Ranges come before values because Assign clamps: within the range of a smaller picture the new
  // width would be cut down.
  P(P::CropWidth)->SetRange(1, m_picture.width());
  P(P::CropHeight)->SetRange(1, m_picture.height());
  P(P::CropOffsetX)->SetRange(0, m_picture.width() - 1);
  P(P::CropOffsetY)->SetRange(0, m_picture.height() - 1);
  P(P::CropWidth)->Assign(m_picture.width());
  P(P::CropHeight)->Assign(m_picture.height());
  P(P::CropAngle)->Assign(0);
  P(P::CropOffsetX)->Assign(0);
  P(P::CropOffsetY)->Assign(0);
  P(P::OnlyRotate)->Assign(0);
  m_userRect = QRectF(0, 0, m_picture.width(), m_picture.height());
  m_aspect = double(m_picture.width()) / m_picture.height();
}

QRectF CropTool::Rect() const {
  return QRectF(V(P::CropOffsetX), V(P::CropOffsetY), V(P::CropWidth), V(P::CropHeight));
}

// Reads m_userRect but leaves it alone, so a limit imposed here goes away when its cause does.
// Assign calls no write handler, so this cannot lead back into ParamWritten.
void CropTool::Constrain() {
  QRectF r = ClampToPicture(m_userRect, m_picture);
  const int angle = V(P::CropAngle);
  if (P(P::AlwaysFullTrack)->IsOn() && angle % 360 != 0 && !P(P::OnlyRotate)->IsOn())
    r = GeometryOps::FitInsidePicture(r, QSizeF(m_picture), angle);
  const int w = std::max(1, int(std::lround(r.width()))), h = std::max(1, int(std::lround(r.height())));
  P(P::CropWidth)->Assign(w);
  P(P::CropHeight)->Assign(h);
  P(P::CropOffsetX)->Assign(int(std::lround(r.left())));
  P(P::CropOffsetY)->Assign(int(std::lround(r.top())));
  Host().ToolPreviewChanged();
}

void CropTool::ParamWritten(CommandParam* param, const QVariant& previous) {
  (void)previous;
  const std::vector<QVariant> before = Values(kReported);
  const bool keepAspect = P(P::CropAspectTrack)->IsOn();
  const QPointF centre = m_userRect.center();
  // A locked side follows the written one, unless the written side is the whole part of the locked side's partner:
  // the host sends a typed side and then the whole part of its partner, and working the typed side out again from
  // that rounded partner would take a pixel or two off what the user typed.
  switch (param->Id()) {
    case P::CropWidth: {
      double w = V(P::CropWidth), h = m_userRect.height();
      // With proportions 1.5, typing height 201 makes the width 301.5. The host's follow-up width
      // of 301 is 0.5 away, so the height stays 201 instead of becoming 200.67.
      if (keepAspect && std::abs(w - h * m_aspect) >= 1.0) h = w / m_aspect;
      m_userRect = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
      break;
    }
    case P::CropHeight: {
      double h = V(P::CropHeight), w = m_userRect.width();
      if (keepAspect && std::abs(h - w / m_aspect) >= 1.0) w = h * m_aspect;
      m_userRect = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
      break;
    }
    case P::CropOffsetX: m_userRect.moveLeft(V(P::CropOffsetX)); break;
    case P::CropOffsetY: m_userRect.moveTop(V(P::CropOffsetY)); break;
    case P::CropAspectTrack:
      // Locking takes the proportions of the rectangle in force. Nothing moves, so nothing is
      // constrained or reported.
      if (keepAspect) m_aspect = double(V(P::CropWidth)) / std::max(1, V(P::CropHeight));
      return;
    default: break;
  }
  Constrain();
  // The value the host wrote may have been clamped; that is not reported back. The others it moved are.
  ReportChanged(kReported, before, param->Id());
}

void CropTool::SetRectFromGesture(const QRectF& rect) {
  const std::vector<QVariant> before = Values(kReported);
  m_userRect = rect.normalized();
  if (P(P::CropAspectTrack)->IsOn()) {
    // Keep the locked proportions, fitting the gesture's rectangle about its centre.
    const QPointF c = m_userRect.center();
    double w = m_userRect.width(), h = m_userRect.height();
    // The side that is too long gives way: 300 x 100 at proportions 1.5 becomes 150 x 100. The
    // floor on h avoids dividing by zero for a flat drag.
    if (w / std::max(h, 1e-9) > m_aspect)
      w = h * m_aspect;
    else
      h = w / m_aspect;
    m_userRect = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
  }
  Constrain();
  ReportChanged(kReported, before);
}

void CropTool::SetAngleFromGesture(double degrees) {
  const std::vector<QVariant> before = Values(kReported);
  // Brings the angle to within half a turn of 0: 270 becomes -90 and -180 becomes 180.
  double a = std::fmod(degrees, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  P(P::CropAngle)->Assign(int(std::lround(a)));
  Constrain();
  ReportChanged(kReported, before);
}

ToolResult CropTool::Finish() {
  ToolResult result;
  const int angle = V(P::CropAngle);
  if (P(P::OnlyRotate)->IsOn()) {
    // A whole-picture turn ignores the rectangle parameters. A multiple of 360 leaves the result
    // without a step.
    if (angle % 360 != 0) result.step = HistoryStep{CropStep{m_picture.width(), m_picture.height(), 0, 0, angle, true}};
    return result;
  }
  const CropStep step{V(P::CropWidth), V(P::CropHeight), V(P::CropOffsetX), V(P::CropOffsetY), angle, false};
  const bool whole =
      step.width == m_picture.width() && step.height == m_picture.height() && step.offsetX == 0 && step.offsetY == 0;
  if (!whole || angle % 360 != 0) result.step = HistoryStep{step};
  return result;
}

}  // namespace vek::editor
