/*
 * Checks the arithmetic behind the editing window's crop fields, zoom sliders, before/after split,
 * histogram drag, navigator rectangle and text watermark. Each test passes literal inputs to these
 * helpers and compares the plain results, so no window or editor is created and no state passes
 * from one test to the next. Several helpers come in opposite pairs, and there the tests also go
 * there and back. The watermark test alone measures with a font of the machine, so it compares
 * measurements with each other instead of expecting fixed widths.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>

#include "mainwindow/BeforeAfterLayout.h"
#include "mainwindow/CropGeometry.h"
#include "mainwindow/HistogramSections.h"
#include "mainwindow/NavigatorGeometry.h"
#include "mainwindow/WatermarkTextMeasure.h"
#include "mainwindow/ZoomScale.h"

namespace {

TEST(CropGeometry, TypedSideKeepsTheProportion) {
  const double aspect = CropGeometry::Aspect(400, 300);
  EXPECT_EQ(CropGeometry::HeightForWidth(400, aspect), 300);
  EXPECT_EQ(CropGeometry::WidthForHeight(300, aspect), 400);
  // 401 * 300 / 400 is 300.75, which is cut to 300 and not rounded to 301.
  EXPECT_EQ(CropGeometry::HeightForWidth(401, aspect), 300);  // integer part
  EXPECT_EQ(CropGeometry::HeightForWidth(0, aspect), std::nullopt);
}

// A proportion of 0.0 means there is none. The side functions then return no value, so a caller
// must check the result before it changes the other side.
TEST(CropGeometry, NoHeightGivesNoProportionInsteadOfDividingByZero) {
  EXPECT_EQ(CropGeometry::Aspect(400, 0), 0.0);
  EXPECT_EQ(CropGeometry::Aspect(0, 0), 0.0);
  EXPECT_EQ(CropGeometry::HeightForWidth(400, CropGeometry::Aspect(400, 0)), std::nullopt);
  EXPECT_EQ(CropGeometry::WidthForHeight(300, 0.0), std::nullopt);
}

TEST(CropGeometry, ReportedAngleShowsWithinHalfATurn) {
  // Angles above 180 lose a full turn: 270 - 360 = -90. Exactly 180 stays positive, and -30 is
  // already in range.
  const std::pair<int, int> cases[] = {{270, -90}, {180, 180}, {181, -179}, {0, 0}, {360, 0}, {-30, -30}};
  for (auto [reported, shown] : cases) EXPECT_EQ(CropGeometry::SliderAngle(reported), shown) << reported;
  // A second argument of 0 adds 90 degrees, and 1 subtracts them: 10 - 90 = -80.
  EXPECT_EQ(CropGeometry::QuarterTurn(10, 0), 100);
  EXPECT_EQ(CropGeometry::QuarterTurn(10, 1), -80);
}

TEST(ZoomScale, SlidersAndFactors) {
  // A factor of -1 stands for fit. From position 2 to 6 the factor is the position less one; the
  // grid position 0 and the out-of-range 7 fall back to fit.
  const std::pair<int, double> global[] = {{0, -1}, {1, -1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, -1}};
  for (auto [position, factor] : global) EXPECT_EQ(ZoomScale::FactorOfPosition(position), factor) << position;
  // Grid and fit share the zoom -1, so the way back cannot tell them apart and gives 1, the fit
  // position.
  const std::pair<double, int> back[] = {{-1, 1}, {1, 2}, {2, 3}, {5, 6}};
  for (auto [zoom, position] : back) {
    EXPECT_EQ(ZoomScale::PositionOfZoom(zoom), position) << zoom;
    EXPECT_EQ(ZoomScale::ZoomOfEditSlider(ZoomScale::EditSliderValue(zoom)), zoom) << zoom;
  }
}

TEST(ZoomScale, ViewMenuChecksOnlyTheItemsItHas) {
  struct Case {
    bool browse;
    int global;
    double zoom;
    bool thumbnails, fit, realSize, threeTimes;
  } cases[] = {
      {false, 3, 2.0, false, false, false, false},
      {false, 0, -1, false, true, false, false},  // the grid item needs browse mode
      {true, 0, -1, true, false, false, false},
      {true, 2, 1.0, false, false, true, false},
      {false, 4, 3.0, false, false, false, true},
  };
  for (const Case& c : cases) {
    const ZoomScale::CheckMarks marks = ZoomScale::MenuChecks(c.browse, c.global, c.zoom);
    EXPECT_EQ(marks.thumbnails, c.thumbnails);
    EXPECT_EQ(marks.fit, c.fit);
    EXPECT_EQ(marks.realSize, c.realSize);
    EXPECT_EQ(marks.threeTimes, c.threeTimes);
  }
}

TEST(BeforeAfterLayout, OnlyTheFourLayoutsOfASwitchedOnSplit) {
  // Layouts count from 0 to 3. A result of 0 is also the answer for a split that is off or an
  // index out of range, so it does not tell whether the split is on.
  EXPECT_EQ(BeforeAfterLayout::Chosen(true, 2), 2);
  EXPECT_EQ(BeforeAfterLayout::Chosen(true, 3), 3);
  EXPECT_EQ(BeforeAfterLayout::Chosen(false, 2), 0);
  EXPECT_EQ(BeforeAfterLayout::Chosen(true, 4), 0);
  EXPECT_EQ(BeforeAfterLayout::Chosen(true, -1), 0);
  EXPECT_FALSE(BeforeAfterLayout::IsBelow(1));
  EXPECT_TRUE(BeforeAfterLayout::IsBelow(2));
}

TEST(HistogramSections, MaximumIsFiveTimesTheMeanBinIn64BitsAndAtLeastOne) {
  const QVector<qint32> thousand(256, 1000);
  // Four channels of 256 bins hold 1,024,000 counts; divided by 1024 bins that is a mean of 1000,
  // times five 5000.
  EXPECT_EQ(HistogramSections::MaxValue(thousand, thousand, thousand, thousand, 256), 5000);
  EXPECT_EQ(HistogramSections::MaxValue(thousand, thousand, thousand, thousand, 0), 5000);  // 0 bins: 256
  // A 2-gigapixel-count picture: the sum times five leaves 32 bits far behind.
  const QVector<qint32> huge(256, 2'000'000);
  EXPECT_EQ(HistogramSections::MaxValue(huge, huge, huge, huge, 256), 10'000'000);
  // Channels shorter than the bins reported count what they hold.
  EXPECT_EQ(HistogramSections::MaxValue(QVector<qint32>(16, 1024), {}, {}, {}, 256), 16 * 1024 * 5 / 1024);
  // A picture of 7 x 7 pixels: 196 counts give a fifth of a count per bin, which is no range; the least is 1.
  const QVector<qint32> fortyNine(1, 49);
  // In whole numbers 196 * 5 / 1024 is 0, hence the lower limit. The divisor stays at 4 * 256
  // although each channel holds one bin.
  EXPECT_EQ(HistogramSections::MaxValue(fortyNine, fortyNine, fortyNine, fortyNine, 256), 1);
  EXPECT_EQ(HistogramSections::MaxValue({}, {}, {}, {}, 256), 1);
}

TEST(HistogramSections, DragMovesTheSectionsSlider) {
  // The pixels dragged are scaled by maximum / width and cut to an integer: 10 * 255 / 20 = 127.
  // Exposure gives 3 * 10 * 400 / 160 = 75, subtracted because it runs the other way. Without a
  // width, or with an unknown section, the position comes back unchanged.
  struct Case {
    int section, position, maximum, width, d, result;
  } cases[] = {
      {0, 0, 255, 20, 10, 127},    // 10 px left in Blacks
      {3, 0, 255, 20, 10, 127},    // Recovery the same way
      {0, 100, 255, 20, -4, 49},   // to the right
      {1, 100, 255, 20, 10, -27},  // Fill Light runs the other way (the slider clamps)
      {1, 100, 255, 20, -10, 227},
      {2, 0, 400, 160, 10, -75},  // Exposure three times as fast
      {2, 0, 400, 0, 10, 0},      // no section width
      {4, 9, 400, 160, 10, 9},    // past the last section
  };
  for (const Case& c : cases)
    EXPECT_EQ(HistogramSections::DraggedPosition(c.section, c.position, c.maximum, c.width, c.d), c.result)
        << c.section << " " << c.d;
}

TEST(NavigatorGeometry, RectangleFollowsTheScrollBars) {
  // The page of 2000 is a fifth of the range, so the rectangle is 0.2 wide. At either end it stays
  // inside the picture instead of being centred on the edge.
  const NavigatorGeometry::Bar bar{0, 10000, 2000};
  NavigatorGeometry::Span span = NavigatorGeometry::ViewSpan(bar, 0);
  EXPECT_DOUBLE_EQ(span.low, 0.0);
  EXPECT_DOUBLE_EQ(span.high, 0.2);
  span = NavigatorGeometry::ViewSpan(bar, 1);
  EXPECT_DOUBLE_EQ(span.low, 0.8);
  EXPECT_DOUBLE_EQ(span.high, 1.0);
  // There and back again; the viewer clamps a centre beyond an edge to the edge.
  for (double centre : {0.0, 0.3, 0.5, 1.0})
    EXPECT_NEAR(std::clamp(NavigatorGeometry::CentreOfSpan(bar, NavigatorGeometry::ViewSpan(bar, centre)), 0.0, 1.0),
                centre, 1e-9);
}

TEST(NavigatorGeometry, WholePictureAndEmptyBarsNeedNoDivision) {
  // The whole picture shows: the viewer gives its bar no page.
  NavigatorGeometry::Span span = NavigatorGeometry::ViewSpan({0, 10000, 0}, 0.5);
  EXPECT_DOUBLE_EQ(span.low, 0.0);
  EXPECT_DOUBLE_EQ(span.high, 1.0);
  span = NavigatorGeometry::ViewSpan({0, 0, 0}, 0.5);
  EXPECT_DOUBLE_EQ(span.low, 0.0);
  EXPECT_DOUBLE_EQ(span.high, 1.0);
  // A page as long as the range leaves nothing to scroll, so the answer is 0.5 whatever the span;
  // the middle of this one would be 0.4.
  EXPECT_DOUBLE_EQ(NavigatorGeometry::CentreOfSpan({0, 10000, 10000}, {0.2, 0.6}), 0.5);
  EXPECT_DOUBLE_EQ(NavigatorGeometry::CentreOfSpan({0, 0, 0}, {0.2, 0.6}), 0.5);
}

TEST(NavigatorGeometry, RectanglePushedAgainstAnEdgeScrollsToThatEdge) {
  const NavigatorGeometry::Bar bar{0, 10000, 2000};
  // Both spans here are wider than the 0.2 the bar shows, so their middles alone (0.15 and 0.875)
  // would miss the edge. Values beyond 0 or 1 are accepted.
  EXPECT_LE(NavigatorGeometry::CentreOfSpan(bar, {0.0, 0.3}), 0.0);
  EXPECT_GE(NavigatorGeometry::CentreOfSpan(bar, {0.75, 1.0}), 1.0);
}

TEST(WatermarkTextMeasure, RatioOfTheMeasuredText) {
  EXPECT_EQ(WatermarkTextMeasure::Ratio({120, 0}), 0.0);
  EXPECT_EQ(WatermarkTextMeasure::Proportion(QStringLiteral("Sans"), QString()), 0.0);
  // The system's general font gives a family to measure with on whichever machine runs the test.
  const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  const WatermarkTextMeasure::Size plain = WatermarkTextMeasure::Measure(family, QStringLiteral("Kandra"));
  const WatermarkTextMeasure::Size padded = WatermarkTextMeasure::Measure(family, QStringLiteral("Kandra   "));
  // A fatal check, because the height is the divisor further down.
  ASSERT_GT(plain.height, 0);
  EXPECT_GT(padded.width, plain.width);  // trailing blanks count
  EXPECT_DOUBLE_EQ(WatermarkTextMeasure::Ratio(plain), plain.width / plain.height);
  EXPECT_GT(WatermarkTextMeasure::Ratio(padded), WatermarkTextMeasure::Ratio(plain));
}

}  // namespace
