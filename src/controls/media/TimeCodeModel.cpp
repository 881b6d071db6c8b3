/*
 * Keeps a time in milliseconds both as one value and as hours, minutes, seconds and milliseconds.
 * Split derives the parts from the value and Joined the value from the parts; code that changes
 * one side has to bring the other into step. Changes are held to the minimum and maximum, and
 * steps of larger units run down to IncrementMSec. The format selects a row of part positions,
 * which serves writing the text, reading it back and finding the part at the caret.
 */
#include "controls/media/TimeCodeModel.h"

#include <algorithm>

namespace {

// Indexed by the number of fraction digits not shown, from 0 for three digits to 3 for a hidden
// fraction.
constexpr int kPowersOfTen[] = {1, 10, 100, 1000};

// Start, digits and maximum of hours, minutes, seconds and fractions per format.
constexpr int kPartTable[7][4][3] = {
    {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 3, 999}},  // hhmmsszzz
    {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 2, 999}},  // hhmmsszz
    {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 1, 999}},  // hhmmssz
    {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {0, 0, 999}},   // hhmmss
    {{1, 2, 99}, {4, 2, 59}, {0, 0, 59}, {0, 0, 999}},   // hhmm
    {{0, 0, 99}, {1, 2, 59}, {4, 2, 59}, {7, 3, 999}},   // mmsszzz
    {{0, 0, 99}, {1, 2, 59}, {4, 2, 59}, {0, 0, 999}},   // mmss
};

bool IsSeparator(QChar c) { return c == u':' || c == u'.'; }

}  // namespace

TimeCodeModel::TimeCodeModel() : parts_(PartsOf(hhmmsszzz)) {}

std::array<TJIXTimePart, 4> TimeCodeModel::PartsOf(timeFormat format) {
  std::array<TJIXTimePart, 4> parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The format is the row number, so the rows must keep the order of the timeFormat enum.
    const auto& cell = kPartTable[format][i];
    parts[i] = TJIXTimePart{cell[0], cell[1], cell[2]};
  }
  return parts;
}

// 3725042 gives 1 hour, 2 minutes, 5 seconds and 42 milliseconds. Parts the format hides are
// filled as well.
void TimeCodeModel::Split(int ms) {
  hour_ = ms / 3600000;
  min_ = (ms % 3600000) / 60000;
  sec_ = (ms % 60000) / 1000;
  msec_ = ms % 1000;
}

// Negative or unchanged input is refused; input outside the range is moved to the nearer bound and
// still gives true. The clamp needs minValue_ <= maxValue_, which the limit setters and SetFormat
// keep.
bool TimeCodeModel::SetValue(int ms) {
  if (ms < 0 || ms == value_) return false;
  value_ = std::clamp(ms, minValue_, maxValue_);
  Split(value_);
  return true;
}

bool TimeCodeModel::SetMinValue(int ms) {
  if (ms < 0 || ms == minValue_) return false;
  minValue_ = std::min(ms, maxValue_);
  // The new limit is stored first, since SetValue clamps against it.
  if (value_ < minValue_) SetValue(minValue_);
  return true;
}

bool TimeCodeModel::SetMaxValue(int ms) {
  if (ms < 0 || ms == maxValue_) return false;
  const int cap = IsMinuteFormat(format_) ? kLargestMinuteValue : kLargestValue;
  // A maximum below the minimum is raised to it, and one too large for the format is cut: 7200000
  // becomes 3599999 in a minute format.
  maxValue_ = std::min(std::max(ms, minValue_), cap);
  if (value_ > maxValue_) SetValue(maxValue_);
  return true;
}

// The field must be the member that belongs to the part. The number is cut to the part's maximum,
// then the whole time to the range, which can alter other parts too. With a maximum of 5400000
// (1:30:00), setting 45 minutes at 1:00:00 joins to 6300000, is cut back and leaves 30 minutes.
bool TimeCodeModel::SetPart(int part, int& field, int n) {
  if (n < 0 || n == field || !parts_[static_cast<std::size_t>(part)].Shown()) return false;
  field = std::min(n, parts_[static_cast<std::size_t>(part)].Max);
  value_ = Joined();
  if (value_ < minValue_) {
    value_ = minValue_;
    Split(value_);
  } else if (value_ > maxValue_) {
    value_ = maxValue_;
    Split(value_);
  }
  return true;
}

