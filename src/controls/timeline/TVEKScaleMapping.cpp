#include "controls/timeline/TVEKScaleMapping.h"

#include <algorithm>
#include <cmath>

#include "controls/timeline/TimelineMath.h"

using TimelineMath::Trunc;

namespace {

// Pixels this far off the canvas are all the same off-screen place. Deep in a long axis the exact pixel of a clip's
// far end can be billions, past what MulDiv answers (-1) and what the rows' sums of an edge and a length hold; within
// this bound both stay in the int range.
constexpr int kFarPixel = 1 << 28;

int Far(double pixel) { return pixel > 0 ? kFarPixel : -kFarPixel; }

}  // namespace

int TVEKScaleMapping::PosToPixel(bool clamp, double pos) const {
  int x = 0;
  if (EndView == StartView) {
    x = std::clamp(Trunc(pos), -kFarPixel, kFarPixel);
  } else {
    const int offset = Trunc(pos - StartView);
    const int span = Trunc(EndView - StartView);
    const double exact = span == 0 ? 0 : double(offset) * Width / span;
    x = std::fabs(exact) > kFarPixel ? Far(exact) : MulDiv(offset, Width, span);
  }
  return clamp ? std::clamp(x, 0, std::max(0, Width)) : x;
}

double TVEKScaleMapping::PixelToPos(int x, bool clamp) const {
  if (Width == 0) return x;
  const double pos = StartView + double(x) * (EndView - StartView) / Width;
  return clamp ? std::max(MinPos, std::min(pos, MaxPos)) : pos;
}

int TVEKScaleMapping::dPosTodPixel(double length) const {
  const double pixels = EndView == StartView ? length : Width * length / (EndView - StartView);
  if (std::fabs(pixels) > kFarPixel) return Far(pixels);
  return EndView == StartView ? Trunc(length) : TimelineMath::RoundHalfTowardZero(pixels);
}

double TVEKScaleMapping::dPixelTodPos(double pixels) const {
  if (Width == 0 || EndView == StartView) return pixels;
  return pixels * (EndView - StartView) / Width;
}
