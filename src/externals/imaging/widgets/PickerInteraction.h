#pragma once

#include "externals/imaging/widgets/ViewInteraction.h"

#include <QPointF>
#include <optional>

namespace vek::editor {

// The white-balance picker ("PickColorRegime" 1): a click samples the area around the picture point under the
// mouse ("White Balance Pick Area Size" pixels square), which is outlined while the mouse is over the picture.
class PickerInteraction : public ViewInteraction {
 public:
  using ViewInteraction::ViewInteraction;

  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override { return Press(event); }
  void Leave() override;
  void Paint(QPainter& painter) override;

 private:
  std::optional<QPointF> m_mouse;
};

}  // namespace vek::editor
