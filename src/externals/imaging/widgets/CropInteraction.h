#pragma once

#include "externals/imaging/widgets/BoxGrips.h"
#include "externals/imaging/widgets/ViewInteraction.h"

#include <QRectF>
#include <QTransform>

namespace vek::editor {

class CropTool;

// The crop tool on the picture. The view shows the crop frame: the picture turned clockwise by the angle about its
// centre, with the rectangle upright in it. Dragging a grip resizes the rectangle (keeping its proportions while
// "AspectTrack" is on or Shift is held), dragging inside moves it, dragging outside turns the picture. Enter or a
// double-click inside asks the host to apply, Esc to discard.
class CropInteraction : public ViewInteraction {
 public:
  using ViewInteraction::ViewInteraction;

  // Picture coordinates to crop-frame coordinates for a picture of `picture` pixels turned by `angle` degrees.
  static QTransform PictureToFrame(QSizeF picture, double angleDegrees);

  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool Release(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override;
  bool Key(QKeyEvent* event) override;
  void Leave() override;
  void Abort() override { m_gesture = Gesture::None; }
  void Paint(QPainter& painter) override;
  void ScreenChanged(QPointF mouse) override;

 private:
  enum class Gesture { None, Grip, Rotate };

  CropTool* Tool();
  QRectF RectInView();
  double MouseAngle(QPointF viewPoint);
  void UpdateHoverCursor(QPointF viewPoint);

  Gesture m_gesture = Gesture::None;
  BoxGrips::Part m_part = BoxGrips::Part::None;
  QPointF m_pressAt;
  QRectF m_startRect;
  double m_startAngle = 0;
  double m_startMouseAngle = 0;
  double m_aspect = 0;
  bool m_moved = false;
};

}  // namespace vek::editor
