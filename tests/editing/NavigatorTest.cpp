// The navigator frame: the fitted picture over its checkerboard, the view rectangle kept inside it, and dragging
// the rectangle with the change event.

#include "editing/Navigator.h"

#include "common/ScaledScreen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

namespace {

// The table pins the room for the thumbnail at the parent's size less 15 each way, so 315 x 146
// leaves 300 x 131. Whichever side is tighter decides the scale and the other side is truncated:
// 1000 x 4000 becomes 131 high and 131 / 4 = 32.75, hence 32, wide. The 100 x 50 picture already
// fits and keeps its size.
TEST(NavigatorFitTest, ShrinksToTheParentLessItsMarginKeepingTheAspectAndNeverEnlarges) {
  struct Case {
    QSize picture, parent, fitted;
  };
  const Case cases[] = {
      {{4000, 1000}, {315, 146}, {300, 75}},
      {{1000, 4000}, {315, 146}, {32, 131}},
      {{100, 50}, {315, 146}, {100, 50}},
      {{400, 100}, {315, 300}, {300, 75}},
      {{100, 400}, {315, 146}, {32, 131}},
      {{3000, 2000}, {315, 246}, {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
    EXPECT_EQ(TNavigator::FitThumbnail(c.picture, c.parent), c.fitted);
  }
}

// Each test gets a fresh navigator inside its own parent. The raw pointer is not deleted here; it
// relies on Qt's ownership of children by the parent widget.
class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This size is behind the expected numbers in the tests: it leaves 300 x 131 for the picture,
    // so a 200 x 100 one is shown unscaled.
    parent.resize(315, 146);
    navigator = new TNavigator(&parent);
    // A child of a hidden widget reports isVisible() as false, so without this the visibility
    // checks could not succeed.
    parent.show();
  }

  void ShowPicture(QSize size, QColor colour = Qt::darkGreen) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    navigator->SetThumbnailImage(picture);
    QCoreApplication::processEvents();
  }

  // GetViewRect hands its values out as left, right, top, bottom, while QRectF is built here from
  // two corners. The values are fractions of the picture, with 0 to 1 meaning all of it.
  QRectF ViewRect() const {
    double l, r, t, b;
    navigator->GetViewRect(l, r, t, b);
    return QRectF(QPointF(l, t), QPointF(r, b));
  }

  // The thumbnail's pixel in image-control coordinates.
  QPoint OnImage(int x, int y) const {
    // Counts from the thumbnail's top left corner, taking the thumbnail as centred in the control.
    // Points outside it, even negative ones, are valid and let a drag run past the edge.
    return {navigator->imNavigator->width() / 2 - navigator->ThumbnailWidth() / 2 + x,
            navigator->imNavigator->height() / 2 - navigator->ThumbnailHeight() / 2 + y};
  }

  QWidget parent;
  TNavigator* navigator = nullptr;
};

TEST_F(NavigatorTest, IsHiddenWithZeroRectangleUntilAPictureAndSizesItsFrameAroundTheFit) {
  EXPECT_FALSE(navigator->isVisible());
  EXPECT_EQ(ViewRect(), QRectF());

  ShowPicture({4000, 1000});
  EXPECT_TRUE(navigator->isVisible());
  EXPECT_EQ(navigator->ThumbnailWidth(), 300);
  EXPECT_EQ(navigator->ThumbnailHeight(), 75);
  // The frame is 9 larger than the thumbnail each way. The halves are truncated separately, which
  // puts it at x = 157 - 154 = 3 and y = 73 - 42 = 31.
  EXPECT_EQ(navigator->geometry(), QRect(315 / 2 - 309 / 2, 146 / 2 - 84 / 2, 309, 84));

  navigator->SetThumbnailImage(QImage());
  EXPECT_FALSE(navigator->isVisible());
}

TEST_F(NavigatorTest, ATransparentPictureShowsTheCheckerboardThrough) {
  ShowPicture({40, 20}, Qt::transparent);
  // With the whole picture in view no outline is drawn, so the corner pixels read below belong to
  // the checkerboard.
  navigator->SetViewRect(0, 1, 0, 1);
  const QImage shown = navigator->ShownImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(192, 192, 192));
  EXPECT_EQ(shown.pixel(2, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(2, 2), qRgb(192, 192, 192));
}

TEST_F(NavigatorTest, TheWholeViewDrawsNoRectangleAndStartsNoDrag) {
  ShowPicture({200, 100});
  int changes = 0;
  navigator->OnViewRectChange = [&changes](QObject*) { ++changes; };
  navigator->SetViewRect(0, 1, 0, 1);
  EXPECT_EQ(navigator->ShownImage().pixel(0, 0), QColor(Qt::darkGreen).rgb());
  // The press lands in the middle of the view, so it is the full-size rectangle, not a miss, that
  // keeps the drag from starting.
  QTest::mousePress(navigator->imNavigator, Qt::LeftButton, {}, OnImage(100, 50));
  QTest::mouseMove(navigator->imNavigator, OnImage(90, 40));
  QTest::mouseRelease(navigator->imNavigator, Qt::LeftButton, {}, OnImage(90, 40));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(ViewRect(), QRectF(0, 0, 1, 1));
}

TEST_F(NavigatorTest, ARectangleOutsideIsPushedBackInsideKeepingItsSize) {
  ShowPicture({200, 100});
  // The width of 0.4 is kept while the right edge moves back from 1.3 to 1.0, giving a left edge
  // of 0.6. In pixels that is 120 to 199 across and 20 to 39 down, with a black line outermost and
  // a white one just inside it.
  navigator->SetViewRect(0.9, 1.3, 0.2, 0.4);
  const QRectF rect = ViewRect();
  EXPECT_DOUBLE_EQ(rect.left(), 0.6);
  EXPECT_DOUBLE_EQ(rect.right(), 1.0);
  EXPECT_DOUBLE_EQ(rect.top(), 0.2);
  EXPECT_DOUBLE_EQ(rect.bottom(), 0.4);
  const QImage shown = navigator->ShownImage();
  EXPECT_EQ(shown.pixel(120, 20), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(121, 21), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(199, 39), qRgb(0, 0, 0));
}

