#pragma once

#include <QtGlobal>
#include <vector>

#include "externals/imaging/core/HistoryStep.h"

namespace vek::editor {

// The linear list of edits: the applied steps (the undo stack) and the undone ones (the redo stack). The picture
// is the source with the applied steps replayed in order.
class EditHistory {
 public:
  // Writes of one slider less than this apart continue the same step (a drag is one step).
  static constexpr qint64 MergeWindowMs = 1000;

  void Clear();
  // Both stacks exactly as given: `applied` oldest first, `undone` with the next step to redo last.
  void Restore(std::vector<HistoryStep> applied, std::vector<HistoryStep> undone);

  // A host write of one background value. It continues the top step when that step came from the same parameter,
  // nothing else happened since and the previous write is recent, or the pointer has been held down since it (a
  // drag with pauses); a drag that comes back to where it started leaves no step at all.
  // A new step gets `serial` as its identity.
  void RecordSingleWrite(int paramId, const AdjustmentValues& before, const AdjustmentValues& after, qint64 nowMs,
                         const QString& label, quint64 serial = 0, bool pointerHeld = false);
  // Any other edit. Clears the redo stack.
  void Push(HistoryStep step);
  // Moves up to count steps between the stacks; returns how many moved.
  int Undo(int count);
  int Redo(int count);
  // Drops the undone steps without undoing anything else (a new edit after undo).
  void ClearRedo() { m_undone.clear(); }
  void EndMergeRun() { m_mergeOpen = false; }

  int UndoDepth() const { return int(m_applied.size()); }
  int RedoDepth() const { return int(m_undone.size()); }
  const std::vector<HistoryStep>& Applied() const { return m_applied; }
  const std::vector<HistoryStep>& Undone() const { return m_undone; }
  // The adjustments in force: those after the latest applied background step, defaults without one.
  AdjustmentValues CurrentAdjustments() const;

 private:
  std::vector<HistoryStep> m_applied;
  std::vector<HistoryStep> m_undone;
  bool m_mergeOpen = false;
  qint64 m_lastWriteMs = 0;
};

}  // namespace vek::editor
