/*
 * Holds one typed parameter value and decides which writes reach it. SetValue is the guarded way
 * in: Normalise refuses or converts the input, and m_onWrite hears of a change after it is stored.
 * Assign, AssignDefault and SetRange change the value without calling m_onWrite. Both ways in
 * bring a value to the type its kind uses: int, double for flags, qint64 for handles.
 */
#include "externals/imaging/core/CommandParam.h"

#include <QMetaType>
#include <cmath>

namespace vek::editor {

namespace {

// Goes by the stored type, so a string such as "5" is refused although QVariant could convert it.
bool IsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
  }
}

QVariant Initial(const ParamDef& def) {
  switch (def.kind) {
    case ParamKind::Int: return int(def.defaultValue);
    case ParamKind::Flag: return double(def.defaultValue);
    case ParamKind::IntArray: return QVariant::fromValue(QList<int>());
    case ParamKind::Handle: return qint64(0);
  }
  return {};
}

}  // namespace

CommandParam::CommandParam(const ParamDef& def, QObject* parent)
    : ICommandParam(parent), m_def(def), m_min(def.minValue), m_max(def.maxValue), m_value(Initial(def)) {}

QString CommandParam::GetName() const { return QString::fromLatin1(m_def.name); }

QString CommandParam::GetDescription() const { return QString::fromLatin1(m_def.description); }

// Handles and arrays have no range and give an invalid QVariant.
QVariant CommandParam::GetMinValue() const {
  if (m_def.kind == ParamKind::Flag) return m_min;
  if (m_def.kind == ParamKind::Int) return int(m_min);
  return {};
}

QVariant CommandParam::GetMaxValue() const {
  if (m_def.kind == ParamKind::Flag) return m_max;
  if (m_def.kind == ParamKind::Int) return int(m_max);
  return {};
}

// Writes `out` only when it returns true. Outputs and arrays are refused here, which leaves Assign
// as their way in.
bool CommandParam::Normalise(const QVariant& in, QVariant& out) const {
  if (m_def.role == ParamRole::Output || m_def.kind == ParamKind::IntArray) return false;
  if (!IsNumber(in)) return false;
  if (m_def.kind == ParamKind::Handle) {
    out = in.toLongLong();
    return true;
  }
  const double number = in.typeId() == QMetaType::Bool ? (in.toBool() ? 1.0 : 0.0) : in.toDouble();
  // NaN would pass through the clamp below, and its conversion to int is undefined.
  if (!std::isfinite(number)) return false;
  if (m_def.kind == ParamKind::Flag) {
    // True is stored as -1, so 1, 5 and -1 all become the same value.
    out = number != 0.0 ? -1.0 : 0.0;
    return true;
  }
  double rounded = std::round(std::clamp(number, m_min, m_max));
  // The pick area is a square around the clicked pixel: only odd sides have a centre.
  if (m_def.id == ParamId::PickAreaSize && int(rounded) % 2 == 0) rounded = std::min(rounded + 1, m_max);
  out = int(rounded);
  return true;
}

void CommandParam::SetValue(const QVariant& value) {
  QVariant normalised;
  if (!Normalise(value, normalised)) return;
  if (m_def.role == ParamRole::Trigger) {
    // Every non-zero write runs the action, also when the previous write was the same; the action reads the
    // written value, which afterwards goes back to 0.
    if (normalised.toDouble() == 0.0 || !m_onWrite) return;
    const QVariant previous = m_value;
    m_value = normalised;
    m_onWrite(this, previous);
    // Touches the object after the callback, so the callback must not destroy this parameter.
    m_value = Initial(m_def);
    return;
  }
  // Compared after normalising: with a maximum of 100, writing 150 while the value is 100 calls
  // nothing.
  if (normalised == m_value) return;
  const QVariant previous = m_value;
  m_value = normalised;
  if (m_onWrite) m_onWrite(this, previous);
}

// A trigger is left alone, since its value matters only during SetValue's callback. For an array,
// a value that cannot convert to a list stores an empty one.
void CommandParam::Assign(const QVariant& value) {
  if (m_def.kind == ParamKind::IntArray) {
    m_value = QVariant::fromValue(value.value<QList<int>>());
    return;
  }
  if (m_def.role == ParamRole::Trigger) return;
  QVariant normalised;
  if (IsNumber(value)) {
    // Bypass the output/trigger refusal of Normalise: the engine may set anything it owns.
    const double number = value.toDouble();
    if (!std::isfinite(number)) return;
    if (m_def.kind == ParamKind::Handle)
      normalised = value.toLongLong();
    else if (m_def.kind == ParamKind::Flag)
      normalised = number != 0.0 ? -1.0 : 0.0;
    else
      normalised = int(std::round(std::clamp(number, m_min, m_max)));
    m_value = normalised;
  }
}

void CommandParam::AssignDefault() { m_value = Initial(m_def); }

void CommandParam::SetRange(double minValue, double maxValue) {
  m_min = minValue;
  // A maximum below the minimum is raised to it: 10 and 3 give the range 10..10, so the clamps
  // always get ordered bounds.
  m_max = std::max(minValue, maxValue);
  if (m_def.kind == ParamKind::Int) m_value = int(std::clamp(double(m_value.toInt()), m_min, m_max));
}

}  // namespace vek::editor
