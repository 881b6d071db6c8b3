#pragma once

#include <functional>

#include "externals/activexctrls/IHistoryStack.h"
#include "externals/imaging/core/EditHistory.h"

namespace vek::editor {

// One side of the edit history as the host sees it. Pop is carried out by the engine (OnPop); the engine then
// calls ReportDepth on both stacks so that each fires at most one event per operation, carrying its new depth.
class HistoryStack : public IHistoryStack {
  Q_OBJECT
 public:
  enum class Kind { Undo, Redo };

  HistoryStack(Kind kind, const EditHistory& history, QObject* parent = nullptr);

  int GetDepth() const override;
  QString GetElementDescription(int index) const override;
  void Pop(int count) override;

  Kind GetKind() const { return m_kind; }
  void ReportDepth();

  std::function<void(Kind kind, int count)> OnPop;

 private:
  Kind m_kind;
  const EditHistory& m_history;
  int m_reportedDepth = 0;
};

}  // namespace vek::editor
