#pragma once

#include "platform/skin/TspSkinCustomEdit.h"
#include "platform/skin/TspSkinTypes.h"

// The pack's numeric edit: an edit that takes only a number, an integer (vtInteger) or a real number with Decimal
// places (vtFloat; a point or a comma separates them, and the edit shows the regional one). Typing and pasting cannot
// put anything else in; a minus sign only where MinValue lets a negative number stand. With a range (MinValue below
// MaxValue) a number typed out of range is pulled into it when editing ends, and Value is kept in it. With
// SupportUpDownKeys the Up and Down keys step the value by Increment. Value reads the text (0 when it holds no number).
class TspSkinNumericEdit : public TspSkinCustomEdit {
  Q_OBJECT
 public:
  explicit TspSkinNumericEdit(QWidget* parent = nullptr);

  TspValueType ValueType() const { return m_valueType; }
  void SetValueType(TspValueType value);
  int Decimal() const { return m_decimal; }
  void SetDecimal(int value);
  double MinValue() const { return m_minValue; }
  void SetMinValue(double value);
  double MaxValue() const { return m_maxValue; }
  void SetMaxValue(double value);
  double Increment() const { return m_increment; }
  void SetIncrement(double value) { m_increment = value; }
  bool SupportUpDownKeys() const { return m_upDownKeys; }
  void SetSupportUpDownKeys(bool value) { m_upDownKeys = value; }

  double Value() const;
  void SetValue(double value);
  // The value as text in the edit's format.
  QString FormatValue(double value) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool HasRange() const { return m_minValue < m_maxValue; }
  double Clamped(double value) const;
  void UpdateValidator();

  TspValueType m_valueType = vtInteger;
  int m_decimal = 2;
  double m_minValue = 0, m_maxValue = 0, m_increment = 1;
  bool m_upDownKeys = false;
};
