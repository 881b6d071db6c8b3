/*
 * Pins down the rectangle and rounding arithmetic. A rectangle covers the pixels from its left and
 * top edges up to, but not including, its right and bottom ones. The tests carry that rule through
 * Qt conversion, emptiness, intersection, union and moving of edges, and end with a scaled integer
 * division.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RightAndBottomAreExclusive) {
  // The last two arguments are a width and a height: 10 + 30 gives right edge 40, 20 + 40 gives
  // bottom edge 60.
  const TRect r = Bounds(10, 20, 30, 40);
  EXPECT_EQ(r.Right, 40);
  EXPECT_EQ(r.Bottom, 60);
  EXPECT_EQ(r.Width(), 30);
  EXPECT_TRUE(r.Contains(TPoint(10, 20)));
  EXPECT_TRUE(r.Contains(TPoint(39, 59)));
  EXPECT_FALSE(r.Contains(TPoint(40, 30)));
  EXPECT_FALSE(r.Contains(TPoint(20, 60)));
}

TEST(Geometry, QtConversionKeepsTheCoveredPixels) {
  const TRect r(5, 6, 15, 26);
  const QRect q = r.ToQRect();
  EXPECT_EQ(q.width(), 10);
  EXPECT_EQ(q.right(), 14);  // Qt's right is the last covered pixel
  EXPECT_EQ(TRect::FromQRect(q), r);
  EXPECT_EQ(r.ToQRectF(), QRectF(5, 6, 10, 20));
}

TEST(Geometry, EmptyAndInvertedRectanglesCoverNothing) {
  EXPECT_TRUE(TRect(5, 5, 5, 10).IsEmpty());
  EXPECT_TRUE(TRect(10, 0, 5, 10).IsEmpty());
  EXPECT_FALSE(TRect(0, 0, 1, 1).IsEmpty());
  // x = 7 lies between the swapped edges, yet no x is both at least 10 and below 5.
  EXPECT_FALSE(TRect(10, 0, 5, 10).Contains(TPoint(7, 5)));
}

TEST(Geometry, IntersectRectZeroesTheResultWhenDisjoint) {
  // Starts non-zero, so the comparison with an empty rectangle proves that a failed intersection
  // overwrites it.
  TRect out(1, 2, 3, 4);
  EXPECT_FALSE(IntersectRect(out, TRect(0, 0, 10, 10), TRect(10, 0, 20, 10)));  // touching edges share no pixel
  EXPECT_EQ(out, TRect());
  EXPECT_TRUE(IntersectRect(out, TRect(0, 0, 10, 10), TRect(5, -5, 20, 7)));
  // Larger of the left and top edges, smaller of the right and bottom ones: max(0, -5) = 0 and
  // min(10, 7) = 7.
  EXPECT_EQ(out, TRect(5, 0, 10, 7));
}

TEST(Geometry, UnionRectIgnoresEmptyRectangles) {
  TRect out;
  EXPECT_TRUE(UnionRect(out, TRect(0, 0, 0, 0), TRect(2, 2, 4, 4)));
  EXPECT_EQ(out, TRect(2, 2, 4, 4));
  EXPECT_TRUE(UnionRect(out, TRect(0, 0, 1, 1), TRect(2, 2, 4, 4)));
  EXPECT_EQ(out, TRect(0, 0, 4, 4));
  EXPECT_FALSE(UnionRect(out, TRect(), TRect(3, 3, 3, 9)));
}

TEST(Geometry, OffsetAndInflateMoveBothEdges) {
  TRect r(0, 0, 10, 10);
  OffsetRect(r, 3, -2);
  EXPECT_EQ(r, TRect(3, -2, 13, 8));
  // A negative amount shrinks: x edges 3 and 13 become 4 and 12, while y edges -2 and 8 grow to -4
  // and 10.
  InflateRect(r, -1, 2);
  EXPECT_EQ(r, TRect(4, -4, 12, 10));
}

TEST(Geometry, MulDivRoundsHalfAwayFromZeroAndRefusesZeroDivisor) {
  struct Case { int a, b, c, expected; };
  const Case cases[] = {
      {10, 3, 4, 8},          // 7.5 -> 8
      {-10, 3, 4, -8},        // -7.5 -> -8
      {7, 1, 3, 2},           // 2.33 -> 2
      {1 << 30, 4, 8, 1 << 29},  // the product needs 64 bits
      {5, 5, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}
