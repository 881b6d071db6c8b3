#include <gtest/gtest.h>

#include <QTest>

#include "common/ScaledScreen.h"
#include "controls/jix/TJIXSimpleDiagram.h"

namespace {

// A chart without axes, so the plot is the control less DiagramOffset (5) on each side.
struct Chart {
  explicit Chart(int plotWidth) {
    chart.XAxis.SetVisible(false);
    chart.YAxis.SetVisible(false);
    chart.resize(plotWidth + 10, 100);
    chart.show();
  }
  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (int i = 0; i < chart.SectionsCount(); ++i) widths.push_back(chart.GetSectionWidth(i));
    return widths;
  }
  // A point on the border after section i, inside the plot.
  QPoint Border(int i) const {
    int x = chart.PlotRect().Left;
    for (int s = 0; s <= i; ++s) x += chart.GetSectionWidth(s);
    return {x, 50};
  }
  TJIXSimpleDiagram chart;
};

}  // namespace

TEST(TJIXSimpleDiagram, SectionsShareThePlotWidthTheLastTakingTheRest) {
  Chart a(316);
  ASSERT_EQ(a.chart.GetDiagramWidth(), 316);
  a.chart.SetSectionsCount(4);
  EXPECT_EQ(a.Widths(), std::vector<int>({79, 79, 79, 79}));
  Chart b(318);
  b.chart.SetSectionsCount(4);
  EXPECT_EQ(b.Widths(), std::vector<int>({79, 79, 79, 81}));
  // Counts that would leave a section narrower than 10 pixels, and nonsense, are refused.
  b.chart.SetSectionsCount(31);
  b.chart.SetSectionsCount(0);
  EXPECT_EQ(b.chart.SectionsCount(), 4);
}

TEST(TJIXSimpleDiagram, ASectionWidthIsTakenFromItsNeighbour) {
  Chart c(316);
  c.chart.SetSectionsCount(4);
  c.chart.SetSectionWidth(0, 20);
  EXPECT_EQ(c.Widths(), std::vector<int>({20, 138, 79, 79}));
  c.chart.SetSectionWidth(3, 100);  // the last section takes from the one before it
  EXPECT_EQ(c.Widths(), std::vector<int>({20, 138, 58, 100}));
  c.chart.SetSectionWidth(0, 1);  // never below the minimum
  EXPECT_EQ(c.Widths(), std::vector<int>({10, 148, 58, 100}));
  c.chart.SetSectionWidth(4, 30);
  EXPECT_EQ(c.chart.GetSectionsWidth(), 316);
}

// The histogram's protocol: begin, a move per changed width, end; neither neighbour ever below 10 pixels.
TEST(TJIXSimpleDiagram, DraggingABorderResizesItsTwoSections) {
  Chart c(316);
  c.chart.SetSectionsCount(4);
  std::vector<std::tuple<int, int, TSectionTrackState>> track;
  c.chart.OnSectionTrack = [&](QObject*, int index, int width, TSectionTrackState state) {
    track.emplace_back(index, width, state);
  };
  const QPoint border = c.Border(1);
  QTest::mouseMove(&c.chart, border + QPoint(3, 0));
  EXPECT_EQ(c.chart.HoveredBorder(), 1);
  QTest::mousePress(&c.chart, Qt::LeftButton, {}, border + QPoint(3, 0));
  QTest::mouseMove(&c.chart, border + QPoint(23, 0));
  QTest::mouseMove(&c.chart, border + QPoint(200, 0));
  QTest::mouseRelease(&c.chart, Qt::LeftButton, {}, border + QPoint(200, 0));
  EXPECT_EQ(c.Widths(), std::vector<int>({79, 148, 10, 79}));
  const std::vector<std::tuple<int, int, TSectionTrackState>> expected = {
      {1, 79, tsTrackBegin}, {1, 99, tsTrackMove}, {1, 148, tsTrackMove}, {1, 148, tsTrackEnd}};
  EXPECT_EQ(track, expected);
  EXPECT_EQ(c.chart.DraggedBorder(), -1);

  c.chart.CanSectionsResize = false;
  QTest::mouseMove(&c.chart, c.Border(0));
  QTest::mousePress(&c.chart, Qt::LeftButton, {}, c.Border(0));
  QTest::mouseMove(&c.chart, c.Border(0) + QPoint(30, 0));
  QTest::mouseRelease(&c.chart, Qt::LeftButton, {}, c.Border(0) + QPoint(30, 0));
  EXPECT_EQ(c.Widths(), std::vector<int>({79, 148, 10, 79}));
}

TEST(TJIXSimpleDiagram, TheSectionUnderThePointerIsActiveWhileThePointerIsOverThePlot) {
  Chart c(316);
  std::vector<int> reported;
  c.chart.OnChangeActiveSection = [&](QObject*, int index) { reported.push_back(index); };
  QTest::mouseMove(&c.chart, QPoint(100, 50));
  EXPECT_EQ(c.chart.ActiveSection(), -1);  // one section is never active
  c.chart.SetSectionsCount(4);
  QTest::mouseMove(&c.chart, QPoint(100, 50));  // 5 + 79 < 100 <= 5 + 158
  QTest::mouseMove(&c.chart, QPoint(101, 50));
  QTest::mouseMove(&c.chart, QPoint(100, 2));    // above the plot
  QTest::mouseMove(&c.chart, QPoint(300, 50));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&c.chart, &leave);
  EXPECT_EQ(reported, std::vector<int>({1, -1, 3, -1}));
}

