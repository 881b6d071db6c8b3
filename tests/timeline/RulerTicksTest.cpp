#include <gtest/gtest.h>

#include "controls/timeline/TVEKRulerTicks.h"
#include "controls/timeline/TVEKScaleMapping.h"

namespace {

TVEKScaleMapping View(double start, double end, int width) {
  TVEKScaleMapping m;
  m.StartView = start;
  m.EndView = end;
  m.Width = width;
  return m;
}

}  // namespace

TEST(ScaleMappingTest, PositionsPixelsAndLengths) {
  const TVEKScaleMapping m = View(0, 9000, 900);
  EXPECT_EQ(m.PosToPixel(false, 4500), 450);
  EXPECT_DOUBLE_EQ(m.PixelToPos(450, false), 4500);
  EXPECT_EQ(m.PosToPixel(false, 4504), 450);  // 450.4 to nearest
  EXPECT_EQ(m.PosToPixel(false, 4506), 451);
  EXPECT_EQ(m.PosToPixel(false, 4509.9),
            451);                    // the position is truncated first: 4509
  EXPECT_EQ(m.dPosTodPixel(15), 1);  // 1.5: halves go toward zero
  EXPECT_EQ(m.dPosTodPixel(16), 2);
  EXPECT_EQ(m.dPosTodPixel(-15), -1);
  EXPECT_EQ(m.dPosTodPixel(-16), -2);
  EXPECT_DOUBLE_EQ(m.dPixelTodPos(7), 70);
}

TEST(ScaleMappingTest, ClampingAndDegenerateViews) {
  TVEKScaleMapping m = View(1000, 2000, 500);
  EXPECT_EQ(m.PosToPixel(true, 5000), 500);
  EXPECT_EQ(m.PosToPixel(true, 0), 0);
  EXPECT_EQ(m.PosToPixel(false, 0), -500);
  EXPECT_DOUBLE_EQ(m.PixelToPos(-10000, true), 0);  // MinPos
  EXPECT_DOUBLE_EQ(m.PixelToPos(100000, true), 9000);
  // An empty view or no width returns the input instead of dividing by zero.
  m = View(300, 300, 500);
  EXPECT_EQ(m.PosToPixel(false, 12.7), 12);
  EXPECT_EQ(m.dPosTodPixel(-3.9), -3);
  EXPECT_DOUBLE_EQ(m.dPixelTodPos(4), 4);
  m = View(0, 1000, 0);
  EXPECT_DOUBLE_EQ(m.PixelToPos(37, false), 37);
  EXPECT_DOUBLE_EQ(m.dPixelTodPos(4), 4);
}

TEST(RulerTicksTest, LongTicksStandTwiceTheSampleWidthApart) {
  // A tick every 9 pixels; a 60-pixel sample makes every 14th tick (126 pixels >= 120) a long one.
  const TVEKRulerTicks layout = TVEKRulerTicks::Layout(View(0, 9000, 900), 60);
  EXPECT_EQ(layout.Step, 9);
  ASSERT_EQ(layout.Ticks.size(), 101u);  // 0, 9, ..., 900
  std::vector<int> longX;
  for (const TVEKRulerTick& tick : layout.Ticks) {
    EXPECT_EQ(tick.X % 9, 0);
    EXPECT_EQ(tick.Length, tick.Long ? 6 : 4);
    if (tick.Long) longX.push_back(tick.X);
  }
  EXPECT_EQ(longX, (std::vector<int>{126, 252, 378, 504, 630, 756, 882}));
  const TVEKRulerTick& first = layout.Ticks[14];
  EXPECT_EQ(first.Value, 1260);
  EXPECT_EQ(first.CaptionX, 96);  // half a sample left of the tick
}

TEST(RulerTicksTest, TickGridFollowsTheView) {
  struct Case {
    double start, end;
    int width;
    int step;
    int count;
  };
  const Case cases[] = {
      {0, 50, 1000, 20, 51},  // fewer than 100 units: a tick on every unit
      {0, 9000, 50, 1, 51},   // narrower than 100 pixels: a tick on every pixel
      {250, 1250, 1000, 10, 101},
  };
  for (const Case& c : cases) {
    const TVEKRulerTicks layout = TVEKRulerTicks::Layout(View(c.start, c.end, c.width), 30);
    EXPECT_EQ(layout.Step, c.step) << c.start << ".." << c.end << " on " << c.width;
    EXPECT_EQ(int(layout.Ticks.size()), c.count) << c.start << ".." << c.end << " on " << c.width;
  }
  // On the unit grid each long tick is captioned with a whole unit.
  for (const TVEKRulerTick& tick : TVEKRulerTicks::Layout(View(0, 50, 1000), 30).Ticks) {
    if (!tick.Long) continue;
    EXPECT_EQ(tick.Value * 20, tick.X);
  }
  // A scrolled view captions the positions under the ticks.
  for (const TVEKRulerTick& tick : TVEKRulerTicks::Layout(View(250, 1250, 1000), 30).Ticks) {
    if (!tick.Long) continue;
    EXPECT_EQ(tick.Value, 250 + tick.X);
  }
}
