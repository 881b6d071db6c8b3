/*
 * Tests the single-line view as a filmstrip: its scroll range, hit testing, scroll buttons, range
 * selection and bringing an item into view. Input goes to the view as mouse calls, time passes
 * only when a fake timer is ticked, and the outcome is read from the horizontal bar's position or
 * the selection. Unless a test sets its own sizes, cells are 50 pixels wide with a gap of 5, a
 * step of 55.
 */
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbLineView.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

struct Filmstrip : LayoutFixture<OxbLineView> {
  explicit Filmstrip(int count, int width = 500, int height = 100) : LayoutFixture(count, width, height) {}
  TspSkinScrollBar* Bar() { return container.HorizontalScrollBar(); }
};

}  // namespace

TEST(OxbLineView, TheBarCoversTheContentBetweenTheButtons) {
  Filmstrip f(10);
  // The sizes are changed as one update, and the checks come after it has ended.
  f.view.BeginUpdate();
  f.view.SetItemWidth(70);
  f.view.SetItemHeight(70);
  f.view.SetItemSpacing(1);
  f.view.SetItemsOffsets({1, 1, 1, 1});
  f.view.EndUpdate();
  // Of the 500 pixels, 40 go to the two scroll buttons.
  EXPECT_EQ(f.view.VisibleArea().Width(), 460);
  // Ten cells of 70, nine gaps of 1 and an offset of 1 at either end: 700 + 9 + 2 = 711.
  EXPECT_EQ(f.view.ItemsBound().cx, 711);
  EXPECT_EQ(f.Bar()->Max(), 711);
  EXPECT_EQ(f.Bar()->PageSize(), 460);
  EXPECT_TRUE(f.view.CanScrolling());

  Filmstrip empty(0);
  EXPECT_EQ(empty.view.ItemsBound(), TSize(0, 0));
  EXPECT_FALSE(empty.view.CanScrolling());
}

TEST(OxbLineView, HitTestIncludesTheFirstPixelOfTheGapAndIncrementsGoCellToCell) {
  Filmstrip f(20);
  const int left = f.view.VisibleItemsRect().Left;
  const int y = f.view.VisibleItemsRect().Top + 10;
  for (int along = 0; along < 110; ++along) {
    OxbItem* item = f.view.GetItemAt(left + along, y, nullptr);
    const int within = along % 55;
    // Offsets 0 to 50 belong to the cell and 51 to 54 to nothing. So 50 still hits item 0, 51 hits
    // none and 55 hits item 1.
    const int expected = within <= 50 ? along / 55 : -1;
    ASSERT_EQ(item ? item->GetIndex() : -1, expected) << along;
  }
  struct Case {
    bool forward;
    int position, step;
  };
  // Steps end on a cell's start. From 52 the next start, 55, is only 3 pixels away, so the step
  // goes on to 110, which is 58. Back from 110 leads to 55, and at 0 there is nowhere to go.
  for (const Case& c : {Case{true, 0, 55}, Case{true, 52, 58}, Case{false, 110, -55}, Case{false, 0, 0}})
    EXPECT_EQ(f.view.GetScrollIncrementSizeX(c.forward, c.position), c.step) << c.position;
}

