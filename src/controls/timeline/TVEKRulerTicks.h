#pragma once

#include <vector>

#include "controls/timeline/TVEKScaleMapping.h"

// One tick of the time ruler. A long tick carries a caption: the position under it (truncated), its text starting at
// CaptionX.
struct TVEKRulerTick {
  int X = 0;
  int Length = 4;
  bool Long = false;
  int Value = 0;
  int CaptionX = 0;

  friend bool operator==(const TVEKRulerTick&, const TVEKRulerTick&) = default;
};

// Where the ruler puts its ticks. Ticks stand every Width div 100 pixels, or every unit when that grid is finer than a
// unit; a tick becomes a long, captioned one once the distance from the previous long tick reaches twice the width of a
// sample caption, so captions never overlap. Only the visible width is walked: the cost is the same for any axis
// length.
struct TVEKRulerTicks {
  static constexpr int kShortTick = 4;
  static constexpr int kLongTick = 6;

  int Step = 1;
  int CaptionSpacing = 0;  // twice the sample caption's width
  std::vector<TVEKRulerTick> Ticks;

  static TVEKRulerTicks Layout(const TVEKScaleMapping& mapping, int sampleCaptionWidth);
};
