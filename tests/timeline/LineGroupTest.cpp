/*
 * Checks a group heading that has two rows behind it: the expand button, the hit zones, the row
 * lookup and the passing on of the enabled state. Each test gets a fresh fixture that ties the
 * group to the parameter block and the item list. The tests then call the group directly, or paint
 * it into a small image and read single pixels.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "TimelineFixture.h"
#include "controls/timeline/TVEKLine3.h"
#include "controls/timeline/TVEKLineGroup3.h"

namespace {

// A group 20 pixels high at the top of the canvas, followed by two rows in the item list.
struct LineGroupTest : ::testing::Test, TimelineFixture {
  LineGroupTest() {
    group.Param = &Param;
    group.GlobalIndex = 0;
    group.SetDrawRect(TRect(0, 0, 800, 20), false);
    group.OnRedraw = [this](TVEKDrawItem3*) { ++redraws; };
    // The group stands at place 0, matching its GlobalIndex, so its rows begin at place 1.
    Param.Items = {&group, &first, &second};
  }
  QImage Paint() {
    QImage canvas(800, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Set before each draw because a test may have written a field such as Expanded directly,
    // without asking for a redraw.
    group.NeedRedraw = true;
    group.Draw(&canvas, &painter);
    return canvas;
  }
  TVEKLineGroup3 group;
  TVEKLine3 first, second;
  int redraws = 0;
};

}  // namespace

TEST_F(LineGroupTest, ButtonAppearsWithTheFirstRowAndShowsTheState) {
  Paint();
  EXPECT_EQ(group.ButtonRect.Right + 5, 10);  // the caption starts at x 10 without a button
  group.SetLineCount(1);
  EXPECT_EQ(redraws, 1);
  // The step from no rows to one brought the button and its redraw; a second row asks for none.
  group.SetLineCount(2);
  EXPECT_EQ(redraws, 1);
  const QColor shadow = ToQColor(clBtnShadow);
  group.SelectHeader(true);  // a brighter box: the sign shows on it
  QImage expanded = Paint();
  // The box is 9 by 9 pixels, so its column 4 and row 4 are the middle ones, where the bars of the
  // sign lie.
  EXPECT_EQ(group.ButtonRect, TRect(5, 6, 14, 15));
  EXPECT_EQ(expanded.pixelColor(5 + 3, 6 + 4), shadow);  // minus bar
  EXPECT_NE(expanded.pixelColor(5 + 4, 6 + 2), shadow);  // no vertical bar
  group.Expanded = false;
  QImage collapsed = Paint();
  EXPECT_EQ(collapsed.pixelColor(5 + 4, 6 + 2), shadow);
}

TEST_F(LineGroupTest, PressOnTheButtonZoneTogglesOnlyTheFlag) {
  int callbacks = 0;
  group.OnCollapseExpand = [&](int, bool) { ++callbacks; };
  EXPECT_EQ(group.MouseDown(TMouseButton::mbLeft, 0, 19, 10), 5);
  EXPECT_FALSE(group.Expanded);
  EXPECT_EQ(callbacks, 0);
  // One pixel past the zone the return code is still 5, but the flag keeps the value the first
  // press gave it.
  EXPECT_EQ(group.MouseDown(TMouseButton::mbLeft, 0, 20, 10), 5);
  EXPECT_FALSE(group.Expanded);
  EXPECT_EQ(group.MouseOperation, 7);
  group.ExpandCollapse(true);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(LineGroupTest, GripEndsAtCanvasPixel25WhereverTheGroupStarts) {
  group.SetLineCount(1);
  Paint();
  EXPECT_EQ(group.HitTest({8, 10}, nullptr), 5);
  EXPECT_EQ(group.HitTest({24, 10}, nullptr), 4);
  EXPECT_EQ(group.HitTest({25, 10}, nullptr), 6);
  group.SetDrawRect(TRect(30, 0, 800, 20), false);
  // One pixel into the moved group, yet past canvas pixel 25, so the code is the same 6 as at x 25
  // before.
  EXPECT_EQ(group.HitTest({31, 10}, nullptr), 6);
}

TEST_F(LineGroupTest, RowsAreTheEntriesThatFollowTheGroup) {
  group.SetLineCount(2);
  EXPECT_EQ(group.GetLine(0), &first);
  EXPECT_EQ(group.GetLine(1), &second);
  EXPECT_EQ(group.GetLine(2), nullptr);
  EXPECT_EQ(group.GetLine(-1), nullptr);
  group.SetEnabled(false);
  EXPECT_FALSE(first.Enabled);
  EXPECT_FALSE(second.Enabled);
}
