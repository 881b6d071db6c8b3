/*
 * Passes the signals of an editor object on to the std::function fields of the link that holds it.
 * Connect lets go of the old object before it stores the new pointer and its connections, so
 * events of two objects never mix. The lambdas read the event field when the signal arrives, so a
 * handler may be assigned or replaced after Connect.
 */
#include "editing/EditorLinks.h"

namespace {

// Cutting by handle leaves other connections to the same object alone.
void DisconnectAll(std::vector<QMetaObject::Connection>& connections) {
  for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  connections.clear();
}

}  // namespace

void HistoryStackLink::Connect(IHistoryStack* stack) {
  Disconnect();
  // Null releases the old stack and leaves the link empty.
  if (!stack) return;
  m_stack = stack;
  m_connections = {
      connect(stack, &IHistoryStack::OnIncrease, this, [this](int depth) { FireEvent(OnIncrease, this, depth); }),
      connect(stack, &IHistoryStack::OnDecrease, this, [this](int depth) { FireEvent(OnDecrease, this, depth); }),
  };
}

void HistoryStackLink::Disconnect() {
  DisconnectAll(m_connections);
  m_stack = nullptr;
}

void CommandLink::Connect(ICommand* command) {
  Disconnect();
  if (!command) return;
  m_command = command;
  m_connections = {
      connect(command, &ICommand::OnProgress, this, [this](int percent) { FireEvent(OnProgress, this, percent); }),
      connect(command, &ICommand::OnFinish, this, [this] { FireEvent(OnFinish, this); }),
      connect(command, &ICommand::OnNeedRestart, this, [this](bool ok) { FireEvent(OnNeedRestart, this, ok); }),
      connect(command, &ICommand::OnSwitchViewToSlow, this, [this] { FireEvent(OnSwitchViewToSlow, this); }),
      connect(command, &ICommand::OnSwitchViewToFast, this, [this] { FireEvent(OnSwitchViewToFast, this); }),
  };
}

void CommandLink::Disconnect() {
  DisconnectAll(m_connections);
  m_command = nullptr;
}

void CommandParamLink::Connect(ICommandParam* param) {
  Disconnect();
  if (!param) return;
  m_param = param;
  m_connection = connect(param, &ICommandParam::OnChange, this, [this] { FireEvent(OnChange, this); });
}

void CommandParamLink::Disconnect() {
  // An empty or already cut handle is ignored, so this may run before a first Connect and again
  // from the destructor.
  QObject::disconnect(m_connection);
  m_connection = {};
  m_param = nullptr;
}
