/*
 * Pins the timeline's integer conversions and tolerant comparison with worked values, covering
 * ties, negative input and results beyond int.
 */
#include <gtest/gtest.h>

#include "controls/timeline/TimelineMath.h"

using namespace TimelineMath;

TEST(TimelineMath, RoundingRulesTable) {
  struct Case {
    double value;
    int trunc, halfTowardZero, halfToEven;
  };
  // Ties tell the roundings apart: 3.5 gives 3 toward zero but 4 to even. 1e12 must saturate at
  // INT_MAX.
  const Case cases[] = {
      {2.5, 2, 2, 2},     {3.5, 3, 3, 4},     {-2.5, -2, -2, -2}, {-3.5, -3, -3, -4}, {2.51, 2, 3, 3},
      {-2.51, -2, -3, -3}, {0.49, 0, 0, 0},    {-0.7, 0, -1, -1},  {7.0, 7, 7, 7},     {1e12, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Trunc(c.value), c.trunc);
    EXPECT_EQ(RoundHalfTowardZero(c.value), c.halfTowardZero);
    EXPECT_EQ(RoundHalfToEven(c.value), c.halfToEven);
  }
}

TEST(TimelineMath, MulDivRoundsHalfAwayFromZeroAndAnswersMinusOneOnZeroDivisor) {
  struct Case {
    int a, b, c, result;
  };
  // (1 << 30) * 4 is 2^32, beyond int, so that row passes only with a wider intermediate product.
  const Case cases[] = {
      {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 3, 4, 5}, {100, 55, 100, 55}, {1 << 30, 4, 8, 1 << 29}, {3, 4, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(TimelineMath, MatchIsInclusiveAtOneTenThousandth) {
  EXPECT_TRUE(Match(1.0, 1.0001));
  EXPECT_TRUE(Match(-3.00005, -3.0));
  EXPECT_FALSE(Match(1.0, 1.00011));
}
