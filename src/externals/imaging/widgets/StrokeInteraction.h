#pragma once

#include "externals/imaging/widgets/ViewInteraction.h"

#include <QPointF>
#include <vector>

namespace vek::editor {

// Painting strokes on the picture with the brush (104) or the retouch tool (100). A round outline of the tool's
// "Size" (screen pixels) follows the mouse; a left-button drag is one stroke. Ctrl+drag is left to the host
// (panning). Retouch: Alt+click sets the clone source, which is marked on the picture and, while cloning, follows
// the stroke at its offset. Brush: Enter asks the host to apply, Esc to discard.
class StrokeInteraction : public ViewInteraction {
 public:
  StrokeInteraction(InteractionHost& host, int commandId) : ViewInteraction(host), m_commandId(commandId) {}

  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool Release(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override;
  bool Key(QKeyEvent* event) override;
  void Leave() override;
  void Abort() override;
  void Paint(QPainter& painter) override;

 private:
  bool IsBrush() const;
  double DiameterInView();
  void Begin(QPointF picturePoint);
  void Extend(QPointF picturePoint);
  void End();

  int m_commandId;
  bool m_stroking = false;
  std::vector<QPointF> m_points;  // the stroke so far, picture pixels (drawn while retouching)
  std::optional<QPointF> m_mouse;  // view pixels
};

}  // namespace vek::editor
