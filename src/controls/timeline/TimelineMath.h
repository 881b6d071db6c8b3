#pragma once

#include "platform/Geometry.h"  // MulDiv

// The numeric rules of the library controls. Every double-to-integer conversion truncates toward zero unless a
// control's mapping says otherwise; two doubles "match" when they differ by at most 0.0001.
namespace TimelineMath {

constexpr double kMatchTolerance = 0.0001;

// Toward zero; values beyond the int range saturate instead of being undefined.
int Trunc(double value);
// Truncates, then adds 1 when the remainder is above 0.5 or subtracts 1 when it is below -0.5: halves go toward
// zero (2.5 -> 2, -2.5 -> -2).
int RoundHalfTowardZero(double value);
// Banker's rounding: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(double value);
// |a - b| <= 0.0001, both bounds inclusive.
bool Match(double a, double b);

}  // namespace TimelineMath
