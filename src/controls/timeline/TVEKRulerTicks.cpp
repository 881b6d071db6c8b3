/*
 * Walks the visible width in equal steps and turns a tick into a captioned one once enough
 * distance has gathered since the last caption.
 */
#include "controls/timeline/TVEKRulerTicks.h"

#include <algorithm>

#include "controls/timeline/TimelineMath.h"

TVEKRulerTicks TVEKRulerTicks::Layout(const TVEKScaleMapping& mapping, int sampleCaptionWidth) {
  TVEKRulerTicks layout;
  int step = mapping.Width / 100;
  if (TimelineMath::Trunc(mapping.dPixelTodPos(step)) == 0) step = mapping.dPosTodPixel(1);
  // At least one pixel, or the loop below would never advance.
  layout.Step = std::max(step, 1);
  layout.CaptionSpacing = 2 * sampleCaptionWidth;
  if (mapping.Width >= 0) layout.Ticks.reserve(std::size_t(mapping.Width / layout.Step + 1));
  int distance = 0;
  for (int x = 0; x <= mapping.Width; x += layout.Step) {
    TVEKRulerTick tick;
    tick.X = x;
    if (distance >= layout.CaptionSpacing) {
      tick.Long = true;
      tick.Length = kLongTick;
      tick.Value = TimelineMath::Trunc(mapping.PixelToPos(x, false));
      // A quarter of the spacing is half the sample width, which centres such a caption on its
      // tick.
      tick.CaptionX = x - layout.CaptionSpacing / 4;
      distance = 0;
    }
    layout.Ticks.push_back(tick);
    distance += layout.Step;
  }
  return layout;
}
