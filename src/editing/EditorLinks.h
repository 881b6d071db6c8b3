#pragma once

// Links between the image viewer frame and the editor's objects. A link holds one object, forwards its events to
// the link's own event fields while it holds it, and lets go when told (or when the object goes away). It never
// connects by itself. The sender of every event is the link.

#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "platform/Events.h"

#include <QObject>
#include <QPointer>
#include <vector>

// The undo or the redo stack.
class HistoryStackLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~HistoryStackLink() override { Disconnect(); }

  void Connect(IHistoryStack* stack);
  void Disconnect();
  IHistoryStack* Get() const { return m_stack; }

  std::function<void(QObject* Sender, int Depth)> OnIncrease;
  std::function<void(QObject* Sender, int Depth)> OnDecrease;

 private:
  QPointer<IHistoryStack> m_stack;
  std::vector<QMetaObject::Connection> m_connections;
};

// An editor command: the adjustment set or a running tool.
class CommandLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~CommandLink() override { Disconnect(); }

  void Connect(ICommand* command);
  void Disconnect();
  ICommand* Get() const { return m_command; }

  std::function<void(QObject* Sender, int Percent)> OnProgress;
  TNotifyEvent OnFinish;
  std::function<void(QObject* Sender, bool Ok)> OnNeedRestart;
  TNotifyEvent OnSwitchViewToSlow;
  TNotifyEvent OnSwitchViewToFast;

 private:
  QPointer<ICommand> m_command;
  std::vector<QMetaObject::Connection> m_connections;
};

// One parameter of a command.
class CommandParamLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~CommandParamLink() override { Disconnect(); }

  // Lets go of the parameter held before.
  void Connect(ICommandParam* param);
  void Disconnect();
  ICommandParam* Get() const { return m_param; }

  TNotifyEvent OnChange;

 private:
  QPointer<ICommandParam> m_param;
  QMetaObject::Connection m_connection;
};
