/*
 * Keeps edits on an applied and an undone stack and folds a run of writes to one parameter into a
 * single step. The merge flag ties the methods together: RecordSingleWrite raises it after Push
 * has lowered it, and an Undo or Redo that moves something, Clear, Restore or another Push ends
 * the run. CurrentAdjustments reads the result back from the applied stack.
 */
#include "externals/imaging/core/EditHistory.h"

namespace vek::editor {

void EditHistory::Clear() {
  m_applied.clear();
  m_undone.clear();
  m_mergeOpen = false;
}

void EditHistory::Restore(std::vector<HistoryStep> applied, std::vector<HistoryStep> undone) {
  m_applied = std::move(applied);
  m_undone = std::move(undone);
  m_mergeOpen = false;
}

void EditHistory::RecordSingleWrite(int paramId, const AdjustmentValues& before, const AdjustmentValues& after,
                                    qint64 nowMs, const QString& label, quint64 serial, bool pointerHeld) {
  // Each merged write refreshes m_lastWriteMs, so writes at 0, 900 and 1800 ms stay one step. A
  // clock that went backwards starts a new step unless the pointer is held.
  const bool recent = pointerHeld || (nowMs - m_lastWriteMs < MergeWindowMs && nowMs >= m_lastWriteMs);
  if (m_mergeOpen && !m_applied.empty() && recent) {
    auto* top = std::get_if<BackgroundStep>(&m_applied.back().data);
    if (top && top->paramId == paramId) {
      top->after = after;
      m_lastWriteMs = nowMs;
      if (top->after == top->before) {
        m_applied.pop_back();
        m_mergeOpen = false;
      }
      return;
    }
  }
  BackgroundStep step{before, after, paramId, label};
  Push(HistoryStep{std::move(step), serial});
  m_mergeOpen = true;
  m_lastWriteMs = nowMs;
}

void EditHistory::Push(HistoryStep step) {
  m_applied.push_back(std::move(step));
  m_undone.clear();
  m_mergeOpen = false;
}

int EditHistory::Undo(int count) {
  int moved = 0;
  while (moved < count && !m_applied.empty()) {
    // The step undone last ends up at the back of m_undone, where Redo takes it first.
    m_undone.push_back(std::move(m_applied.back()));
    m_applied.pop_back();
    ++moved;
  }
  if (moved) m_mergeOpen = false;
  return moved;
}

int EditHistory::Redo(int count) {
  int moved = 0;
  while (moved < count && !m_undone.empty()) {
    m_applied.push_back(std::move(m_undone.back()));
    m_undone.pop_back();
    ++moved;
  }
  if (moved) m_mergeOpen = false;
  return moved;
}

AdjustmentValues EditHistory::CurrentAdjustments() const {
  for (auto it = m_applied.rbegin(); it != m_applied.rend(); ++it)
    if (const auto* b = std::get_if<BackgroundStep>(&it->data)) return b->after;
  return {};
}

}  // namespace vek::editor
