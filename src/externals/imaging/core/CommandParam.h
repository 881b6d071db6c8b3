#pragma once

#include <functional>

#include "externals/activexctrls/ICommandParam.h"
#include "externals/imaging/core/ParameterTable.h"

namespace vek::editor {

// One parameter object of a command. The host writes through SetValue; the engine writes through Assign (silent)
// and tells the host with Report. Values are always stored normalised: ints as int, flags as -1.0/0.0, arrays as
// QList<int>, handles as qint64.
class CommandParam : public ICommandParam {
  Q_OBJECT
 public:
  // Called after a host write changed the stored value (or, for a trigger, asked for its action).
  using WriteHandler = std::function<void(CommandParam* param, const QVariant& previous)>;

  CommandParam(const ParamDef& def, QObject* parent = nullptr);

  QString GetName() const override;
  QString GetDescription() const override;
  QVariant GetValue() const override { return m_value; }
  void SetValue(const QVariant& value) override;
  QVariant GetMinValue() const override;
  QVariant GetMaxValue() const override;

  const ParamDef& Definition() const { return m_def; }
  int Id() const { return m_def.id; }
  int IntValue() const { return m_value.toInt(); }
  bool IsOn() const { return m_value.toDouble() != 0.0; }

  // The engine's own write: normalised and clamped like a host write, but it calls no handler and reports nothing.
  void Assign(const QVariant& value);
  void AssignDefault();
  void Report() { emit OnChange(); }
  // Ranges that follow the picture (crop width and height); clamps the current value into the new range.
  void SetRange(double minValue, double maxValue);
  double MinValue() const { return m_min; }
  double MaxValue() const { return m_max; }
  void SetWriteHandler(WriteHandler handler) { m_onWrite = std::move(handler); }

  // The value a write would store, or false when the write must be ignored (not a number, not writable).
  bool Normalise(const QVariant& in, QVariant& out) const;

 private:
  const ParamDef& m_def;
  double m_min;
  double m_max;
  QVariant m_value;
  WriteHandler m_onWrite;
};

}  // namespace vek::editor
