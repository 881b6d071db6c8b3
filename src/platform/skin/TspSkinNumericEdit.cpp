/*
 * Holds the number only as the edit's text: Value parses it and SetValue writes it back clamped
 * and formatted. The validator limits which characters can be typed, not the range, which is
 * applied when editing ends. It is rebuilt by each setter that changes the type, the decimals or a
 * bound.
 */
#include "platform/skin/TspSkinNumericEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <cmath>

TspSkinNumericEdit::TspSkinNumericEdit(QWidget* parent) : TspSkinCustomEdit(parent) {
  UpdateValidator();
  connect(this, &QLineEdit::editingFinished, this, [this] {
    // An empty edit stays empty. The range waits until now because typing 25 into a range of 10 to
    // 50 passes through 2, which must not be pulled up midway.
    if (!HasRange() || text().isEmpty()) return;
    const double value = Value();
    if (Clamped(value) != value) SetValue(value);
  });
}

void TspSkinNumericEdit::SetValueType(TspValueType value) {
  m_valueType = value;
  UpdateValidator();
}

void TspSkinNumericEdit::SetDecimal(int value) {
  m_decimal = qBound(0, value, 15);
  UpdateValidator();
}

void TspSkinNumericEdit::SetMinValue(double value) {
  m_minValue = value;
  UpdateValidator();
}

void TspSkinNumericEdit::SetMaxValue(double value) {
  m_maxValue = value;
  UpdateValidator();
}

void TspSkinNumericEdit::UpdateValidator() {
  const bool negative = !HasRange() || m_minValue < 0;
  QString pattern = negative ? QStringLiteral("-?") : QString();
  pattern += QStringLiteral("\\d*");
  // With two decimals "12.34" and ",5" pass, while "12.345" is refused.
  if (m_valueType == vtFloat && m_decimal > 0) pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(m_decimal);
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double TspSkinNumericEdit::Clamped(double value) const {
  // Equal bounds, as at the start, mean no limit.
  return HasRange() ? qBound(m_minValue, value, m_maxValue) : value;
}

double TspSkinNumericEdit::Value() const {
  QString t = text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok) return 0;
  // Reading cuts the fraction off, whereas FormatValue rounds: SetValue(2.7) on an integer edit
  // shows 3.
  return m_valueType == vtInteger ? std::trunc(value) : value;
}

QString TspSkinNumericEdit::FormatValue(double value) const {
  if (m_valueType == vtInteger) return QString::number(qint64(std::llround(value)));
  // Shown with the separator of the user's regional settings, the one the user types; either is read back.
  QString text = QString::number(value, 'f', m_decimal);
  if (QLocale().decimalPoint() == QLatin1String(",")) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

void TspSkinNumericEdit::SetValue(double value) { setText(FormatValue(Clamped(value))); }

void TspSkinNumericEdit::keyPressEvent(QKeyEvent* event) {
  if (m_upDownKeys && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !isReadOnly()) {
    // An edit without a number counts from 0, and SetValue stops the step at the bounds.
    SetValue(Value() + (event->key() == Qt::Key_Up ? m_increment : -m_increment));
    selectAll();
    return;
  }
  TspSkinCustomEdit::keyPressEvent(event);
}
