#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace vek::editor {

// Where a picture lies in a view: the one scale and origin from which every mapping between picture pixels and
// view (logical) pixels follows. Shared by the editor control and the before view, so that the two views of a
// compare layout join without a seam when they are given the same sizes.
class ViewGeometry {
 public:
  // Which half of the picture a fitted view shows in the split compare layouts, where it is one of two equal views
  // that show the picture fitted to both together: the picture's centre line lies on the view's right edge
  // (LeftHalf), left edge (RightHalf), bottom edge (TopHalf) or top edge (BottomHalf).
  enum class FitHalf { Whole = -1, LeftHalf = 0, RightHalf = 1, TopHalf = 2, BottomHalf = 3 };

  struct Input {
    QRectF viewport;              // the view area the picture is laid out in
    QSizeF picture;               // picture pixels
    bool fit = true;              // fit the whole picture (never enlarged) into the viewport minus the margins
    double zoom = 1.0;            // device pixels per picture pixel when not fitting
    double deviceRatio = 1.0;     // device pixels per view pixel: 100 % is one picture pixel per device pixel
    QPointF centre;               // picture point shown at the viewport's centre when not fitting
    QSizeF fitMargin{0, 0};       // margin on each side when fitting
    FitHalf half = FitHalf::Whole;
  };

  ViewGeometry() = default;
  static ViewGeometry Compute(const Input& in);
  // The view scale that fitting gives (at most `largest`, never 0 for a non-empty viewport).
  static double FitZoom(QSizeF picture, QSizeF room, double largest = 1.0);

  bool IsValid() const { return m_scale > 0; }
  // View pixels per picture pixel.
  double Scale() const { return m_scale; }
  // Device pixels per picture pixel: the zoom the host sees.
  double Zoom() const { return m_scale * m_deviceRatio; }
  QPointF Origin() const { return m_origin; }
  QPointF ToView(QPointF picturePoint) const { return m_origin + picturePoint * m_scale; }
  QPointF ToPicture(QPointF viewPoint) const { return m_scale > 0 ? (viewPoint - m_origin) / m_scale : QPointF(); }
  QRectF ToView(const QRectF& pictureRect) const;
  QRectF ToPicture(const QRectF& viewRect) const;
  QTransform PictureToView() const;
  // The whole picture in view coordinates.
  QRectF PictureRect() const { return ToView(QRectF(QPointF(), m_picture)); }
  QSizeF PictureSize() const { return m_picture; }
  // The picture point at the viewport's centre.
  QPointF Centre() const { return ToPicture(m_viewport.center()); }
  QRectF Viewport() const { return m_viewport; }

 private:
  double m_scale = 0;
  double m_deviceRatio = 1.0;
  QPointF m_origin;
  QSizeF m_picture;
  QRectF m_viewport;
};

}  // namespace vek::editor
