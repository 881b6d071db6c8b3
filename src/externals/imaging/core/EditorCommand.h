#pragma once

#include <functional>
#include <vector>

#include "externals/activexctrls/ICommand.h"
#include "externals/imaging/core/CommandParam.h"

namespace vek::editor {

// A command with its parameter objects, built from the parameter table. The engine owns one object per command id
// for its whole life, so the host's links to commands and parameters never dangle.
class EditorCommand : public ICommand {
  Q_OBJECT
 public:
  explicit EditorCommand(int commandId, QObject* parent = nullptr);

  int GetId() const override { return m_id; }
  QString GetName() const override;
  int GetParamsCount() const override { return int(m_params.size()); }
  ICommandParam* GetParam(int index) const override;
  void StartChangingParamsGroup() override;
  void FinishChangingParamsGroup() override;

  CommandParam* Param(int paramId) const;
  int Value(int paramId) const;
  const std::vector<CommandParam*>& Params() const { return m_params; }
  void SetWriteHandler(const CommandParam::WriteHandler& handler);
  void AssignDefaults();
  int GroupDepth() const { return m_groupDepth; }
  void ResetGroup() { m_groupDepth = 0; }

  // Called when the outermost group opens and when it closes.
  std::function<void()> OnGroupOpened;
  std::function<void()> OnGroupClosed;

 private:
  int m_id;
  std::vector<CommandParam*> m_params;
  int m_groupDepth = 0;
};

}  // namespace vek::editor
