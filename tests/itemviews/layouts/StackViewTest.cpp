/*
 * Checks a one-column list layout by comparing row rectangles, hit tests, scroll steps and
 * selections with numbers worked out by hand. Each test builds its fixture from a row count and a
 * view size; without a look of their own the rows are 20 high with gaps of 5, so row n starts at
 * 25n. Rectangles and mouse points are in view coordinates and shift with the scroll position. The
 * keyboard and mouse tests read back the focused row and the selected rows, and the order of that
 * list counts in the comparison.
 */
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "itemviews/layouts/OxbStackView.h"
#include "platform/skin/TspSkinScrollBar.h"

using Stack = LayoutFixture<OxbStackView>;

namespace {
// The main window's preset list: rows of 23 without gaps, 5 pixels of margin all round.
void UsePresetListLook(OxbStackView& view) {
  view.BeginUpdate();
  view.SetItemHeight(23);
  view.SetLineSpacing(0);
  view.SetItemsOffsets({5, 5, 5, 5});
  view.EndUpdate();
}
bool Shown(QWidget* bar, QWidget* container) { return bar->isVisibleTo(container); }
}  // namespace

TEST(OxbStackView, RowsSpanTheViewAndStackFromTheTop) {
  Stack s(10, 200, 100);
  UsePresetListLook(s.view);
  // The 10 is the left and right margin together; row 3 then starts at 5 + 3 x 23 = 74.
  const int Wv = s.view.VisibleArea().Width() - 10;
  EXPECT_EQ(s.view.GetItemWidth(), Wv);
  EXPECT_EQ(s.view.GetItemRect(0), Bounds(5, 5, Wv, 23));
  EXPECT_EQ(s.view.GetItemRect(3), Bounds(5, 5 + 69, Wv, 23));
  // Across, the extent counts the left margin alone; down, it counts both: 230 + 10 = 240.
  EXPECT_EQ(s.view.ItemsBound(), TSize(Wv + 5, 10 * 23 + 10));
  EXPECT_TRUE(Shown(s.container.VerticalScrollBar(), &s.container));
  EXPECT_FALSE(Shown(s.container.HorizontalScrollBar(), &s.container));

  // Only the rows in view are painted: 5 + 4 x 23 reaches the bottom of a 100 high view.
  s.painter.DrawCount = 0;
  s.container.Paint();
  // Adding 22 before dividing by 23 rounds up, so a row cut by the bottom edge counts too: a
  // height of 100 gives 117 / 23 = 5.
  EXPECT_EQ(s.painter.DrawCount, (s.view.VisibleArea().Height() - 5 + 22) / 23);

  // The vertical position comes first; -1 stands for the axis that is not being moved. Row 2 lands
  // at 5 + 46 - 40 = 11.
  s.view.SetScrollsPosHard(40, -1);
  EXPECT_EQ(s.view.GetItemRect(2), Bounds(5, 5 + 46 - 40, Wv, 23));
}

TEST(OxbStackView, FixedWidthRowsWiderThanTheViewScrollHorizontally) {
  Stack s(3, 200, 200);
  s.view.SetAutoItemWidth(false);
  s.view.SetItemWidth(500);
  EXPECT_TRUE(Shown(s.container.HorizontalScrollBar(), &s.container));
  s.view.SetScrollsPosHard(-1, 40);
  EXPECT_EQ(s.view.GetItemRect(1), Bounds(-40, 25, 500, 20));
  TRect cell;
  // The point is in view coordinates: y = 30 falls in row 1, which covers 25 to 45, and the cell
  // handed back is shifted by the scroll as well.
  OxbItem* item = s.view.GetItemAt(10, 30, &cell);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetIndex(), 1);
  EXPECT_EQ(cell, s.view.GetItemRect(1));

  s.view.SetItemWidth(100);
  EXPECT_FALSE(Shown(s.container.HorizontalScrollBar(), &s.container));
}

TEST(OxbStackView, HitTestCountsTheRowsEdgeButNotTheGap) {
  Stack s(4, 200, 200);
  s.view.SetAutoItemWidth(false);
  s.view.SetItemWidth(100);  // rows of 20 with gaps of 5
  struct Case {
    int x, y, expected;
  };
  // The right and bottom edges belong to a row, so (100, 20) hits row 0 while 101 across or 21
  // down misses. Row 3 ends at 95; a fifth row would start at 100, but there are four.
  const Case cases[] = {
      {0, 0, 0}, {100, 20, 0}, {101, 10, -1}, {50, 21, -1}, {50, 25, 1}, {50, 95, 3}, {50, 100, -1},
  };
  for (const Case& c : cases) {
    OxbItem* item = s.view.GetItemAt(c.x, c.y, nullptr);
    EXPECT_EQ(item ? item->GetIndex() : -1, c.expected) << c.x << "," << c.y;
  }
}