TEST_F(NavigatorTest, DraggingMovesTheRectangleStopsAtTheEdgeAndReportsEveryStep) {
  ShowPicture({200, 100});
  navigator->SetViewRect(0.25, 0.5, 0.25, 0.5);
  int changes = 0;
  navigator->OnViewRectChange = [&changes](QObject*) { ++changes; };

  // The rectangle covers x 50 to 100 and y 25 to 50, so this press is inside. Moving by (10, 5)
  // takes its corner to (60, 30).
  QTest::mousePress(navigator->imNavigator, Qt::LeftButton, {}, OnImage(60, 30));
  QTest::mouseMove(navigator->imNavigator, OnImage(70, 35));
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(ViewRect().left(), 60.0 / 200);
  EXPECT_DOUBLE_EQ(ViewRect().top(), 30.0 / 100);

  QTest::mouseMove(navigator->imNavigator, OnImage(-100, 35));
  // The rectangle already rests against the left edge and cannot move, yet the event still fires,
  // which makes the third change.
  QTest::mouseMove(navigator->imNavigator, OnImage(-150, 35));
  EXPECT_EQ(changes, 3);
  EXPECT_DOUBLE_EQ(ViewRect().left(), 0.0);
  EXPECT_DOUBLE_EQ(ViewRect().right(), 0.25);

  QTest::mouseRelease(navigator->imNavigator, Qt::LeftButton, {}, OnImage(-150, 35));
  QTest::mouseMove(navigator->imNavigator, OnImage(100, 35));
  EXPECT_EQ(changes, 3);
}

TEST_F(NavigatorTest, PressesOutsideTheRectangleOrWithDraggingOffStartNothing) {
  ShowPicture({200, 100});
  navigator->SetViewRect(0.25, 0.5, 0.25, 0.5);
  int changes = 0;
  navigator->OnViewRectChange = [&changes](QObject*) { ++changes; };
  // This point lies right of and below the rectangle, which ends at (100, 50).
  QTest::mousePress(navigator->imNavigator, Qt::LeftButton, {}, OnImage(150, 80));
  QTest::mouseMove(navigator->imNavigator, OnImage(140, 70));
  QTest::mouseRelease(navigator->imNavigator, Qt::LeftButton, {}, OnImage(140, 70));
  navigator->SetDragEnabled(false);
  // The same point starts a drag in the previous test, so only the disabled flag can hold it back
  // here.
  QTest::mousePress(navigator->imNavigator, Qt::LeftButton, {}, OnImage(60, 30));
  QTest::mouseMove(navigator->imNavigator, OnImage(70, 40));
  EXPECT_EQ(changes, 0);
}

}  // namespace

// A parent that changes size gets the same picture fitted to its new size and centred, over the same part of it.
TEST_F(NavigatorTest, FollowsItsParentsSizeKeepingTheRectangle) {
  ShowPicture({4000, 1000});
  navigator->SetViewRect(0.25, 0.5, 0.0, 1.0);
  // The new room is 600 x 385, so the wide picture is now fitted to 600 x 150. That is larger than
  // before, which needs the original picture's proportions and size, not the 300 x 75 thumbnail's.
  parent.resize(615, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator->ThumbnailWidth(), 600);
  EXPECT_EQ(navigator->ThumbnailHeight(), 150);
  EXPECT_EQ(navigator->geometry(), QRect(615 / 2 - 609 / 2, 400 / 2 - 159 / 2, 609, 159));
  EXPECT_EQ(ViewRect(), QRectF(QPointF(0.25, 0.0), QPointF(0.5, 1.0)));

  // Without a picture, a later resize of the parent must not bring the navigator back.
  navigator->SetThumbnailImage(QImage());
  parent.resize(300, 100);
  QCoreApplication::processEvents();
  EXPECT_FALSE(navigator->isVisible());
}

// The checks need a device pixel ratio of 2, so they are made only when IsInner() holds; otherwise
// the test hands over to RunInner().
TEST_F(NavigatorTest, OnAScaledScreenTheThumbnailHasTheScreensOwnPixels) {
  if (ScaledScreen::IsInner()) {
    ASSERT_EQ(navigator->devicePixelRatioF(), 2.0);
    ShowPicture({200, 100});
    navigator->SetViewRect(0.6, 1.0, 0.2, 0.4);
    const QImage shown = navigator->ShownImage();
    EXPECT_EQ(shown.size(), QSize(400, 200));
    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(200, 100));
    // The rectangle stays where it is at a scale of 1, in the frame's pixels.
    EXPECT_EQ(shown.pixel(239, 50), QColor(Qt::darkGreen).rgb());
    // The left edge is 0.6 x 200 x 2 = 240, and the rows run from 0.2 x 100 x 2 = 40 up to, but
    // not including, 80. Black at 240 and white at 243, with black still at rows 41 and 78, fit
    // outline lines two device pixels thick.
    EXPECT_EQ(shown.pixel(240, 50), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(243, 50), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(260, 41), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(260, 78), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(260, 80), QColor(Qt::darkGreen).rgb());
    // The ratio must travel with the pixmap, or the label would treat its 400 x 200 pixels as a
    // picture twice the intended size.
    EXPECT_EQ(navigator->imNavigator->pixmap().devicePixelRatio(), 2.0);
    return;
  }
  ScaledScreen::RunInner();
}
