#include "controls/timeline/TVEKScaleMapping.h"

#include <algorithm>

#include "controls/timeline/TimelineMath.h"

using TimelineMath::Trunc;

int TVEKScaleMapping::PosToPixel(bool clamp, double pos) const {
  int x = 0;
  if (EndView == StartView)
    x = Trunc(pos);
  else
    x = MulDiv(Trunc(pos - StartView), Width, Trunc(EndView - StartView));
  return clamp ? std::clamp(x, 0, std::max(0, Width)) : x;
}

double TVEKScaleMapping::PixelToPos(int x, bool clamp) const {
  if (Width == 0) return x;
  const double pos = StartView + double(x) * (EndView - StartView) / Width;
  return clamp ? std::max(MinPos, std::min(pos, MaxPos)) : pos;
}

int TVEKScaleMapping::dPosTodPixel(double length) const {
  if (EndView == StartView) return Trunc(length);
  return TimelineMath::RoundHalfTowardZero(Width * length / (EndView - StartView));
}

double TVEKScaleMapping::dPixelTodPos(double pixels) const {
  if (Width == 0 || EndView == StartView) return pixels;
  return pixels * (EndView - StartView) / Width;
}
