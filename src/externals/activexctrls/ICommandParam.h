#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One named value of an editor command. The host reads and writes it by name; OnChange tells the host that the
// editor itself changed the value (an automatic correction, a gesture on the picture, a tool adjusting its own
// values). A value the host writes is never reported back to it.
class ICommandParam : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual QString GetName() const = 0;
  virtual QString GetDescription() const = 0;
  virtual QVariant GetValue() const = 0;
  // Numbers of any type are accepted, rounded to the value's own type and clamped to its range; anything that is
  // not a number is ignored.
  virtual void SetValue(const QVariant& value) = 0;
  virtual QVariant GetMinValue() const = 0;
  virtual QVariant GetMaxValue() const = 0;

 signals:
  void OnChange();
};
