#include "externals/imaging/widgets/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace vek::editor {

double ViewGeometry::FitZoom(QSizeF picture, QSizeF room, double largest) {
  if (picture.isEmpty()) return largest;
  const double k = std::min(room.width() / picture.width(), room.height() / picture.height());
  // A view smaller than its margins still shows something rather than nothing.
  return std::clamp(k, 1e-4, largest);
}

ViewGeometry ViewGeometry::Compute(const Input& in) {
  ViewGeometry g;
  const double ratio = in.deviceRatio > 0 ? in.deviceRatio : 1.0;
  g.m_deviceRatio = ratio;
  g.m_picture = in.picture;
  g.m_viewport = in.viewport;
  if (in.picture.isEmpty() || in.viewport.isEmpty()) return g;
  const QRectF& v = in.viewport;
  if (!in.fit) {
    g.m_scale = (in.zoom > 0 ? in.zoom : 1.0) / ratio;
    g.m_origin = v.center() - in.centre * g.m_scale;
  } else {
    // A half of a split layout is one of two equal views that together show the picture: it is fitted to both,
    // and each view puts the picture's centre line on the edge where the two meet.
    const bool across = in.half == FitHalf::LeftHalf || in.half == FitHalf::RightHalf;
    const bool down = in.half == FitHalf::TopHalf || in.half == FitHalf::BottomHalf;
    const QSizeF room((across ? 2 : 1) * v.width() - 2 * in.fitMargin.width(),
                      (down ? 2 : 1) * v.height() - 2 * in.fitMargin.height());
    // Never enlarged: at most one device pixel for each picture pixel.
    g.m_scale = FitZoom(in.picture, room, 1.0 / ratio);
    QPointF at = v.center();
    switch (in.half) {
      case FitHalf::LeftHalf: at.setX(v.right()); break;
      case FitHalf::RightHalf: at.setX(v.left()); break;
      case FitHalf::TopHalf: at.setY(v.bottom()); break;
      case FitHalf::BottomHalf: at.setY(v.top()); break;
      case FitHalf::Whole: break;
    }
    g.m_origin = at - QPointF(in.picture.width(), in.picture.height()) / 2 * g.m_scale;
  }
  // Whole device pixels at 100 % and more keep enlarged pixels crisp and tiles seamless.
  if (g.Zoom() >= 1.0)
    g.m_origin = QPointF(std::round(g.m_origin.x() * ratio), std::round(g.m_origin.y() * ratio)) / ratio;
  return g;
}

QRectF ViewGeometry::ToView(const QRectF& r) const {
  return QRectF(ToView(r.topLeft()), r.size() * m_scale);
}

QRectF ViewGeometry::ToPicture(const QRectF& r) const {
  if (m_scale <= 0) return {};
  return QRectF(ToPicture(r.topLeft()), r.size() / m_scale);
}

QTransform ViewGeometry::PictureToView() const {
  return QTransform(m_scale, 0, 0, m_scale, m_origin.x(), m_origin.y());
}

}  // namespace vek::editor
