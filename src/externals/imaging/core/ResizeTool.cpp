/*
 * Keeps the width and height parameters of a resize consistent and turns them into a history step.
 * Begin records the frame size, which the later calls compare against and take the aspect ratio
 * from. Finish yields a step only when the size differs from that record.
 */
#include "externals/imaging/core/ResizeTool.h"

#include <cmath>

namespace vek::editor {

namespace P = ParamId;

void ResizeTool::Begin() {
  m_picture = Host().Document().FrameSize();
  P(P::ResizeWidth)->Assign(std::max(1, m_picture.width));
  P(P::ResizeHeight)->Assign(std::max(1, m_picture.height));
}

void ResizeTool::ParamWritten(CommandParam* param, const QVariant& previous) {
  (void)previous;
  if (!P(P::ResizeAspectTrack)->IsOn() || m_picture.width <= 0 || m_picture.height <= 0) return;
  // The ratio comes from the recorded picture, not the current fields, so rounding does not build
  // up over edits: for 4000x3000, a width of 1000 gives a height of 750.
  const double aspect = double(m_picture.width) / m_picture.height;
  if (param->Id() == P::ResizeWidth) {
    const QVariant before = P(P::ResizeHeight)->GetValue();
    P(P::ResizeHeight)->Assign(std::max(1, int(std::lround(V(P::ResizeWidth) / aspect))));
    if (P(P::ResizeHeight)->GetValue() != before) P(P::ResizeHeight)->Report();
  } else if (param->Id() == P::ResizeHeight) {
    const QVariant before = P(P::ResizeWidth)->GetValue();
    P(P::ResizeWidth)->Assign(std::max(1, int(std::lround(V(P::ResizeHeight) * aspect))));
    if (P(P::ResizeWidth)->GetValue() != before) P(P::ResizeWidth)->Report();
  }
}

ToolResult ResizeTool::Finish() {
  ToolResult r;
  const ResizeStep step{V(P::ResizeWidth), V(P::ResizeHeight), V(P::ResizeType), V(P::ResizeColor),
                        P(P::ResizeAspectTrack)->IsOn()};
  if (step.width != m_picture.width || step.height != m_picture.height) r.step = HistoryStep{step};
  return r;
}

}  // namespace vek::editor
