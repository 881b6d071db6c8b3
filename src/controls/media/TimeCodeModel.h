#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The seven layouts in which the time-code spin edit shows a time held in milliseconds.
enum timeFormat : std::uint8_t { hhmmsszzz = 0, hhmmsszz, hhmmssz, hhmmss, hhmm, mmsszzz, mmss };

// One part of a time code: where it starts in the text (1-based), how many digits it shows (0: hidden)
// and the largest number it holds.
struct TJIXTimePart {
  int Start = 0;
  int Digits = 0;
  int Max = 0;
  bool Shown() const { return Digits > 0; }
};

// What a Left or Right key does to the selection of the time-code text.
struct TJIXTimeKeyResult {
  bool Consumed = false;      // the edit must not see the key
  bool MovesSelection = false;
  int SelStart = 0;
  int SelLength = 0;
};

// The time code's value, parts, limits, steps and typing rules, apart from any widget, so that the spin
// edit only forwards text, selection and key events to it.
class TimeCodeModel {
 public:
  enum Part { HourPart = 0, MinPart = 1, SecPart = 2, FracPart = 3 };
  static constexpr int kLargestValue = 359999999;     // 99:59:59.999
  static constexpr int kLargestMinuteValue = 3599999;  // 59:59.999

  TimeCodeModel();

  int Value() const { return value_; }
  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  int Hour() const { return hour_; }
  int Min() const { return min_; }
  int Sec() const { return sec_; }
  int MSec() const { return msec_; }
  timeFormat Format() const { return format_; }
  int CurrentPart() const { return currentPart_; }
  const TJIXTimePart& TimePart(int part) const { return parts_.at(static_cast<std::size_t>(part)); }

  // Each setter gives whether the value or the shown text may have changed.
  bool SetValue(int ms);
  bool SetMinValue(int ms);
  bool SetMaxValue(int ms);
  bool SetHour(int n);
  bool SetMin(int n);
  bool SetSec(int n);
  bool SetMSec(int n);
  bool SetFormat(timeFormat format);
  void SetCurrentPart(int part);

  // Steps of the whole value; a step that would leave the range stops at the bound and gives false.
  bool IncrementHour(int n);
  bool IncrementMin(int n);
  bool IncrementSec(int n);
  bool IncrementMSec(long long n);
  // One move of the up/down buttons by `notches` steps of the current part. The buttons hold the value in
  // milliseconds within the range, so a move whose position would leave the range is ignored.
  bool StepCurrentPart(int notches);
  // Milliseconds one step of the fraction part moves: 1, 10 or 100 for three, two or one digits.
  int FractionStep() const;

  QString GetTimeString() const;
  QString GetTimeString(int ms) const;
  QString GetTimeFormatString(int part) const;
  // The format's mask in the edit's syntax: digits '9', literals as they stand, '0' for a blank.
  QString InputMask() const;
  int PartSelectedWhenFormatSet() const;

  // Reads typed text back: minutes and seconds above 59 become 59, a value outside the range becomes its bound.
  void ReadText(const QString& text);
  // The first shown part containing the caret position (the position right after a part still belongs to
  // it), or -1. A selection starting on a separator looks one character further.
  int PartAtSelection(const QString& text, int selStart, int selLength) const;
  // The pasted digits overwrite the digit positions from the caret on; separators are skipped.
  static QString PasteDigits(const QString& text, int caret, const QString& pasted);
  // Whether a typed character may reach the edit: digits, the decimal separator, '+', '-' and control
  // characters other than carriage return. Judged on the code point, so letters beyond ASCII are refused.
  static bool IsValidChar(char32_t ch, QChar decimalSeparator);
  // Left and Right: Ctrl jumps to the first or last character, Shift is swallowed, and with a whole part
  // selected the selection jumps to the neighbouring part.
  static TJIXTimeKeyResult NavigateKey(bool right, bool ctrl, bool shift, int selStart, int selLength, int textLength);

 private:
  static std::array<TJIXTimePart, 4> PartsOf(timeFormat format);
  static bool IsMinuteFormat(timeFormat format) { return format == mmsszzz || format == mmss; }
  void Split(int ms);
  int Joined() const { return msec_ + hour_ * 3600000 + min_ * 60000 + sec_ * 1000; }
  bool SetPart(int part, int& field, int n);
  int FractionDivisor() const;

  int value_ = 0;
  int minValue_ = 0;
  int maxValue_ = kLargestValue;
  int hour_ = 0;
  int min_ = 0;
  int sec_ = 0;
  int msec_ = 0;
  timeFormat format_ = hhmmsszzz;
  int currentPart_ = HourPart;
  std::array<TJIXTimePart, 4> parts_;
};