bool TimeCodeModel::SetHour(int n) { return SetPart(HourPart, hour_, n); }
bool TimeCodeModel::SetMin(int n) { return SetPart(MinPart, min_, n); }
bool TimeCodeModel::SetSec(int n) { return SetPart(SecPart, sec_, n); }
bool TimeCodeModel::SetMSec(int n) { return SetPart(FracPart, msec_, n); }

bool TimeCodeModel::SetFormat(timeFormat format) {
  if (format == format_) return false;
  format_ = format;
  parts_ = PartsOf(format);
  // Hidden parts are cleared and drop out of the value: 1:02:05.042 becomes 3720000 in hhmm.
  if (!parts_[HourPart].Shown()) hour_ = 0;
  if (!parts_[MinPart].Shown()) min_ = 0;
  if (!parts_[SecPart].Shown()) sec_ = 0;
  if (!parts_[FracPart].Shown()) msec_ = 0;
  value_ = Joined();
  if (IsMinuteFormat(format) && maxValue_ > kLargestMinuteValue) {
    maxValue_ = kLargestMinuteValue;
    minValue_ = std::min(minValue_, maxValue_);  // keep the range whole
  }
  if (value_ > maxValue_) {
    value_ = maxValue_;
    Split(value_);
  }
  currentPart_ = PartSelectedWhenFormatSet();
  return true;
}

void TimeCodeModel::SetCurrentPart(int part) {
  // Ignores hidden parts and the -1 that PartAtSelection gives for no part, keeping the current
  // one.
  if (part >= HourPart && part <= FracPart && parts_[static_cast<std::size_t>(part)].Shown()) currentPart_ = part;
}

int TimeCodeModel::PartSelectedWhenFormatSet() const {
  // Searches from the right, so the smallest shown unit is chosen: minutes for hhmm, seconds for
  // mmss.
  for (int part = FracPart; part > HourPart; --part) {
    if (parts_[static_cast<std::size_t>(part)].Shown()) return part;
  }
  return HourPart;
}

// Each unit is turned into the next smaller one by its maximum plus one: 1 hour is 60 minutes,
// 3600 seconds, 3600000 milliseconds. This works for hidden parts too, as the table keeps their
// maxima.
bool TimeCodeModel::IncrementHour(int n) { return IncrementMin(n * (parts_[MinPart].Max + 1)); }
bool TimeCodeModel::IncrementMin(int n) { return IncrementSec(n * (parts_[SecPart].Max + 1)); }
bool TimeCodeModel::IncrementSec(int n) {
  return IncrementMSec(static_cast<long long>(n) * (parts_[FracPart].Max + 1));
}

bool TimeCodeModel::IncrementMSec(long long n) {
  // Added in 64 bits, so a large step cannot overflow before it is compared with the bounds.
  const long long target = static_cast<long long>(value_) + n;
  if (target >= minValue_ && target <= maxValue_) {
    SetValue(static_cast<int>(target));
    return true;
  }
  SetValue(target < minValue_ ? minValue_ : maxValue_);
  return false;
}

int TimeCodeModel::FractionDivisor() const { return kPowersOfTen[3 - parts_[FracPart].Digits]; }

// A hidden fraction has the divisor 1000, which is no useful step, so 1 is given instead.
int TimeCodeModel::FractionStep() const { return parts_[FracPart].Shown() ? FractionDivisor() : 1; }

bool TimeCodeModel::StepCurrentPart(int notches) {
  // The test counts each notch as one millisecond, not as a full step. At 500 with minimum 0, one
  // second down passes (499), and IncrementSec then stops at 0.
  const long long position = static_cast<long long>(value_) + notches;
  if (notches == 0 || position < minValue_ || position > maxValue_) return false;
  switch (currentPart_) {
    case HourPart: IncrementHour(notches); break;
    case MinPart: IncrementMin(notches); break;
    case SecPart: IncrementSec(notches); break;
    default: IncrementMSec(static_cast<long long>(notches) * FractionStep()); break;
  }
  return true;
}

QString TimeCodeModel::GetTimeFormatString(int part) const {
  // Two digits give "%.2d".
  return QStringLiteral("%.%1d").arg(parts_.at(static_cast<std::size_t>(part)).Digits);
}

