#pragma once

#include "externals/imaging/widgets/ViewInteraction.h"

#include <QPointF>
#include <optional>

namespace vek::editor {

// Red-eye correction on the picture: a click corrects the pupil inside the tool's circle ("Size", screen pixels)
// at the mouse; dragging from the pupil's centre outwards draws a circle of one's own. Ctrl+drag is the host's.
class RedEyeInteraction : public ViewInteraction {
 public:
  using ViewInteraction::ViewInteraction;

  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool Release(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override;
  void Leave() override;
  void Abort() override { m_pressAt.reset(); }
  void Paint(QPainter& painter) override;

 private:
  double DragRadius() const;  // view pixels from the press to the mouse

  std::optional<QPointF> m_pressAt;  // view pixels
  std::optional<QPointF> m_mouse;
};

}  // namespace vek::editor
