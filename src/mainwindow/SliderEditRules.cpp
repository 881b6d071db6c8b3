/*
 * Converts between slider positions and the numbers shown or typed beside them. EditValue gives
 * the shown number, FromTyped turns an entry into a position, and ExitValue decides whether a
 * typed number may stay once the edit is left. The functions work from their arguments alone, and
 * their integer divisions cut toward zero.
 */
#include "mainwindow/SliderEditRules.h"

#include <algorithm>
#include <cmath>

int SliderEditRules::Percent(int position, int maximum) {
  if (maximum == 0) return position;
  // Widened before multiplying, as position * 100 could overflow an int. Position 1 of 3 gives 33,
  // and -1 gives -33.
  return int(qint64(position) * 100 / maximum);
}

double SliderEditRules::EditValue(SliderEditScale scale, int position, int maximum) {
  switch (scale) {
    case SliderEditScale::PickArea:
      return 2 * position - 1;
    case SliderEditScale::Exposure:
      return maximum == 0 ? double(position) : double(position) * 4 / maximum;
    case SliderEditScale::Percent:
      break;
  }
  return Percent(position, maximum);
}

SliderEditRules::Typed SliderEditRules::FromTyped(double typed, int scale, int minimum, int maximum) {
  Typed result;
  const qint64 a = qint64(std::trunc(typed));
  if (scale == 0 || maximum == 0) {
    result.position = int(std::clamp<qint64>(a, minimum, std::max(minimum, maximum)));
    return result;
  }
  double number = typed;
  const qint64 onSlider = a * maximum / scale;
  if (onSlider < minimum) {
    number = double(qint64(scale) * minimum / maximum);
    result.rewrite = number;
  } else if (onSlider > maximum) {
    number = scale;
    result.rewrite = number;
  }
  // Uses the fraction that the range check dropped: 37.5 on scale 100 with maximum 200 is checked
  // as 74 but lands on 75.
  result.position = int(std::trunc(double(maximum) * number / scale));
  return result;
}

std::optional<double> SliderEditRules::OneStepExit(int a, int typed) {
  if (a > 0 && (typed == a || typed == a + 1)) return std::nullopt;
  if (a < 0 && (typed == a || typed == a - 1)) return std::nullopt;
  // Reached by a reference of 0 too, so 0 is written back whatever was typed.
  return a;
}

std::optional<double> SliderEditRules::ExitValue(SliderExitRule rule, int position, int maximum, double typed) {
  const int a = Percent(position, maximum);
  const int b = int(std::trunc(typed));
  switch (rule) {
    case SliderExitRule::OneStep:
      return OneStepExit(a, b);
    case SliderExitRule::ContrastStep:
      if (a > 0 && b >= a && b <= a + 3) return std::nullopt;
      if (a < 0 && b >= a - 3 && b <= a) return std::nullopt;
      return a;
    case SliderExitRule::OneUp:
      if (b == a || b == a + 1) return std::nullopt;
      return a;
    case SliderExitRule::FillLight:
      // Equals the percent of position + 1: position 99 of 200 gives 50 where Percent gives 49.
      return maximum == 0 ? position : int((qint64(position) * 100 + 100) / maximum);
    case SliderExitRule::Percent:
      return a;
    case SliderExitRule::Exposure:
      return EditValue(SliderEditScale::Exposure, position, maximum);
    case SliderExitRule::Position:
      return position;
    case SliderExitRule::PickArea:
      return 2 * position - 1;
  }
  return a;
}

SliderEditRules::Range SliderEditRules::SliderRange(bool halved, int editorMinimum, int editorMaximum, int value) {
  Range range{editorMinimum, editorMaximum};
  if (halved) range = {editorMinimum / 2, editorMaximum / 2};
  // Widening comes after halving: -100 to 100, halved, with a value of 60 ends as -50 to 60.
  range.minimum = std::min(range.minimum, value);
  range.maximum = std::max(range.maximum, value);
  return range;
}
