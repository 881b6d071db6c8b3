#pragma once

#include <QObject>
#include <QString>

class ICommandParam;

// An editor command: the adjustment set that is always there (107) or a tool the host starts (100 retouch, 102 crop,
// 103 resize, 104 brush, 105 red-eye, 110 print). The parameter order is part of the contract: the host takes a
// tool's values positionally when it starts it.
class ICommand : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual int GetId() const = 0;
  virtual QString GetName() const = 0;
  virtual int GetParamsCount() const = 0;
  // Null outside 0..count-1. The objects live as long as the editor.
  virtual ICommandParam* GetParam(int index) const = 0;
  // Brackets a batch of writes that becomes one history step; brackets nest.
  virtual void StartChangingParamsGroup() = 0;
  virtual void FinishChangingParamsGroup() = 0;

 signals:
  void OnProgress(int percent);
  void OnFinish();
  // The user asked on the picture to end the tool: ok true applies (Enter, double-click), false discards (Esc).
  void OnNeedRestart(bool ok);
  // Work finished: the editor is idle again.
  void OnSwitchViewToSlow();
  // Work started: the editor is busy until the matching OnSwitchViewToSlow.
  void OnSwitchViewToFast();
};