TEST(TJIXSimpleDiagram, SeriesTakeAtMostPointsCountValuesAndScaleThePlot) {
  Chart c(200);
  c.chart.SetPointsCount(4);
  TJIXDiagramSeries* s = c.chart.AddSeries();
  const int many[] = {5, -2, 9, 3, 100};
  s->AddPoints(5, many);
  EXPECT_EQ(s->Points(), QVector<int>({5, -2, 9, 3}));
  EXPECT_EQ(s->MaxValue(), 9);
  const int few[] = {7, 4};
  s->AddPoints(2, few);
  EXPECT_EQ(s->Points(), QVector<int>({7, 4, 0, 0}));
  EXPECT_EQ(s->MinValue(), 4);  // from the copied values only
  EXPECT_EQ(c.chart.Min(), 4);
  EXPECT_EQ(c.chart.Max(), 7);
  const int wide[] = {-10, 50};
  c.chart.AddSeries()->AddPoints(2, wide);
  EXPECT_EQ(c.chart.Min(), -10);
  EXPECT_EQ(c.chart.Max(), 50);
  // With the automatic scale on, a range set by hand is refused; off, an empty or reversed one is.
  c.chart.SetMax(1000);
  EXPECT_EQ(c.chart.Max(), 50);
  c.chart.SetAutoScale(false);
  c.chart.SetMax(-20);
  EXPECT_EQ(c.chart.Max(), 50);
}

TEST(TJIXSimpleDiagram, SeriesMoveDeleteAndRefuseBadIndexes) {
  Chart c(200);
  TJIXDiagramSeries* first = c.chart.AddSeries();
  TJIXDiagramSeries* second = c.chart.AddSeries();
  TJIXDiagramSeries* last = c.chart.AddSeries();
  ASSERT_TRUE(c.chart.MoveSeries(2, 0));  // the series drawn on top goes to the back
  EXPECT_EQ(c.chart.GetSeries(0), last);
  EXPECT_EQ(c.chart.GetSeries(1), first);
  EXPECT_FALSE(c.chart.MoveSeries(0, 3));
  EXPECT_FALSE(c.chart.DeleteSeries(-1));
  EXPECT_TRUE(c.chart.DeleteSeries(1));
  EXPECT_EQ(c.chart.GetSeries(1), second);
  EXPECT_EQ(c.chart.GetSeries(2), nullptr);
  TJIXDiagramSeries* inserted = c.chart.InsertSeries(99);
  EXPECT_EQ(c.chart.GetSeries(2), inserted);
}

// Hovering repaints from the cached plot picture; only a change of what it shows draws it again.
TEST(TJIXSimpleDiagram, ThePlotPictureIsDrawnOnlyWhenItsContentChanges) {
  Chart c(316);
  c.chart.SetSectionsCount(4);
  const int values[] = {3, 1};
  c.chart.AddSeries()->AddPoints(2, values);
  c.chart.grab();
  EXPECT_FALSE(c.chart.PlotImageDirty());
  QTest::mouseMove(&c.chart, QPoint(100, 50));
  EXPECT_FALSE(c.chart.PlotImageDirty());
  c.chart.GetSeries(0)->SetColor(clRed);
  EXPECT_TRUE(c.chart.PlotImageDirty());
  c.chart.grab();
  EXPECT_FALSE(c.chart.PlotImageDirty());
}

// The axes' labels take room from the plot: the Y labels on the left, the X labels below.
TEST(TJIXSimpleDiagram, AxesWithLabelsNarrowThePlot) {
  TJIXSimpleDiagram chart;
  chart.resize(300, 200);
  chart.show();
  const TRect withAxes = chart.PlotRect();
  chart.YAxis.SetVisible(false);
  chart.XAxis.SetVisible(false);
  const TRect without = chart.PlotRect();
  EXPECT_EQ(without, TRect(5, 5, 295, 195));
  EXPECT_GT(withAxes.Left, without.Left);
  EXPECT_LT(withAxes.Bottom, without.Bottom);
}

TEST(TJIXSimpleDiagram, OnAScaledScreenThePlotIsDrawnAtTheScreensOwnPixels) {
  if (ScaledScreen::IsInner()) {
    Chart c(200);
    ASSERT_EQ(c.chart.devicePixelRatioF(), 2.0);
    c.chart.SetPointsCount(2);
    TJIXDiagramSeries* slope = c.chart.AddSeries();
    slope->SetColor(clRed);
    slope->SetDrawType(dtArea);
    const int values[] = {0, 90};
    slope->AddPoints(2, values);
    const QImage shown = c.chart.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(420, 200));
    // The slope rises by one of the screen's pixels in each of its columns, not in blocks of two.
    const auto height = [&shown](int x) {
      int n = 0;
      for (int y = 0; y < shown.height(); ++y) n += shown.pixel(x, y) == qRgb(255, 0, 0);
      return n;
    };
    for (int x = 160; x < 260; x += 2) {
      SCOPED_TRACE(x);
      EXPECT_EQ(height(x + 1) - height(x), 1);
    }
    return;
  }
  ScaledScreen::RunInner();
}
