/*
 * Checks the conversion between trim values and bar pixels in both directions, on a straight scale
 * and on a curved one. Bar builds the mapping the tests start from, and a test changes its own
 * copy where it needs an odd width, an empty range or another power.
 */
#include <gtest/gtest.h>

#include "controls/media/TrimBarMapping.h"

namespace {

TrimBarMapping Bar(bool logarithmic) {
  TrimBarMapping m;
  m.Lo = 0;
  m.Hi = 100;
  m.BarLeft = 10;
  m.BarWidth = 200;
  m.Logariphmic = logarithmic;
  return m;
}

}  // namespace

TEST(TrimBarMappingTest, ValuesAndPixelsConvertOnBothCurves) {
  struct Case {
    bool logarithmic;
    int value;
    int pixel;
  };
  // The curved pixels follow 1 - (1 - v)^4, with v the share of the range. Value 10 gives 1 -
  // 0.9^4 = 0.3439, times 200 is 68.78, rounded to 69 before the offset of 10 is added.
  const Case cases[] = {
      {false, 0, 10}, {false, 25, 60}, {false, 100, 210}, {false, 50, 110},
      {true, 50, 10 + 187},  // 0.9375 * 200 = 187.5, the half goes toward zero
      {true, 100, 210},      {true, 10, 10 + 69},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.logarithmic << " " << c.value);
    const TrimBarMapping m = Bar(c.logarithmic);
    EXPECT_EQ(m.ValueToPixel(c.value, true, false), c.pixel);
    EXPECT_NEAR(m.PixelToValue(c.pixel, true), c.value, 1);
  }
}

TEST(TrimBarMappingTest, RoundingLengthsClampingAndOutsidePixels) {
  TrimBarMapping m = Bar(false);
  m.BarWidth = 201;  // 201 * 25 / 100 = 50.25, 201 * 50 / 100 = 100.5
  EXPECT_EQ(m.ValueToPixel(50, false, false), 100);  // half toward zero, no bar offset for a length
  EXPECT_EQ(m.ValueToPixel(150, true, true), m.ValueToPixel(100, true, false));
  EXPECT_EQ(m.ValueToPixel(150, true, false), 10 + 301);  // 301.5 rounds toward zero

  const TrimBarMapping log = Bar(true);
  EXPECT_EQ(log.PixelToValue(500, true), 100);
  EXPECT_EQ(log.PixelToValue(0, true), 0);

  TrimBarMapping empty = Bar(false);
  // With Lo equal to Hi, or a bar without width, there is nothing to scale by, so the input comes
  // back unchanged: 37 stays 37.
  empty.Hi = empty.Lo;
  EXPECT_EQ(empty.ValueToPixel(37, true, false), 37);
  empty.BarWidth = 0;
  EXPECT_EQ(empty.PixelToValue(37, false), 37);
}

TEST(TrimBarMappingTest, PowerBelowOneIsRefused) {
  TrimBarMapping m = Bar(true);
  EXPECT_FALSE(m.SetPower(0));
  EXPECT_FALSE(m.SetPower(-2));
  EXPECT_EQ(m.Power(), 4);
  EXPECT_TRUE(m.SetPower(1));  // the power curve of 1 is the straight scale
  EXPECT_EQ(m.ValueToPixel(25, true, false), Bar(false).ValueToPixel(25, true, false));
  EXPECT_EQ(m.PixelToValue(60, true), 25);
}
