#pragma once

#include <QObject>
#include <QString>

// The undo or the redo list of the editor. Popping n steps from one moves them to the other; both stacks then
// report their new depths once.
class IHistoryStack : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual int GetDepth() const = 0;
  // Index 0 is the most recent step; the text names the kind of edit ("Exposure", "Crop", ...).
  virtual QString GetElementDescription(int index) const = 0;
  virtual void Pop(int count) = 0;

 signals:
  void OnIncrease(int depth);
  void OnDecrease(int depth);
};
