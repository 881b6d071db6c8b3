/*
 * Converts between range values and bar pixels with a pair of inverse formulas that share the
 * bounds, the bar geometry and the exponent. Both directions use the curve only on a bar wider
 * than one pixel and scale proportionally otherwise.
 */
#include "controls/media/TrimBarMapping.h"

#include <algorithm>
#include <cmath>

#include "controls/timeline/TimelineMath.h"

bool TrimBarMapping::SetPower(int power) {
  if (power < 1) return false;
  power_ = power;
  return true;
}

int TrimBarMapping::ValueToPixel(int value, bool asPosition, bool clamp) const {
  if (Lo == Hi) return value;
  // The bounds are ordered first because a range may run downwards and std::clamp needs its lower
  // limit first.
  if (clamp) value = std::clamp(value, std::min(Lo, Hi), std::max(Lo, Hi));
  const double w = BarWidth;
  const double span = static_cast<double>(Hi) - Lo;
  double x = 0;
  if (Logariphmic && value > 0 && BarWidth > 1) {
    const double f = (static_cast<double>(value) - Lo) / span;
    // With range 0 to 100, width 160 and power 4, value 50 gives 160 * (1 - 0.5^4) = 150, which
    // PixelToValue turns back into 50.
    x = Hi > 0 ? w * (1 - std::pow(1 - f, power_)) : w * std::pow(f, power_);
  } else {
    x = asPosition ? w * (static_cast<double>(value) - Lo) / span : w * value / span;
  }
  const int pixel = TimelineMath::RoundHalfTowardZero(x);
  return asPosition ? pixel + BarLeft : pixel;
}

int TrimBarMapping::PixelToValue(int x, bool relative) const {
  if (relative) x -= BarLeft;
  if (BarWidth <= 0) return x;
  const double span = static_cast<double>(Hi) - Lo;
  double v = 0;
  if (Logariphmic && BarWidth > 1) {
    // Pixels outside the bar are pinned to its ends, since a fractional power of a negative base
    // would give NaN.
    if (x > BarWidth) {
      v = span;
    } else if (x < 0) {
      v = 0;
    } else {
      const double f = static_cast<double>(x) / BarWidth;
      v = Hi > 0 ? span * (1 - std::pow(1 - f, 1.0 / power_)) : span * std::pow(f, 1.0 / power_);
    }
  } else {
    v = static_cast<double>(static_cast<long long>(x) * (static_cast<long long>(Hi) - Lo)) / BarWidth;
  }
  if (relative) v += Lo;
  return TimelineMath::RoundHalfTowardZero(v);
}
