/*
 * Snaps slider values to a step and converts them to pixels and back, PosToValue undoing the curve
 * that ValueToPos applies.
 */
#include "controls/jix/EditTrackBarScale.h"

#include <cmath>

double EditTrackBarScale::Snap(double value) const {
  if (Increment > 0) {
    const double c = std::ceil(value / Increment);
    // With Increment 10, 25 has c = 3 and lies exactly 5 below 30, so it goes to 20; 26 goes to
    // 30.
    value = 0.5 * Increment > c * Increment - value ? c * Increment : (c - 1) * Increment;
  }
  if (value < MinValue) value = MinValue;
  if (value > MaxValue) value = MaxValue;
  return value;
}

int EditTrackBarScale::ValueToPos(double value) const {
  if (MaxValue == MinValue) return int(value);
  const double t = (value - MinValue) / (MaxValue - MinValue);
  double f = t;
  // With Power 4 and a positive maximum, t = 0.5 gives 1 - 0.0625 = 0.9375, pixel 150 of 160.
  if (Logariphmic) f = MaxValue > 0 ? 1 - std::pow(1 - t, Power) : std::pow(t, Power);
  const double along = f * Length();
  return int(Vertical ? Track.Bottom - along : Track.Left + along);
}

double EditTrackBarScale::PosToValue(int pos) const {
  if (MaxValue == MinValue) return pos;
  const int length = Length();
  const int d = Vertical ? Track.Bottom - pos : pos - Track.Left;
  if (length <= 0) return MinValue;
  if (!Logariphmic) return MinValue + d * (MaxValue - MinValue) / length;
  if (d > length) return MaxValue + Increment;
  if (d < 0) return MinValue;
  const double g = double(d) / length;
  const double root = 1.0 / Power;
  const double fraction = MaxValue > 0 ? 1 - std::pow(1 - g, root) : std::pow(g, root);
  return MinValue + fraction * (MaxValue - MinValue);
}