QString TimeCodeModel::GetTimeString() const {
  const int numbers[4] = {hour_, min_, sec_, msec_};
  QString text;
  for (int part = HourPart; part <= FracPart; ++part) {
    const TJIXTimePart& info = parts_[static_cast<std::size_t>(part)];
    if (!info.Shown()) continue;
    // Surplus fraction digits are cut, not rounded: 999 ms shows as 99 with two digits.
    const int number = part == FracPart ? numbers[part] / FractionDivisor() : numbers[part];
    text += part == FracPart ? u'.' : u':';
    text += QString::number(number).rightJustified(info.Digits, u'0');
  }
  // Each shown part was written with its separator in front, so the first one is dropped.
  return text.mid(1);
}

QString TimeCodeModel::GetTimeString(int ms) const {
  // Splitting a copy gives the text in this format and range without touching the model.
  TimeCodeModel copy = *this;
  copy.Split(std::clamp(ms, minValue_, maxValue_));
  return copy.GetTimeString();
}

QString TimeCodeModel::InputMask() const {
  QString mask;
  for (QChar c : GetTimeString()) mask += c.isDigit() ? u'9' : c;
  return mask + QStringLiteral(";0");
}

void TimeCodeModel::ReadText(const QString& text) {
  auto read = [&](int part) {
    const TJIXTimePart& info = parts_[static_cast<std::size_t>(part)];
    // Start is 1-based, mid() 0-based. Text that is no number reads as 0.
    return info.Shown() ? text.mid(info.Start - 1, info.Digits).toInt() : 0;
  };
  hour_ = read(HourPart);
  min_ = std::min(read(MinPart), parts_[MinPart].Max);
  sec_ = std::min(read(SecPart), parts_[SecPart].Max);
  // Scales the shown digits back to milliseconds: a single digit 5 means 500.
  msec_ = read(FracPart) * FractionDivisor();
  value_ = std::clamp(Joined(), minValue_, maxValue_);
  Split(value_);
}

int TimeCodeModel::PartAtSelection(const QString& text, int selStart, int selLength) const {
  // From here the position is 1-based like Start. In "12:34:56" caret 2 gives 3, still the hours;
  // a longer selection from there starts on the colon and moves to 4, the minutes.
  int p = selStart + 1;
  if (selLength > 1 && p - 1 < text.size() && IsSeparator(text.at(p - 1))) ++p;
  for (int part = HourPart; part <= FracPart; ++part) {
    const TJIXTimePart& info = parts_[static_cast<std::size_t>(part)];
    if (info.Shown() && info.Start <= p && p <= info.Start + info.Digits) return part;
  }
  return -1;
}

QString TimeCodeModel::PasteDigits(const QString& text, int caret, const QString& pasted) {
  QString digits;
  for (QChar c : pasted) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  QString result = text;
  int next = 0;
  for (int i = std::max(caret, 0); i < result.size() && next < digits.size(); ++i) {
    // Length and separators stay: "98" pasted at caret 1 of "12:34:56" gives "19:84:56", and
    // surplus digits are dropped. Limits are not checked here; ReadText brings 84 down to 59.
    if (result.at(i).isDigit()) result[i] = digits.at(next++);
  }
  return result;
}

bool TimeCodeModel::IsValidChar(char32_t ch, QChar decimalSeparator) {
  // Tested first, as the control character rule below would let it through.
  if (ch == U'\r') return false;
  if (ch < 32) return true;
  return ch == decimalSeparator.unicode() || ch == U'+' || ch == U'-' || (ch >= U'0' && ch <= U'9');
}

TJIXTimeKeyResult TimeCodeModel::NavigateKey(bool right, bool ctrl, bool shift, int selStart, int selLength,
                                             int textLength) {
  TJIXTimeKeyResult result;
  if (ctrl) {
    result = {true, true, right ? std::max(textLength - 1, 0) : 0, 1};
  } else if (shift) {
    result.Consumed = true;
  } else if (right && selLength == 1 && selStart == textLength - 1) {
    result.Consumed = true;
  } else if (selLength > 1) {
    int start = 0;
    if (right) {
      // The extra 1 skips the separator: from the hours of "12:34:56" (start 0, length 2) the
      // selection goes to 3, the first minute digit.
      start = selStart + selLength >= textLength ? textLength - 1 : selStart + selLength + 1;
    } else {
      // Two back is the last digit of the part before: from the minutes at 3 to 1.
      start = selStart == 0 ? 0 : std::max(selStart - 2, 0);
    }
    result = {true, true, start, 1};
  }
  return result;
}
