/*
 * Shows one side of the edit history to the host and passes pops to the engine, which changes the
 * history before calling ReportDepth.
 */
#include "externals/imaging/core/HistoryStack.h"

namespace vek::editor {

HistoryStack::HistoryStack(Kind kind, const EditHistory& history, QObject* parent)
    : IHistoryStack(parent), m_kind(kind), m_history(history) {}

int HistoryStack::GetDepth() const { return m_kind == Kind::Undo ? m_history.UndoDepth() : m_history.RedoDepth(); }

QString HistoryStack::GetElementDescription(int index) const {
  const std::vector<HistoryStep>& steps = m_kind == Kind::Undo ? m_history.Applied() : m_history.Undone();
  if (index < 0 || index >= int(steps.size())) return {};
  // Index 0 is the vector's last step, the next one to undo or redo.
  return steps[steps.size() - 1 - size_t(index)].Label();
}

void HistoryStack::Pop(int count) {
  if (count > 0 && OnPop) OnPop(m_kind, count);
}

void HistoryStack::ReportDepth() {
  const int depth = GetDepth();
  if (depth == m_reportedDepth) return;
  const bool grew = depth > m_reportedDepth;
  // Stored before the signal, so a handler that leads back here does not report this depth twice.
  m_reportedDepth = depth;
  if (grew)
    emit OnIncrease(depth);
  else
    emit OnDecrease(depth);
}

}  // namespace vek::editor
