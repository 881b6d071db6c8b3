/*
 * Converts doubles to ints for the library controls; both rounding functions go through Trunc, so
 * NaN gives 0 and huge values saturate there too.
 */
#include "controls/timeline/TimelineMath.h"

#include <climits>
#include <cmath>

namespace TimelineMath {

int Trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(value);
}

int RoundHalfTowardZero(double value) {
  const int whole = Trunc(value);
  const double remainder = value - whole;
  // A saturated value leaves a large remainder, so the limit test keeps the step from overflowing.
  if (remainder > 0.5 && whole < INT_MAX) return whole + 1;
  if (remainder < -0.5 && whole > INT_MIN) return whole - 1;
  return whole;
}

int RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double difference = value - below;
  double rounded = below;
  // For -2.5 the floor is -3, which is odd, so the result is -2.
  if (difference > 0.5 || (difference == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
  return Trunc(rounded);
}

bool Match(double a, double b) { return std::fabs(a - b) <= kMatchTolerance; }

}  // namespace TimelineMath
