#pragma once

#include <QString>
#include <QVariant>

// One named setting of a watermark: a text, a 32-bit integer, a boolean or a float.
class Property {
 public:
  Property(const QString& name, const QVariant& value);
  virtual ~Property() = default;

  const QString& GetName() const { return FName; }
  const QVariant& GetValue() const { return FValue; }
  void SetValue(const QVariant& value) { FValue = value; }

 private:
  QString FName;
  QVariant FValue;
};
