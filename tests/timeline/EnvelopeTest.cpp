/*
 * Checks how an envelope stores its points, answers values, converts between values and pixels,
 * and reacts to trimming, zooming, hit tests and dragging. Make() fills the point list directly
 * and then sets a 100 x 100 rectangle, so positions equal pixels and values 0 .. 1 run from pixel
 * 100 up to pixel 0. A trim is bracketed by BeginExternChange and EndExternChange with the
 * rectangle changes between them; outside a bracket SetDrawRect adapts the points at once.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "TimelineFixture.h"
#include "controls/timeline/TVEKEnvelope3.h"

namespace {

// An envelope laid out over a 100 x 100 clip at one pixel per position unit: value y sits at pixel 100 - 100 y.
struct EnvelopeTest : ::testing::Test, TimelineFixture {
  std::unique_ptr<TVEKEnvelope3> Make(TVEKTLEnvelopeType type, std::initializer_list<TVEKPoint> points) {
    auto envelope = std::make_unique<TVEKEnvelope3>(type);
    envelope->Param = &Param;
    for (const TVEKPoint& p : points) envelope->Points.push_back(p);
    envelope->SetDrawRect(TRect(0, 0, 100, 100));
    return envelope;
  }
  static std::vector<double> Xs(const TVEKEnvelope3& e) {
    std::vector<double> xs;
    for (const TVEKPoint& p : e.Points) xs.push_back(p.x);
    return xs;
  }
};

}  // namespace

TEST_F(EnvelopeTest, ConstantEnvelopeAnswersItsFirstValueEverywhereInBothModes) {
  auto e = Make(etConstant, {{0, 0.3}, {100, 0.7}});
  for (double x : {0.0, 37.5, 100.0, 250.0}) {
    EXPECT_DOUBLE_EQ(e->GetEnvelopeValue(x), 0.3);
    // The second point's 0.7 has no effect, and 0.3 lies at pixel 100 - 100 * 0.3 = 70.
    EXPECT_DOUBLE_EQ(e->GetCurrentValue(x, false), 70.0);
  }
  EXPECT_EQ(e->AddPoint(50, 0.5), -1);
  EXPECT_EQ(e->GetCountNew(), 2);
}

TEST_F(EnvelopeTest, PolylineValuesTable) {
  auto e = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  // Positions outside 0 .. 100 take the nearest end value. At 50.00005 plain interpolation would
  // give about 1 - 5e-7, outside the 1e-9 tolerance, so an x that close to a point has to yield
  // the point's own value.
  const std::pair<double, double> cases[] = {
      {0, 0}, {25, 0.5}, {50, 1}, {50.00005, 1}, {75, 0.75}, {100, 0.5}, {150, 0.5}, {-10, 0}};
  for (auto [x, y] : cases) EXPECT_NEAR(e->GetEnvelopeValue(x), y, 1e-9) << "x " << x;
  auto line = Make(etLine, {{0, 0}, {100, 1}});
  EXPECT_NEAR(line->GetEnvelopeValue(30), 0.3, 1e-9);
  EXPECT_NEAR(line->GetCurrentValue(30, false), 70, 1e-9);
}

TEST_F(EnvelopeTest, PointNeverLandsOnTheXOfThePointBeforeIt) {
  auto e = Make(etPolyline, {{0, 0}, {10, 0}, {100, 0}});
  e->SetValueX(1, 0);
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 1, 100}));
}

TEST_F(EnvelopeTest, PointMovedPastTwoNeighboursIsReinsertedAndStaysActive) {
  auto e = Make(etPolyline, {{0, 0}, {10, 0.1}, {20, 0.2}, {30, 0.3}, {100, 1}});
  e->SetValueX(1, 35);
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 20, 30, 35, 100}));
  // Reinsertion changes the index, here from 1 to 3, so the caller must go on with ActivePoint;
  // index 1 now belongs to the point at 20.
  EXPECT_EQ(e->ActivePoint, 3);
  e->SetValueY(e->ActivePoint, 0.9);
  EXPECT_DOUBLE_EQ(e->Points[3].y, 0.9);
  e->SetValue(3, TVEKPoint(5, 0.4));
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 5, 20, 30, 100}));
  EXPECT_DOUBLE_EQ(e->Points[1].y, 0.4);
}

TEST_F(EnvelopeTest, SmoothedCurveSamplesRunFromMidpointToMidpointAroundEachInnerPoint) {
  auto e = Make(etBezier, {{0, 0}, {50, 1}, {100, 0.5}});
  e->SampleCount = e->CreateBezierArray();
  // The samples are the start point, 32 curve samples at indexes 1 .. 32, and the end point. Their
  // Y values are pixels: the first midpoint has value 0.5 and pixel 50, the second 0.75 and pixel
  // 25.
  ASSERT_EQ(e->SampleCount, 34);
  EXPECT_DOUBLE_EQ(e->SampleX[0], 0);
  EXPECT_DOUBLE_EQ(e->SampleY[0], 100);
  EXPECT_DOUBLE_EQ(e->SampleX[1], 25);  // midpoint of the first segment
  EXPECT_DOUBLE_EQ(e->SampleY[1], 50);
  EXPECT_DOUBLE_EQ(e->SampleX[32], 75);  // midpoint of the second
  EXPECT_DOUBLE_EQ(e->SampleY[32], 25);
  EXPECT_DOUBLE_EQ(e->SampleX[33], 100);
  EXPECT_DOUBLE_EQ(e->SampleY[33], 50);
  // The smoothed curve stays below the sharp corner at the inner point.
  EXPECT_LT(e->GetEnvelopeValue(50), 1.0);
  EXPECT_GT(e->GetEnvelopeValue(50), 0.5);
}

TEST_F(EnvelopeTest, ClearKeepsTheEndPointsAtTheMiddleOfTheRange) {
  auto e = Make(etPolyline, {{0, 0}, {20, 1}, {40, 0}, {60, 1}, {100, 0}});
  e->MinY = 0.2;
  e->Clear();
  ASSERT_EQ(e->GetCountNew(), 2);
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 100}));
  // The middle lies between MinY 0.2 and the upper limit 1: (0.2 + 1) / 2 = 0.6, whatever values
  // the points had.
  EXPECT_DOUBLE_EQ(e->Points[0].y, 0.6);
  EXPECT_DOUBLE_EQ(e->Points[1].y, 0.6);
}

TEST_F(EnvelopeTest, InnerPointDraggedFarOutsideIsDeletedAndEndPointsOnlyClamp) {
  auto e = Make(etPolyline, {{0, 0.5}, {50, 0.5}, {100, 0.5}});
  std::vector<int> deleted;
  e->OnDeletePoint = [&](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3*, int i) { deleted.push_back(i); };
  EXPECT_EQ(e->SetPointValueByCoordinate(1, 40, 108), 1);  // within 10 px below: onto the bottom
  EXPECT_DOUBLE_EQ(e->Points[1].y, 0);
  EXPECT_DOUBLE_EQ(e->Points[1].x, 40);
  EXPECT_EQ(e->SetPointValueByCoordinate(2, 10, 300), 2);  // an end point never leaves and never moves sideways
  EXPECT_DOUBLE_EQ(e->Points[2].x, 100);
  EXPECT_DOUBLE_EQ(e->Points[2].y, 0);
  // Pixel 111 is 11 below the bottom edge at 100, past the 10 pixel margin, so the point is
  // removed and -1 is returned instead of its index.
  EXPECT_EQ(e->SetPointValueByCoordinate(1, 40, 111), -1);
  EXPECT_EQ(deleted, std::vector<int>{1});
  EXPECT_EQ(e->GetCountNew(), 2);
  e->AddPoint(50, 0.5);
  EXPECT_EQ(e->SetPointValueByCoordinate(1, -11, 50), -1);  // more than 10 px left of the curve
}

TEST_F(EnvelopeTest, EndTrimCutsPassedPointsOnlyAtTheEndAndExtendsFlatOutward) {
  auto e = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  e->BeginExternChange(true);
  e->SetDrawRect(TRect(0, 0, 40, 100));
  e->SetDrawRect(TRect(0, 0, 66, 100));  // dragging back restores the passed point
  // While the bracket is open, passed points are still held: four now, three once EndExternChange
  // has dropped what lies beyond 66.
  EXPECT_EQ(e->GetCountNew(), 4);
  e->EndExternChange();
  ASSERT_EQ(Xs(*e), (std::vector<double>{0, 50, 66}));
  // Interpolated on the former segment from (50, 1) to (100, 0.5): 1 - 0.5 * 16 / 50 = 0.84.
  EXPECT_NEAR(e->Points[2].y, 0.84, 1e-9);

  auto wider = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  wider->BeginExternChange(true);
  wider->SetDrawRect(TRect(0, 0, 150, 100));
  wider->EndExternChange();
  EXPECT_EQ(Xs(*wider), (std::vector<double>{0, 50, 100, 150}));
  EXPECT_DOUBLE_EQ(wider->Points[3].y, 0.5);
}

TEST_F(EnvelopeTest, StartTrimShiftsPointsByWholeUnitsAndStartsAtTheFormerValue) {
  auto e = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  std::vector<int> added;
  e->OnAddPoint = [&](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3*, int i) { added.push_back(i); };
  e->BeginExternChange(false);
  e->SetDrawRect(TRect(0, 0, 70, 100));
  e->EndExternChange();
  // The event gives index 1, yet the new start is point 0 once the bracket is closed, so a handler
  // must not keep the index.
  EXPECT_EQ(added, std::vector<int>{1});
  // The clip lost 100 - 70 = 30 units at its start: 50 and 100 move to 20 and 70, and the start
  // takes the former value at 30.
  ASSERT_EQ(Xs(*e), (std::vector<double>{0, 20, 70}));
  EXPECT_NEAR(e->Points[0].y, 0.6, 1e-9);
  EXPECT_DOUBLE_EQ(e->Points[1].y, 1);
}

// A resize outside a trim bracket keeps the points that still lie inside the clip (it used to drop every inner
// point).
TEST_F(EnvelopeTest, UnbracketedWidthChangeKeepsInnerPointsInsideTheNewLength) {
  auto e = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  e->SetDrawRect(TRect(0, 0, 80, 100));
  ASSERT_EQ(Xs(*e), (std::vector<double>{0, 50, 80}));
  EXPECT_NEAR(e->Points[2].y, 0.7, 1e-9);
  e->SetDrawRect(TRect(0, 0, 120, 100));
  // Without a bracket the end point itself moves out, so no point remains at 80.
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 50, 120}));
  e->SetDrawRect(TRect(0, 0, 30, 100));
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 30}));
  e->SetDrawRect(TRect(0, 0, 31, 100));  // within a pixel: left alone
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 30}));
}

TEST_F(EnvelopeTest, ZoomRescalesWithoutTrimming) {
  auto e = Make(etPolyline, {{0, 0}, {50, 1}, {100, 0.5}});
  Hub.Scale = 2;
  // Zoom() comes after the scale change and before the new rectangle; 200 pixels at scale 2 are
  // still 100 units, so no point is cut.
  e->Zoom();
  e->SetDrawRect(TRect(0, 0, 200, 100));
  EXPECT_EQ(Xs(*e), (std::vector<double>{0, 50, 100}));
  EXPECT_NEAR(e->GetCurrentValue(50, false), 50, 1e-9);  // pixel 50 is position 25
}

TEST_F(EnvelopeTest, HitCodesTable) {
  auto e = Make(etPolyline, {{0, 0.5}, {50, 1}, {100, 0.5}});
  struct Case {
    TPoint p;
    int code, hitPoint;
  };
  // Code 2003 is a hit on a point, 2004 one on a segment. At x 25 the curve lies at pixel 25, so y
  // 26 and 28 hit, while y 40 is 15 pixels away and misses.
  const Case cases[] = {
      {{50, 2}, 2003, 1}, {{52, 1}, 2003, 1}, {{0, 51}, 2003, 0}, {{25, 26}, 2004, -1},
      {{25, 28}, 2004, -1}, {{25, 40}, -1, -1}, {{75, 24}, 2004, -1}, {{99, 90}, -1, -1},
  };
  for (const Case& c : cases) {
    // Reset so that an index left by the previous case cannot satisfy the check below.
    e->HitPoint = -1;
    EXPECT_EQ(e->HitTest(c.p), c.code) << c.p.X << "," << c.p.Y;
    if (c.hitPoint >= 0) {
      EXPECT_EQ(e->HitPoint, c.hitPoint);
    }
  }
  auto line = Make(etLine, {{0, 0}, {100, 1}});
  EXPECT_EQ(line->HitTest({2, 99}), 2003);
  EXPECT_EQ(line->HitPoint, 0);
  EXPECT_EQ(line->HitTest({98, 1}), 2003);
  EXPECT_EQ(line->HitPoint, 1);
  EXPECT_EQ(line->HitTest({50, 50}), 2004);
  e->SetVisible(false);
  EXPECT_EQ(e->HitTest({50, 2}), -1);
}

TEST_F(EnvelopeTest, SegmentDragMovesBothPointsAndStopsAtTheRectangle) {
  auto e = Make(etPolyline, {{0, 0.5}, {50, 0.75}, {100, 0.5}});
  std::vector<int> changed;
  e->OnChangePoint = [&](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3*, int i) { changed.push_back(i); };
  // The drag is measured from the grab position, not from the curve: 45 to 35 is 10 pixels up, or
  // +0.1 for both ends of the segment.
  e->StartMoveLine(75, 45);
  e->MoveLine(75, 35);
  EXPECT_NEAR(e->Points[1].y, 0.85, 1e-9);
  EXPECT_NEAR(e->Points[2].y, 0.6, 1e-9);
  e->MoveLine(75, -100);  // the upper point stops at the top
  // Point 1 has only 0.25 of room above its starting 0.75, and that limit applies to both points,
  // so the slope is kept.
  EXPECT_NEAR(e->Points[1].y, 1.0, 1e-9);
  EXPECT_NEAR(e->Points[2].y, 0.75, 1e-9);
  // Reports both moved points and ends the grab, which is why the MoveLine after it has no effect.
  e->SendMouseEvent();
  EXPECT_EQ(changed, (std::vector<int>{1, 2}));
  e->MoveLine(75, 80);  // no grab any more: nothing moves
  EXPECT_NEAR(e->Points[1].y, 1.0, 1e-9);
}

TEST_F(EnvelopeTest, OnlyASelectedEnvelopeDrawsItsPoints) {
  auto e = Make(etPolyline, {{0, 0.5}, {50, 0.5}, {100, 0.5}});
  for (bool selected : {false, true}) {
    e->SetSelected(selected);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    e->Draw(&painter, 0);
    painter.end();
    const QColor line = image.pixelColor(25, 50);
    EXPECT_EQ(line, selected ? QColor(Qt::red) : ToQColor(clGreen));
    EXPECT_EQ(image.pixelColor(50, 48) == QColor(Qt::red), selected);  // inside the inner point's disc
    EXPECT_EQ(image.pixelColor(2, 48) != QColor(Qt::white), selected);   // the right half of the first disc
  }
}

TEST_F(EnvelopeTest, ValuePixelConversionsFollowTheBordersAndTheRange) {
  auto e = Make(etPolyline, {{0, 0}, {100, 1}});
  e->SetMinY(-1);
  e->SetMaxY(3);
  e->SetBounds(false, 80, 20);  // percent of the clip height: the curve spans pixels 20 .. 80
  EXPECT_EQ(e->Rect.Top, 20);
  EXPECT_EQ(e->Rect.Bottom, 80);
  // Sixty pixels cover a range of 4, so 15 per unit: value 1 is 80 - 2 * 15 = 50 and value 0 is
  // 65.
  const std::pair<double, double> cases[] = {{-1, 80}, {3, 20}, {1, 50}, {0, 65}};
  for (auto [value, pixel] : cases) {
    EXPECT_DOUBLE_EQ(e->EnvelopeToPoint(value), pixel) << value;
    EXPECT_DOUBLE_EQ(e->PointToEnvelope(pixel), value) << pixel;
  }
  e->SetBounds(true, 10, 30);  // a top below the bottom is raised above it
  EXPECT_EQ(e->TopEnvelopeBorder, 31);
  // A flat range or a rectangle without height answers the bottom and MinY instead of dividing by zero.
  e->SetMaxY(-1);
  EXPECT_DOUBLE_EQ(e->EnvelopeToPoint(2), e->Rect.Bottom);
  e->SetDrawRect(TRect(0, 50, 100, 50));
  e->SetBounds(true, 0, 0);
  EXPECT_DOUBLE_EQ(e->PointToEnvelope(10), -1);
}
