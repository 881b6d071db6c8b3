// The histogram frame: its two looks, the section names under the pointer, the photo line and the series order,
// fed from the real editor's histogram of a picture the test writes.

#include "controls/jix/TJIXSimpleDiagram.h"
#include "editing/HistogrammFrame.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {

// The fixture puts one shown histogram frame of 316 by 140 before each test and works it in two
// ways: by calling its click handlers directly, and by sending mouse events to the chart inside
// it. Most tests start from the collapsed look, expand it with pnlHistogrammClick, and then read
// the sections, captions or series back from the frame and its chart. The last test stands apart
// from the fixture: it opens a picture in a viewer, takes the colour bins from there and hands
// them to a frame of its own.
class HistogrammFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.resize(316, 140);
    // The frame has to be shown, since isVisible() of a child is false while its window is hidden
    // and the checks on the panels would then mean nothing.
    frame.show();
    QCoreApplication::processEvents();
  }

  // x is in the chart's own coordinates. The event is sent directly, so the handler has run by the
  // time this returns and the real pointer plays no part.
  void MoveOverChart(int x) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), frame.sdHistogramm->mapToGlobal(QPointF(x, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.sdHistogramm, &move);
  }

  // The values are the same in all four series, so the colour is what tells them apart after a
  // reordering.
  void AddFourSeries() {
    const int values[4] = {1, 2, 3, 4};
    for (TColor colour : {RGB(158, 187, 75), RGB(255, 66, 0), RGB(7, 121, 187), RGB(150, 150, 150)})
      frame.AddSeries(values, 4, colour, 180);
  }

  THistogramm frame;
};

TEST_F(HistogrammFrameTest, StartsCollapsedAndExpandsIntoFourSectionsOfFixedWidths) {
  EXPECT_EQ(frame.sdHistogramm->SectionsCount(), 1);
  EXPECT_FALSE(frame.sdHistogramm->isEnabled());
  EXPECT_FALSE(frame.pnlBottom->isVisible());

  frame.pnlHistogrammClick();
  // Lets the layout settle before widths and positions are read.
  QCoreApplication::processEvents();
  ASSERT_EQ(frame.sdHistogramm->SectionsCount(), 4);
  EXPECT_EQ(frame.GetSectionWidth(0), 20);
  EXPECT_EQ(frame.GetSectionWidth(1), 50);
  EXPECT_EQ(frame.GetSectionWidth(2), 160);
  // The last section takes what the fixed ones leave: 20 + 50 + 160 = 230, so a chart with 300 to
  // share out would give it 70.
  EXPECT_EQ(frame.GetSectionWidth(3), frame.sdHistogramm->GetSectionsWidth() - 230);
  EXPECT_GT(frame.GetSectionWidth(3), 0);
  // An index past either end gives a width of 0.
  EXPECT_EQ(frame.GetSectionWidth(4), 0);
  EXPECT_EQ(frame.GetSectionWidth(-1), 0);
  EXPECT_TRUE(frame.sdHistogramm->isEnabled());
  EXPECT_TRUE(frame.pnlBottom->isVisible());
  EXPECT_TRUE(frame.sdHistogramm->ShowGrid());
  const int chartCentre = frame.sdHistogramm->width() / 2;
  EXPECT_EQ(frame.sbHide->x() + frame.sbHide->width() / 2, chartCentre);

  frame.sbHideClick();
  EXPECT_EQ(frame.sdHistogramm->SectionsCount(), 1);
  EXPECT_FALSE(frame.pnlBottom->isVisible());
  EXPECT_FALSE(frame.sdHistogramm->ShowGrid());
}

