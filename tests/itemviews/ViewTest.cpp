/*
 * Runs a list view inside its container and checks scrolling, selection, idling, hints and item
 * states through the same calls and events that input would cause. Timers are replaced by fakes
 * and animations are ticked by hand, so time passes only when a test says so and intermediate
 * steps can be compared exactly. The scroll bar's position and the view's offset are separate
 * values: the bar holds the goal, while the offset may be aligned or still on its way there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <cmath>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbSelectedItems.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

std::vector<int> Selected(OxbView& view) {
  std::vector<int> result;
  for (int i = 0; i < view.GetSelectedItems()->GetCount(); ++i) result.push_back(view.GetSelectedItems()->GetItemIndex(i));
  // The selection need not list its items in index order; sorting lets the tests compare which
  // items are selected, not when they were added.
  std::sort(result.begin(), result.end());
  return result;
}

TPoint CentreOf(OxbView& view, int index) { return view.GetItemRect(index).CenterPoint(); }

}  // namespace

TEST(OxbView, ScrollRangesFollowTheContent) {
  ViewFixture f(50, 200, 300);  // 50 rows of 20 = 1000 pixels in a page of 300
  TspSkinScrollBar* bar = f.container.VerticalScrollBar();
  EXPECT_EQ(bar->Max(), 1000);
  EXPECT_EQ(bar->PageSize(), 300);
  EXPECT_EQ(bar->LargeChange(), 100);
  EXPECT_EQ(bar->Max() - bar->PageSize() + 1, 701);
  EXPECT_TRUE(bar->isVisibleTo(&f.container));
  EXPECT_TRUE(bar->isEnabled());

  // Scrolled to the end, then the collection shrinks: the position is pulled back and the offset follows.
  f.view.SetScrollsPosHard(701, -1);
  EXPECT_EQ(f.view.ScrollOffsetY(), 701);
  f.collection.BeginUpdate();
  for (int i = 0; i < 20; ++i) f.collection.Delete(0);
  f.collection.EndUpdate();
  // 30 rows of 20 are 600 pixels. The last position is the range less the page plus one, so 701 is
  // no longer reachable and becomes 301.
  EXPECT_EQ(bar->Position(), 600 - 300 + 1);
  EXPECT_EQ(f.view.ScrollOffsetY(), 301);

  // Content exactly one page: the bar is hidden and disabled.
  f.collection.BeginUpdate();
  for (int i = 0; i < 15; ++i) f.collection.Delete(0);
  f.collection.EndUpdate();
  EXPECT_EQ(bar->Max(), 300);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_FALSE(bar->isVisibleTo(&f.container));
  EXPECT_FALSE(bar->isEnabled());
}

TEST(OxbView, ShowingOneBarCanMakeTheOtherNecessary) {
  // Content as wide as the view and one pixel too high: the vertical bar narrows the view, which then needs
  // the horizontal bar too.
  struct WideView : TestListView {
    TSize ComputeItemsBound() override { return {200, 101}; }
  };
  FakeTimers timers;
  OxbContainer container;
  container.resize(200, 100);
  WideView view;
  container.SetView(&view);
  EXPECT_TRUE(container.VerticalScrollBar()->isVisibleTo(&container));
  EXPECT_TRUE(container.HorizontalScrollBar()->isVisibleTo(&container));
  EXPECT_EQ(view.VisibleArea(), container.ClientRectWithoutBars());
  // The view is declared after the container and is destroyed before it, so it has to be detached
  // while both still exist.
  container.SetView(nullptr);
}

TEST(OxbView, AlignmentSnapsTheOffsetToARowWhileTheBarKeepsItsPosition) {
  ViewFixture f(50, 200, 300);
  f.view.SetAllowScrollAlignment(true);
  f.container.VerticalScrollBar()->SetSmallChange(20);
  f.container.VerticalScrollBar()->SetPosition(130);
  EXPECT_EQ(f.view.ScrollOffsetY(), 120);
  EXPECT_EQ(f.container.VerticalScrollBar()->Position(), 130);
  // Rounding goes down to a multiple of the small change, not to the nearest: 55 gives 40 although
  // 60 is closer, just as 130 gave 120.
  f.container.VerticalScrollBar()->SetPosition(55);
  EXPECT_EQ(f.view.ScrollOffsetY(), 40);
}

TEST(OxbView, WheelStepsFollowTheStepSizeSetting) {
  struct Case {
    int wheelStepSize;
    int delta;
    int expected;
  };
  // Small change 7: the view's own steps are 7 pixels.
  const Case cases[] = {{0, -120, 3 * 7}, {-2, -120, 2 * 7}, {40, -120, 40}, {40, 120, -40}, {0, -60, 0}};
  for (const Case& c : cases) {
    ViewFixture f(100, 200, 300);
    f.view.SetSoftScrollInertion(1);
    f.container.VerticalScrollBar()->SetSmallChange(7);
    // Starting at 100 leaves room for the case that scrolls back by 40; from 0 it would be stopped
    // at the start of the range.
    f.container.VerticalScrollBar()->SetPosition(100);
    f.view.WheelStepSize = c.wheelStepSize;
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.container, &wheel);
    EXPECT_EQ(f.container.VerticalScrollBar()->Position(), 100 + c.expected) << c.wheelStepSize << " " << c.delta;
  }
}

TEST(OxbView, PressAndClickChangeTheSelectionAsAFileManagerDoes) {
  struct Case {
    const char* name;
    bool multi;
    std::vector<int> before;
    TMouseButton button;
    TShiftState shift;
    int item;  // -1: empty space below the items
    std::vector<int> after;
  };
  const Case cases[] = {
      {"plain click selects alone", true, {1, 2}, TMouseButton::mbLeft, 0, 4, {4}},
      {"click on one of several keeps only it", true, {1, 2, 3}, TMouseButton::mbLeft, 0, 2, {2}},
      {"ctrl adds", true, {1}, TMouseButton::mbLeft, ssCtrl, 3, {1, 3}},
      {"ctrl removes", true, {1, 3}, TMouseButton::mbLeft, ssCtrl, 3, {1}},
      {"right on a selected item keeps them", true, {1, 2}, TMouseButton::mbRight, 0, 2, {1, 2}},
      {"right on another selects it alone", true, {1, 2}, TMouseButton::mbRight, 0, 4, {4}},
      {"empty space clears", true, {1, 2}, TMouseButton::mbLeft, 0, -1, {}},
      {"empty space keeps a single selection without clearing", false, {1}, TMouseButton::mbLeft, 0, -1, {1}},
  };
  for (const Case& c : cases) {
    ViewFixture f(6, 200, 300);
    f.view.SetAllowSelectionClear(c.multi);
    f.view.GetSelectedItems()->SetMultiSelect(c.multi);
    for (int i : c.before) f.view.GetSelectedItems()->Select(i);
    // Six rows of 20 end at y = 120, so y = 250 is empty space inside the 300 pixel high view.
    const TPoint p = c.item >= 0 ? CentreOf(f.view, c.item) : TPoint(50, 250);
    f.view.DispatchMouseDown(c.button, c.shift, p.X, p.Y);
    f.view.DispatchMouseUp(c.button, c.shift, p.X, p.Y);
    EXPECT_EQ(Selected(f.view), c.after) << c.name;
    EXPECT_EQ(f.view.CaptureCount(), 0) << c.name;
  }
}

TEST(OxbView, AMoveBeyondFivePixelsStartsAnAreaSelectionThatPreviewsItsResult) {
  ViewFixture f(10, 200, 300);
  f.view.GetSelectedItems()->SetMultiSelect(true);
  f.view.SetAllowDragDrop(false);
  f.view.GetSelectedItems()->Select(5);
  const TPoint start(20, 205);  // on item 10's row: below the items, empty space
  f.view.DispatchMouseDown(TMouseButton::mbLeft, ssCtrl, start.X, start.Y);
  // Five pixels in both directions are still within the tolerance; the next move reaches six
  // vertically, and one direction is enough to start the band.
  f.view.DispatchMouseMove(ssCtrl, start.X + 5, start.Y - 5);
  EXPECT_FALSE(f.view.IsAreaSelecting());
  f.view.DispatchMouseMove(ssCtrl, start.X + 5, start.Y - 6);
  EXPECT_TRUE(f.view.IsAreaSelecting());
  // The band now runs from y = 205 up to 90. Item 4 covers 80 to 100, so it is touched without
  // being covered completely.
  f.view.DispatchMouseMove(ssCtrl, 30, 90);  // over items 4 .. 9
  // With Ctrl the band toggles: item 5 shows unselected, 4 and 6 selected, 2 keeps its state.
  EXPECT_FALSE(f.view.GetItemState(5, f.view.GetItemRect(5)) & osSelected);
  EXPECT_TRUE(f.view.GetItemState(4, f.view.GetItemRect(4)) & osSelected);
  EXPECT_FALSE(f.view.GetItemState(2, f.view.GetItemRect(2)) & osSelected);
  f.view.DispatchMouseUp(TMouseButton::mbLeft, ssCtrl, 30, 90);
  EXPECT_FALSE(f.view.IsAreaSelecting());
  EXPECT_EQ(f.view.CaptureCount(), 0);
}

TEST(OxbView, BecomesIdleAtTheFirstTickAfterTheInterval) {
  ViewFixture f(10);
  // The most recently created fake timer is the one that drives the view's idle check; a tick
  // stands for 80 ms.
  FakeTickTimer* timer = f.timers.Last();
  int idle = 0;
  f.view.OnIdle = [&](QObject*) { ++idle; };
  f.view.ResetIdle();
  for (int tick = 1; tick <= 6; ++tick) timer->Tick();  // 480 ms
  EXPECT_EQ(idle, 0);
  EXPECT_FALSE(f.view.Idle());
  timer->Tick();  // 560 ms
  EXPECT_EQ(idle, 1);
  EXPECT_TRUE(f.view.Idle());

  // A scroll every five ticks (400 ms) never lets it become idle.
  for (int round = 0; round < 5; ++round) {
    // The offset differs from the previous round's, so each call is a real scroll. The 25 ticks
    // add up to 2000 ms, far beyond the interval, yet the count stays at 1.
    f.view.SetScrollOffsetY(round + 1);
    for (int tick = 0; tick < 5; ++tick) timer->Tick();
  }
  EXPECT_EQ(idle, 1);
}

TEST(OxbView, SoftScrollingEasesOutAndSnapsWhenTheInertiaDrops) {
  ViewFixture f(100, 200, 300);
  FakeTickTimer* timer = f.timers.Last();
  f.container.VerticalScrollBar()->SetPosition(100);
  ASSERT_TRUE(f.view.SoftScrollAnimation().IsPlaying());
  std::vector<int> steps;
  int previous = f.view.ScrollOffsetY();
  // The limit of 200 ends the loop even if the animation never stops, so a failure shows in the
  // expectations and not as a hang.
  for (int i = 0; i < 200 && f.view.SoftScrollAnimation().IsPlaying(); ++i) {
    f.view.SoftScrollAnimation().DoAnimationTick();
    steps.push_back(f.view.ScrollOffsetY() - previous);
    previous = f.view.ScrollOffsetY();
  }
  ASSERT_GE(steps.size(), 3u);
  // A tick covers about a fifth of the remaining distance: 100 / 5 = 20, then 80 / 5 = 16, then 64
  // / 5 = 12.8, which shows as 13 in whole pixels.
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 3), std::vector<int>({20, 16, 13}));
  EXPECT_EQ(f.view.ScrollOffsetY(), 100);

  f.container.VerticalScrollBar()->SetPosition(300);
  f.view.SoftScrollAnimation().DoAnimationTick();
  // With an inertia of 1 the next tick covers all that is left, so the running animation lands on
  // 300 and ends.
  f.view.SetSoftScrollInertion(1);
  f.view.SoftScrollAnimation().DoAnimationTick();
  EXPECT_EQ(f.view.ScrollOffsetY(), 300);
  EXPECT_FALSE(f.view.SoftScrollAnimation().IsPlaying());
  (void)timer;
}

TEST(OxbView, AutoScrollSpeedGrowsExponentiallyBeyondTheZone) {
  ViewFixture f(100, 200, 300);
  auto* bar = f.container.VerticalScrollBar();
  bar->SetPosition(50);
  f.view.UpdateAutoScrollState(10, 290);  // 5 pixels inside the bottom edge: the zone's edge
  EXPECT_EQ(f.view.AutoScrollSpeedY(), 0);
  // The bottom zone starts at 300 - 5 = 295, so this is one pixel into it. The speed grows by
  // 300^(distance / 300) and its fraction is cut towards zero, which makes 12.99 a 12.
  f.view.UpdateAutoScrollState(10, 296);
  // Range 2000, page 300: (2000 - 300) x 0.05 x 300 / 2000 = 12.75 pixels a tick at the zone's edge.
  ASSERT_EQ(bar->Max(), 2000);
  EXPECT_EQ(f.view.AutoScrollSpeedY(), 12);  // 12.75 x 300^(1/300) = 12.99
  f.view.UpdateAutoScrollState(10, 295 + 300);
  EXPECT_EQ(f.view.AutoScrollSpeedY(), 3825);  // 300 times faster
  f.view.UpdateAutoScrollState(10, 3);
  EXPECT_EQ(f.view.AutoScrollSpeedY(), -13);  // 2 pixels above: 12.75 x 300^(2/300)
  EXPECT_TRUE(f.view.AutoScrollAnimation().IsPlaying());
  f.view.StopAutoScroll();
  EXPECT_FALSE(f.view.AutoScrollAnimation().IsPlaying());
}

TEST(OxbView, MovingTheMouseRestartsTheHintDelay) {
  ViewFixture f(10);
  f.view.DispatchMouseMove(0, 10, 10);
  EXPECT_TRUE(f.view.StartHintAnimation().IsPlaying());
  // Stands for a delay that is partly over; a move of a single pixel must start it again from
  // zero.
  f.view.StartHintAnimation().SetTickCount(3);
  f.view.DispatchMouseMove(0, 11, 10);
  EXPECT_EQ(f.view.StartHintAnimation().TickCount(), 0);
  EXPECT_EQ(f.view.HoverPoint(), TPoint(11, 10));
}

TEST(OxbView, ADisabledContainerPaintsEveryItemAsDisabledOnly) {
  ViewFixture f(10);
  f.view.GetSelectedItems()->Select(1);
  f.view.GetSelectedItems()->SetFocusedItemIndex(1);
  f.container.setEnabled(false);
  // Compared as a whole, not by one flag: the item is selected and focused, and neither flag may
  // remain beside the disabled one.
  EXPECT_EQ(f.view.GetItemState(1, f.view.GetItemRect(1)), OxbItemView::OxbItemStateFlags(osDisabled));
}