TEST(OxbStackView, ScrollStepsAndMakeVisibleFollowTheRows) {
  Stack s(100, 200, 200);
  // A step leads to a row's top. From 22, in the gap below row 0, going forward passes row 1 and
  // reaches row 2 at 50, hence 28; from 30 going back reaches row 1 at 25, hence -5.
  for (auto [forward, position, step] : {std::tuple{true, 0, 25}, {true, 22, 28}, {false, 30, -5}, {false, 0, 0}})
    EXPECT_EQ(s.view.GetScrollIncrementSizeY(forward, position), step) << position;
  // Scrolling down stops as soon as the row's bottom meets the view's, scrolling up as soon as the
  // tops meet.
  s.view.MakeVisible(50, false);
  EXPECT_EQ(s.view.GetItemRect(50).Bottom, s.view.VisibleItemsRect().Bottom);
  s.view.MakeVisible(2, false);
  EXPECT_EQ(s.view.GetItemRect(2).Top, s.view.VisibleItemsRect().Top);

  Stack fits(3, 200, 200);
  fits.view.MakeVisible(2, false);
  EXPECT_EQ(fits.view.ScrollOffsetY(), 0);
}

TEST(OxbStackView, OnlyUpAndDownMoveTheFocus) {
  Stack s(10, 200, 100);  // four rows of 25 a page
  s.Key(Qt::Key_Right);   // nothing focused: any arrow focuses the first row
  EXPECT_EQ(s.Focused(), 0);
  s.view.SetFocused(&s.view);
  for (int key : {VK_LEFT, VK_RIGHT}) {
    bool handled = false;
    // Dispatched directly because the test needs the handled flag: sideways keys must leave it
    // false.
    s.view.DispatchKeyDown(key, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(s.Focused(), 0);
  }
  struct Case {
    int from;
    Qt::Key key;
    int to;
  };
  const Case cases[] = {
      {0, Qt::Key_Up, 0},       {0, Qt::Key_Down, 1},     {8, Qt::Key_Down, 9}, {9, Qt::Key_Down, 9},
      {5, Qt::Key_Up, 4},
      {0, Qt::Key_PageDown, 4}, {8, Qt::Key_PageDown, 9}, {2, Qt::Key_PageUp, 0}, {3, Qt::Key_End, 9},
      {7, Qt::Key_Home, 0},
  };
  for (const Case& c : cases) {
    // Setting the focus first makes the cases independent of one another.
    s.view.GetSelectedItems()->SetFocusedItemIndex(c.from);
    s.Key(c.key);
    EXPECT_EQ(s.Focused(), c.to) << c.from << " key " << c.key;
    EXPECT_EQ(s.Selected(), std::vector<int>({c.to})) << c.from << " key " << c.key;
  }
  // The last case left the focus on row 0, so Shift+Up has nowhere to go and the two Shift+Down
  // steps extend from 0 to 2. The list runs from the focused row back to the anchor.
  s.Key(Qt::Key_Up, Qt::ShiftModifier);
  s.Key(Qt::Key_Down, Qt::ShiftModifier);
  s.Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(s.Selected(), std::vector<int>({2, 1, 0}));
  EXPECT_EQ(s.Focused(), 2);
}

TEST(OxbStackView, ShiftClickAndAreaFrameSelectRows) {
  Stack s(10, 200, 300);
  s.view.SetAutoItemWidth(false);
  s.view.SetItemWidth(100);
  s.view.SetAllowDragDrop(false);
  s.Click(10, 2 * 25 + 5);
  s.Click(10, 5 * 25 + 5, ssShift);
  EXPECT_EQ(s.Selected(), std::vector<int>({5, 4, 3, 2}));
  EXPECT_EQ(s.Focused(), 5);

  // A frame from row 1 to row 3 replaces the selection; one begun right of the rows takes nothing.
  s.view.DispatchMouseDown(TMouseButton::mbLeft, 0, 10, 30);
  // The frame covers y from 30 to 80 and so touches rows 1 (25 to 45), 2 and 3 (75 to 95).
  s.view.DispatchMouseMove(0, 60, 80);
  s.view.DispatchMouseUp(TMouseButton::mbLeft, 0, 60, 80);
  EXPECT_EQ(s.Selected(), std::vector<int>({1, 2, 3}));
  s.view.DispatchMouseDown(TMouseButton::mbLeft, ssCtrl, 150, 30);
  s.view.DispatchMouseMove(ssCtrl, 190, 80);
  s.view.DispatchMouseUp(TMouseButton::mbLeft, ssCtrl, 190, 80);
  EXPECT_EQ(s.Selected(), std::vector<int>({1, 2, 3}));
}