TEST(OxbLineView, AHeldScrollButtonMovesAtItsSpeedAndStopsAtTheLastPosition) {
  Filmstrip f(40);
  // 600 pixels a second make 24 pixels for a tick of 40 ms, the distance checked below.
  f.view.SetArrowScrollSpeed(600);
  FakeTickTimer* timer = f.timers.Last();
  OxbScLayouts* layouts = f.view.SubControlLayouts();
  const TRect right = f.view.GetSecondButtonRect();
  const TPoint on = right.CenterPoint();
  layouts->MouseMove(0, on.X, on.Y);
  f.view.DispatchMouseDown(TMouseButton::mbLeft, 0, on.X, on.Y);
  EXPECT_TRUE(f.view.StartArrowScrollAnimation().IsPlaying());
  // The delay: three ticks of 80 ms reach 200 ms; then 24 pixels every 40 ms.
  for (int i = 0; i < 6; ++i) timer->Tick();  // the base tick is 40 ms once both run; 80 ms before
  const int start = f.Bar()->Position();
  EXPECT_TRUE(f.view.ArrowScrollAnimation().IsPlaying());
  timer->Tick();
  EXPECT_EQ(f.Bar()->Position() - start, 24);
  // The maximum counts as part of the range, hence the 1: with a maximum of 711 and a page of 460
  // the last position would be 252.
  const int last = f.Bar()->Max() - f.Bar()->PageSize() + 1;
  // The bound of 500 ticks ends the loop even if the animation never stops, so a failure is
  // reported instead of hanging.
  for (int i = 0; i < 500 && f.view.ArrowScrollAnimation().IsPlaying(); ++i) timer->Tick();
  EXPECT_EQ(f.Bar()->Position(), last);
  EXPECT_FALSE(f.view.ArrowScrollAnimation().IsPlaying());
  f.view.DispatchMouseUp(TMouseButton::mbLeft, 0, on.X, on.Y);
  EXPECT_FALSE(f.view.StartArrowScrollAnimation().IsPlaying());
}

TEST(OxbLineView, AClickOnAButtonMovesOneCell) {
  Filmstrip f(40);
  const TPoint on = f.view.GetSecondButtonRect().CenterPoint();
  f.view.SubControlLayouts()->MouseMove(0, on.X, on.Y);
  f.view.DispatchMouseDown(TMouseButton::mbLeft, 0, on.X, on.Y);
  f.view.DispatchMouseUp(TMouseButton::mbLeft, 0, on.X, on.Y);
  // No timer tick comes between press and release, so the held-button scrolling never starts and
  // only the single step remains.
  EXPECT_EQ(f.Bar()->Position(), 55);
  EXPECT_EQ(f.view.ScrollOffsetX(), 55);
}

TEST(OxbLineView, ShiftClickSelectsTowardTheAnchorAnchorLast) {
  Filmstrip f(20);
  f.view.GetSelectedItems()->Select(2);
  f.view.GetSelectedItems()->Select(3);
  const TRect cell = f.view.GetItemRect(7);
  f.view.DispatchMouseDown(TMouseButton::mbLeft, ssShift, cell.Left + 5, cell.Top + 5);
  f.view.DispatchMouseUp(TMouseButton::mbLeft, ssShift, cell.Left + 5, cell.Top + 5);
  // Item 3 was selected last and is the anchor. The range runs from the clicked item 7 back to it
  // and replaces the old selection, so item 2 drops out.
  EXPECT_EQ(f.Selected(), std::vector<int>({7, 6, 5, 4, 3}));
  EXPECT_EQ(f.view.GetSelectedItems()->FocusedItemIndex(), 7);
}

TEST(OxbLineView, ScrollsToAnItemWhileItsContainerIsDisabled) {
  // The window disables the filmstrip while the editor opens a picture, and then brings the picture's item into
  // view: the bar's own state says whether the line can scroll, not the state it takes over from its container.
  Filmstrip f(40);
  f.container.setEnabled(false);
  EXPECT_TRUE(f.view.CanScrolling());
  f.view.MakeVisible(30, false);
  const TRect cell = f.view.GetItemRect(30);
  EXPECT_GE(cell.Left, f.view.VisibleArea().Left);
  EXPECT_LE(cell.Right, f.view.VisibleArea().Right);
  f.container.setEnabled(true);

  // Three cells and two gaps take 160 pixels, well within the view, so the bar has a reason of its
  // own to be disabled.
  Filmstrip few(3);
  few.container.setEnabled(false);
  few.container.setEnabled(true);
  EXPECT_FALSE(few.view.CanScrolling());  // the bar's own disabling for a line that fits stays
}
