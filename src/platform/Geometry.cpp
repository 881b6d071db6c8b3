/*
 * Rectangle set operations and a rounded scaling helper. The out rectangle may be one of the
 * inputs, because the result is computed in full before it is assigned.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <cstdint>

bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
  TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
  if (r.IsEmpty()) {
    out = TRect();
    return false;
  }
  out = r;
  return true;
}

bool UnionRect(TRect& out, const TRect& a, const TRect& b) {
  if (a.IsEmpty() && b.IsEmpty()) {
    out = TRect();
    return false;
  }
  // An empty rectangle adds nothing, whatever its coordinates, so the other one is taken
  // unchanged.
  if (a.IsEmpty()) {
    out = b;
  } else if (b.IsEmpty()) {
    out = a;
  } else {
    out = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
  }
  return true;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t(a) * b;
  // Adding half the divisor makes the truncating division round to nearest: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4.
  const std::int64_t half = std::abs(std::int64_t(c)) / 2;
  // Round half away from zero, like the system function.
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t(c));
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return int(result);
}