TEST_F(HistogrammFrameTest, ACollapsedChartPassesItsClickToThePanelWhichExpands) {
  // The chart is disabled while collapsed, and Qt hands a disabled widget's mouse events on to its
  // parent.
  QTest::mouseClick(frame.sdHistogramm, Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(frame.sdHistogramm->SectionsCount(), 4);
}

TEST_F(HistogrammFrameTest, TheSectionUnderThePointerIsNamedAndLeavingEmptiesTheStrip) {
  frame.pnlHistogrammClick();
  QCoreApplication::processEvents();
  frame.SetValueText(QStringLiteral("+12"));
  const int left = frame.sdHistogramm->PlotRect().Left;
  // The third section runs from 20 + 50 = 70 to 230 past the plot's left edge, so 150 is its
  // middle; the 5 used further down lies in the first, which is 20 wide.
  MoveOverChart(left + 20 + 50 + 80);
  ASSERT_EQ(frame.GetActiveSection(), 2);
  EXPECT_EQ(frame.lbEffect->Caption(), QStringLiteral("Exposure"));
  EXPECT_EQ(frame.lbValue->Caption(), QStringLiteral("+12"));
  MoveOverChart(left + 5);
  EXPECT_EQ(frame.lbEffect->Caption(), QStringLiteral("Blacks"));

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(frame.sdHistogramm, &leave);
  EXPECT_EQ(frame.GetActiveSection(), -1);
  EXPECT_TRUE(frame.lbEffect->Caption().isEmpty());
  EXPECT_TRUE(frame.lbValue->Caption().isEmpty());
}

TEST_F(HistogrammFrameTest, AClickOnTheExpandedChartSendsTheTopSeriesToTheBackUnlessTurnedOff) {
  AddFourSeries();
  frame.pnlHistogrammClick();
  // Index 3 was added last and is drawn on top; a click moves it to index 0, the back.
  const TColor top = frame.sdHistogramm->GetSeries(3)->Color();
  QTest::mouseClick(frame.sdHistogramm, Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(frame.sdHistogramm->GetSeries(0)->Color(), top);

  frame.SetRotateOnClick(false);
  const TColor back = frame.sdHistogramm->GetSeries(0)->Color();
  QTest::mouseClick(frame.sdHistogramm, Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(frame.sdHistogramm->GetSeries(0)->Color(), back);
}

TEST_F(HistogrammFrameTest, TheMaximumNeverFallsBelowTheChartsMinimum) {
  frame.SetMaxValue(500);
  EXPECT_EQ(frame.sdHistogramm->Max(), 500);
  // A refused maximum leaves the former one standing; it is not clamped to some other value.
  frame.SetMaxValue(-3);
  EXPECT_EQ(frame.sdHistogramm->Max(), 500);
}

TEST_F(HistogrammFrameTest, ThePhotoLineHidesOnlyWhenEveryTextIsZeroOrEveryTextIsEmpty) {
  struct Case {
    QStringList texts;
    bool shown;
    QStringList captions;
  };
  const Case cases[] = {
      {{"0", "0", "0", "0"}, false, {}},
      {{"", "", "", ""}, false, {}},
      {{"0", "0", "0", ""}, true, {"ISO 0", "f 0", "F 0", ""}},
      {{"200", "35", "5.6", "1/125"}, true, {"ISO 200", "f 35", "F 5.6", "1/125"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.join('|').toStdString());
    // Both are reset for each case, as the one before may have hidden the panel. The planted
    // caption shows that a hidden line leaves its labels untouched.
    frame.pnlPhotoInfo->show();
    frame.lbISO->SetCaption(QStringLiteral("kept"));
    frame.SetPhotoInfo(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
    EXPECT_EQ(frame.pnlPhotoInfo->isVisible(), c.shown);
    if (!c.shown) {
      EXPECT_EQ(frame.lbISO->Caption(), QStringLiteral("kept"));
      continue;
    }
    EXPECT_EQ(QStringList({frame.lbISO->Caption(), frame.lbFocalLength->Caption(), frame.lbFNumber->Caption(),
                           frame.lbExposureTime->Caption()}),
              c.captions);
  }
}

// The main window's filling, from the editor's own histogram of a picture: green at the back, grey on top, and a
// maximum of five times the mean bin.
TEST(HistogrammFrameEngineTest, ShowsTheEditorsHistogramOfAPicture) {
  QTemporaryDir dir;
  QImage image(64, 48, QImage::Format_RGB32);
  // Red reaches 4 * 63 = 252 and green 5 * 47 = 235, so neither overflows its byte.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(4 * x, 5 * y, 128));
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  ASSERT_TRUE(image.save(path));
  TImageViewer viewer;
  // Rendering inline lets the histogram be read straight after opening, without waiting for a
  // worker.
  qobject_cast<vek::editor::ImageEditorWidget*>(viewer.ieMainImageControl)->SetSynchronousRendering(true);
  viewer.resize(300, 200);
  viewer.Open(path);
  ASSERT_TRUE(viewer.IsImageLoaded());
  ASSERT_TRUE(viewer.UpdateHistogramm());
  // The fallback also keeps the divisor of the maximum from being zero.
  const int n = viewer.GetHistogrammSize() > 0 ? viewer.GetHistogrammSize() : 256;

  THistogramm histogram;
  histogram.ClearSeries();
  qint64 sum = 0;
  for (const QVector<qint32>* bins : {&viewer.GetHistogrammGreen(), &viewer.GetHistogrammRed(),
                                      &viewer.GetHistogrammBlue(), &viewer.GetHistogrammGray()})
    for (qint32 bin : *bins) sum += bin;
  // There are 4 * n bins in all. Multiplying first keeps the fraction: with n = 256, a sum of 1500
  // gives 7500 / 1024 = 7, where dividing first would give 5.
  histogram.SetMaxValue(long(sum * 5 / (4 * n)));
  // The order of these calls sets the indexes read below: green 0, red 1, blue 2, grey 3.
  histogram.AddSeries(viewer.GetHistogrammGreen().constData(), n, RGB(158, 187, 75), 255);
  histogram.AddSeries(viewer.GetHistogrammRed().constData(), n, RGB(255, 66, 0), 180);
  histogram.AddSeries(viewer.GetHistogrammBlue().constData(), n, RGB(7, 121, 187), 180);
  histogram.AddSeries(viewer.GetHistogrammGray().constData(), n, RGB(150, 150, 150), 180);

  ASSERT_EQ(histogram.sdHistogramm->GetSeriesCount(), 4);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(histogram.sdHistogramm->Max(), long(sum * 5 / (4 * n)));
  // Blue is one value over the whole picture: all of it lands around its bin.
  const QVector<int>& blue = histogram.sdHistogramm->GetSeries(2)->Points();
  EXPECT_GT(blue.value(128), 0);
  // The end is exclusive, so the window is bins 126 to 130; equal sums mean nothing was counted
  // outside it.
  EXPECT_EQ(std::accumulate(blue.begin(), blue.end(), 0), std::accumulate(blue.begin() + 126, blue.begin() + 131, 0));
  EXPECT_EQ(histogram.sdHistogramm->GetSeries(0)->DrawType(), dtArea);
  EXPECT_EQ(histogram.sdHistogramm->GetSeries(0)->AlphaBlendValue(), 255);
}

}  // namespace
