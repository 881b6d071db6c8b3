/*
 * Builds a command's parameter objects once from the parameter table and finds them by position or
 * id. Nested Start and Finish calls are counted, so that the callbacks run for the outermost pair
 * alone.
 */
#include "externals/imaging/core/EditorCommand.h"

namespace vek::editor {

EditorCommand::EditorCommand(int commandId, QObject* parent) : ICommand(parent), m_id(commandId) {
  for (const ParamDef* def : ParamsOfCommand(commandId)) m_params.push_back(new CommandParam(*def, this));
}

QString EditorCommand::GetName() const {
  const CommandDef* def = FindCommand(m_id);
  return def ? QString::fromLatin1(def->name) : QString();
}

ICommandParam* EditorCommand::GetParam(int index) const {
  if (index < 0 || index >= int(m_params.size())) return nullptr;
  return m_params[size_t(index)];
}

void EditorCommand::StartChangingParamsGroup() {
  if (++m_groupDepth == 1 && OnGroupOpened) OnGroupOpened();
}

void EditorCommand::FinishChangingParamsGroup() {
  // An unbalanced Finish is ignored rather than closing a group the host never opened.
  if (m_groupDepth == 0) return;
  // The depth is already 0 when the callback runs, so code reached from it sees the group as
  // closed.
  if (--m_groupDepth == 0 && OnGroupClosed) OnGroupClosed();
}

CommandParam* EditorCommand::Param(int paramId) const {
  for (CommandParam* p : m_params)
    if (p->Id() == paramId) return p;
  return nullptr;
}

int EditorCommand::Value(int paramId) const {
  const CommandParam* p = Param(paramId);
  // An id this command lacks reads as 0, just like a stored 0; Param tells the two apart.
  return p ? p->IntValue() : 0;
}

void EditorCommand::SetWriteHandler(const CommandParam::WriteHandler& handler) {
  for (CommandParam* p : m_params) p->SetWriteHandler(handler);
}

void EditorCommand::AssignDefaults() {
  for (CommandParam* p : m_params) p->AssignDefault();
}

}  // namespace vek::editor
