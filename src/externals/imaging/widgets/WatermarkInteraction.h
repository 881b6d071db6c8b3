#pragma once

#include "externals/imaging/widgets/BoxGrips.h"
#include "externals/imaging/widgets/ViewInteraction.h"

#include <QRectF>

namespace vek::editor {

// The watermarks' boxes while a watermark is on: each shows as an outline with grips; dragging moves it, a grip
// resizes it. The text box keeps the text's proportions, the picture box keeps its proportions while
// "WatermarkParamImageKeepSizes" is 1. Boxes stay on the picture; their place is kept as fractions of the frame.
class WatermarkInteraction : public ViewInteraction {
 public:
  using ViewInteraction::ViewInteraction;

  bool IsActive();
  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool Release(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override;
  void Leave() override;
  void Abort() override { m_dragging = Box::None; }
  void Paint(QPainter& painter) override;

 private:
  enum class Box { None, Text, Image };
  // The box in picture pixels; empty when that watermark is off.
  QRectF BoxRect(Box box);
  std::pair<Box, BoxGrips::Part> HitTest(QPointF viewPoint);

  Box m_dragging = Box::None;
  BoxGrips::Part m_part = BoxGrips::Part::None;
  QPointF m_pressAt;
  QRectF m_start;
};

}  // namespace vek::editor
