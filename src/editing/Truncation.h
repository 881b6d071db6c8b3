#pragma once

#include <cmath>
#include <limits>

// Truncation of a real towards zero that stays defined for every input: values beyond the int range are pinned to
// its ends, and what is not a number gives 0.
inline int TruncToInt(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(value);
}
