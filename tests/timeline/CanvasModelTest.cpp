/*
 * Checks how a track canvas numbers, stacks, pins, hides, scrolls and selects its rows, without
 * mouse gestures. Three counts run side by side: the global index counts headers and lines, the
 * line index lines only, and the draw index top-level entries, a group with its lines being one. A
 * row's place follows from the heights of the visible rows before it, less the scroll position
 * unless it is pinned. Most tests therefore change one row or the bar and read the tops of the
 * others.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

class CanvasModelTest : public ::testing::Test, public CanvasFixture {};

// With no rows, even index 0 is out of range, so the four maps answer -1 just as they do for -1
// and 1.
TEST_F(CanvasModelTest, EmptyCanvasMapsEveryIndexToNothing) {
  EXPECT_EQ(Canvas->GetLineCount(), 0);
  for (int i : {-1, 0, 1}) {
    EXPECT_EQ(Canvas->GlobalIndexToLineIndex(i), -1);
    EXPECT_EQ(Canvas->LineIndexToGlobalIndex(i), -1);
    EXPECT_EQ(Canvas->GlobalIndexToGroupIndex(i), -1);
    EXPECT_EQ(Canvas->GroupIndexToGlobalIndex(i), -1);
  }
  EXPECT_EQ(Canvas->GetLine(0), nullptr);
}

TEST_F(CanvasModelTest, IndexMapsAcrossGroupsAndTopLevelEntries) {
  // [G(a, b), c]
  TVEKLineGroup3* g = Canvas->AddGroup();
  TVEKLine3* a = Line(g);
  TVEKLine3* b = Line(g);
  TVEKLine3* c = Line();
  // The header takes global index 0, so the lines a, b and c sit at 1, 2 and 3. Line index 3 is
  // past the last line and gives -1.
  EXPECT_EQ(Canvas->LineIndexToGlobalIndex(0), 1);
  EXPECT_EQ(Canvas->LineIndexToGlobalIndex(1), 2);
  EXPECT_EQ(Canvas->LineIndexToGlobalIndex(2), 3);
  EXPECT_EQ(Canvas->LineIndexToGlobalIndex(3), -1);
  // Global index 0 is a header, which has a group index but no line index.
  EXPECT_EQ(Canvas->GlobalIndexToLineIndex(0), -1);
  EXPECT_EQ(Canvas->GlobalIndexToGroupIndex(0), 0);
  EXPECT_EQ(a->Group, g);
  EXPECT_EQ(b->Group, g);
  EXPECT_EQ(c->Group, nullptr);
  EXPECT_EQ(Canvas->IndexInGroupToGlobalIndex(g, 0), 1);
  EXPECT_EQ(Canvas->IndexInGroupToGlobalIndex(g, 9), 3);  // one past the group's last line
  // Out of range values are limited here instead of giving -1: -3 becomes 0, and 7 becomes 4, the
  // place after the last row. Entry 1 is c, because the group with its lines is entry 0.
  EXPECT_EQ(Canvas->DrawIndexToGlobalIndex(-3), 0);
  EXPECT_EQ(Canvas->DrawIndexToGlobalIndex(1), 3);
  EXPECT_EQ(Canvas->DrawIndexToGlobalIndex(7), 4);
}

TEST_F(CanvasModelTest, TopLevelIndexSkipsTheLinesOfAGroup) {
  // [L0, G(2), L3]: the top-level entry 2 is L3 at global index 4
  Line();
  TVEKLineGroup3* g = Canvas->AddGroup();
  Line(g);
  Line(g);
  TVEKLine3* last = Line();
  EXPECT_EQ(Canvas->DrawIndexToGlobalIndex(2), 4);
  EXPECT_EQ(last->GlobalIndex, 4);
  // Index counts lines across groups: L0 is 0, the two grouped lines are 1 and 2, so L3 is 3.
  EXPECT_EQ(last->Index, 3);
  // Pinning counts top-level entries. L0 and the group with its two lines make two entries but
  // four rows, hence FixedCount 4.
  Canvas->SetFixedLines(2);
  EXPECT_EQ(Canvas->FixedCount, 4);
  EXPECT_EQ(Canvas->GetFixedLines(), 2);
}

TEST_F(CanvasModelTest, OnlyGroupsMeansNoLines) {
  Canvas->AddGroup();
  Canvas->AddGroup();
  EXPECT_EQ(Canvas->GetLineCount(), 0);
  EXPECT_EQ(Canvas->LineIndexToGlobalIndex(0), -1);
  EXPECT_EQ(Canvas->GroupIndexToGlobalIndex(1), 1);
}

TEST_F(CanvasModelTest, RowsStackAndAnInsertPushesTheRowsAfterIt) {
  TVEKLine3* first = Line();
  TVEKLine3* last = Line();
  EXPECT_EQ(first->DrawRect, TRect(0, 0, 800, 60));
  EXPECT_EQ(Top(last), 60);
  // The new row takes 60 .. 120 and pushes the last one down by its height.
  TVEKLine3* middle = Canvas->InsertLine(nullptr, 1);
  EXPECT_EQ(Top(middle), 60);
  EXPECT_EQ(Top(last), 120);
  // The header moves the rows below it by 20, so the last line goes from 120 to 140.
  TVEKLineGroup3* group = Canvas->InsertGroup(0);
  EXPECT_EQ(group->DrawRect, TRect(0, 0, 800, 20));
  EXPECT_EQ(Top(first), 20);
  EXPECT_EQ(Top(last), 140);
  // A line added to the group goes under its header at 20, so the ungrouped line after it moves
  // from 20 to 80.
  TVEKLine3* grouped = Line(group);
  EXPECT_EQ(Top(grouped), 20);
  EXPECT_EQ(Top(first), 80);
}

TEST_F(CanvasModelTest, LineHeightChangesOnlyTheRowsCreatedAfterwards) {
  TVEKLine3* before = Line();
  // A negative height is ignored and the default of 60 stays.
  Canvas->SetLineHeight(-1);
  EXPECT_EQ(Canvas->GetLineHeight(), 60);
  Canvas->SetLineHeight(30);
  TVEKLine3* after = Line();
  EXPECT_EQ(before->DrawRect.Height(), 60);
  // The row starts where the older 60 pixel row ends and is 30 pixels high, so its bottom is 90.
  EXPECT_EQ(after->DrawRect, TRect(0, 60, 800, 90));
}

TEST_F(CanvasModelTest, TransparencyIsStoredAsItsMagnitudeAtMostOne) {
  TVEKLine3* line = Line();
  // The sign is dropped, and the value is also handed to the rows that already exist.
  Canvas->SetTransparent(-0.3f);
  EXPECT_FLOAT_EQ(Canvas->Transparent, 0.3f);
  EXPECT_FLOAT_EQ(line->Transparent, 0.3f);
  Canvas->SetTransparent(2.5f);
  EXPECT_FLOAT_EQ(Canvas->Transparent, 1.0f);
}

TEST_F(CanvasModelTest, DeletingAGroupWithoutItsLinesKeepsThemInPlaceUngrouped) {
  Line();
  TVEKLineGroup3* group = Canvas->AddGroup();
  TVEKLine3* a = Line(group);
  TVEKLine3* b = Line(group);
  // False keeps the lines. Only the header's 20 pixels at 60 .. 80 go away, so a moves from 80 to
  // 60 and b from 140 to 120.
  Canvas->DeleteGroup(0, false);
  EXPECT_EQ(Canvas->GroupCount, 0);
  EXPECT_EQ(a->Group, nullptr);
  EXPECT_EQ(b->Group, nullptr);
  EXPECT_EQ(Top(a), 60);
  EXPECT_EQ(Top(b), 120);
  EXPECT_EQ(Canvas->GetLineCount(), 3);
}

TEST_F(CanvasModelTest, DeletingACollapsedGroupWithoutItsLinesShowsThemAgain) {
  TVEKLineGroup3* group = Canvas->AddGroup();
  TVEKLine3* a = Line(group);
  TVEKLine3* after = Line();
  Canvas->CollapseExpand(0, false);
  ASSERT_EQ(Top(after), 20);
  // The line was folded under the header; without a group it must get its own 60 pixels back,
  // which pushes the row after it from 20 to 60.
  Canvas->DeleteGroup(0, false);
  EXPECT_TRUE(Canvas->ItemIsVisible(a));
  EXPECT_EQ(a->DrawRect, TRect(0, 0, 800, 60));
  EXPECT_EQ(Top(after), 60);
}

TEST_F(CanvasModelTest, PinnedEntriesSurviveDeletions) {
  // [G(a, b), c, d] with two pinned entries (G and c)
  auto build = [this] {
    // Both deletions need the same starting rows, so the canvas is emptied first.
    Canvas->Clear();
    TVEKLineGroup3* g = Canvas->AddGroup();
    Line(g);
    Line(g);
    Line();
    Line();
    Canvas->SetFixedLines(2);
  };
  build();
  // Removes a from inside the pinned group: the two entries stay pinned, but their rows drop from
  // four to three (G, b, c).
  Canvas->DeleteLine(0);
  EXPECT_EQ(Canvas->GetFixedLines(), 2);
  EXPECT_EQ(Canvas->FixedCount, 3);
  build();
  // Takes G with both lines away. The pinned count stays 2, so c and d, the only rows left, are
  // both pinned.
  Canvas->DeleteGroup(0, true);
  EXPECT_EQ(Canvas->GetFixedLines(), 2);
  EXPECT_EQ(Canvas->GetItemCount(), 2);
}

TEST_F(CanvasModelTest, DeletingALineForgetsTheSelectedClipOnlyWhenItLiesOnThatLine) {
  TVEKLine3* keep = Line();
  TVEKLine3* other = Line();
  TVEKSelection3* clip = Clip(keep, 100, 200);
  // Selecting the clip also records it on the canvas, which is the pointer the deletions have to
  // look after.
  clip->SetSelected(true);
  ASSERT_EQ(Canvas->SelectSelection, clip);
  Canvas->DeleteLine(1);
  EXPECT_EQ(Canvas->SelectSelection, clip);
  (void)other;
  // The clip goes with its line, so both remembered pointers must be cleared or they would refer
  // to deleted items.
  Canvas->DeleteLine(0);
  EXPECT_EQ(Canvas->SelectSelection, nullptr);
  EXPECT_EQ(Canvas->ActivedItem, nullptr);
}

TEST_F(CanvasModelTest, CollapsedLinesLieUnderTheHeaderAndTheRowsAfterMoveUp) {
  TVEKLineGroup3* group = Canvas->AddGroup();
  TVEKLine3* a = Line(group);
  TVEKLine3* b = Line(group);
  TVEKLine3* after = Line();
  std::vector<bool> expandEvents;
  Canvas->OnGroupExpand = [&](QObject*, TVEKLineGroup3*, bool expand) { expandEvents.push_back(expand); };
  Canvas->CollapseExpand(0, false);
  EXPECT_FALSE(group->Expanded);
  // Collapsed lines share the header's rectangle and take no height of their own, so the row after
  // them moves from 140 to 20.
  EXPECT_EQ(a->DrawRect, group->DrawRect);
  EXPECT_EQ(b->DrawRect, group->DrawRect);
  EXPECT_EQ(Top(after), 20);
  EXPECT_FALSE(Canvas->ItemIsVisible(a));
  Canvas->CollapseExpand(0, true);
  EXPECT_EQ(Top(a), 20);
  EXPECT_EQ(Top(b), 80);
  EXPECT_EQ(Top(after), 140);
  EXPECT_EQ(expandEvents, (std::vector<bool>{false, true}));
}

TEST_F(CanvasModelTest, CollapsingAPinnedGroupOverTheScrolledRowsScrollsBackToTheTop) {
  QWidget host;
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  Canvas->SetVScrollBar(bar);
  TVEKLineGroup3* group = Canvas->AddGroup();  // pinned with its lines: 0 .. 140
  Line(group);
  Line(group);
  TVEKLine3* after = Line();
  Line();
  Canvas->SetFixedLines(1);
  bar->SetPosition(30);
  // 140 less the scroll position 30.
  ASSERT_EQ(Top(after), 110);  // scrolled under the pinned rows
  Canvas->CollapseExpand(0, false);
  // The pinned area shrinks to 20, so at position 30 the next row would start at 20 - 30 = -10,
  // behind the header. Going back to 0 puts it at 20.
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(Top(after), 20);
}

TEST_F(CanvasModelTest, RefusedExpandingChangesNothing) {
  TVEKLineGroup3* group = Canvas->AddGroup();
  Line(group);
  bool fired = false;
  // This handler is asked before the change and can refuse it; OnGroupExpand reports only a change
  // that took place.
  Canvas->OnGroupExpanding = [](QObject*, TVEKLineGroup3*, bool, bool& accept) { accept = false; };
  Canvas->OnGroupExpand = [&](QObject*, TVEKLineGroup3*, bool) { fired = true; };
  Canvas->CollapseExpand(0, false);
  EXPECT_TRUE(group->Expanded);
  EXPECT_FALSE(fired);
}

TEST_F(CanvasModelTest, HidingAndShowingRowsMovesTheRowsAfterThem) {
  TVEKLineGroup3* group = Canvas->AddGroup();
  TVEKLine3* a = Line(group);
  TVEKLine3* after = Line();
  // Only the line's 60 pixels close up; the header stays, so the next row goes from 80 to 20.
  a->SetVisible(false);
  EXPECT_EQ(Top(after), 20);
  a->SetVisible(true);
  EXPECT_EQ(Top(a), 20);
  EXPECT_EQ(Top(after), 80);
  group->SetVisible(false);  // the group takes its lines with it
  EXPECT_FALSE(a->Visible);
  EXPECT_EQ(Top(after), 0);
  group->SetVisible(true);
  EXPECT_TRUE(a->Visible);
  EXPECT_EQ(Top(after), 80);
}

TEST_F(CanvasModelTest, HeightChangeOfARowMovesTheRowsBelow) {
  TVEKLine3* first = Line();
  TVEKLine3* second = Line();
  std::vector<int> resized;
  Canvas->OnLineResize = [&](QObject*, TVEKBaseLine3*, int height) { resized.push_back(height); };
  // Setting the height in code is reported through OnLineResize just like a resize with the mouse.
  first->SetHeight(100);
  EXPECT_EQ(first->DrawRect.Height(), 100);
  EXPECT_EQ(Top(second), 100);
  EXPECT_EQ(resized, std::vector<int>{100});
}

struct WheelCase {
  // In Qt's wheel units, 120 to a notch; a negative value scrolls down.
  int delta;
  bool barShown;
  int expectedPosition;
};

TEST_F(CanvasModelTest, WheelScrollsTenPixelsPerNotchOnlyWithAShownBar) {
  // The bar starts at 20 each time. A full notch moves it by 10 either way, while half a notch
  // (-60) and a hidden bar leave it there.
  for (const WheelCase& c : {WheelCase{-120, true, 30}, WheelCase{120, true, 10}, WheelCase{-60, true, 20},
                             WheelCase{-120, false, 20}}) {
    QWidget host;
    auto* bar = new TspSkinScrollBar(&host);
    bar->SetMax(1000);
    bar->SetPosition(20);
    // The host is never shown, so the bar is not visible on screen in any of the cases; its own
    // hidden flag is what tells them apart.
    bar->setHidden(!c.barShown);
    Canvas->SetVScrollBar(bar);
    Canvas->WheelScroll(c.delta);
    EXPECT_EQ(bar->Position(), c.expectedPosition) << c.delta << " " << c.barShown;
    // Detached before the host goes out of scope and deletes the bar, so the canvas keeps no
    // pointer to it.
    Canvas->SetVScrollBar(nullptr);
  }
}

TEST_F(CanvasModelTest, ScrollingMovesEveryRowButThePinnedOnes) {
  QWidget host;
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  Canvas->SetVScrollBar(bar);
  TVEKLine3* pinned = Line();
  TVEKLine3* scrolled = Line();
  Canvas->SetFixedLines(1);
  bar->SetPosition(25);
  EXPECT_EQ(Top(pinned), 0);
  // 60 less the scroll position 25; the pinned row ignores the position.
  EXPECT_EQ(Top(scrolled), 35);
  // A scrolled row carries the height of the pinned rows above it, and a pinned row carries 0.
  EXPECT_EQ(scrolled->FixedHeight, 60);
  EXPECT_EQ(pinned->FixedHeight, 0);
}

TEST_F(CanvasModelTest, MakeVisibleScrollsARowIntoViewBelowThePinnedArea) {
  QWidget host;
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  Canvas->SetVScrollBar(bar);
  std::vector<TVEKLine3*> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(Line());  // 600 pixels of rows in a 400 pixel canvas
  Canvas->SetFixedLines(1);
  Canvas->MakeVisible(lines[8]);  // 480 .. 540: its bottom comes to the canvas's bottom
  // 540 - 400 = 140, the smallest scroll that shows the whole row.
  EXPECT_EQ(bar->Position(), 140);
  EXPECT_EQ(lines[8]->DrawRect.Bottom, 400);
  Canvas->MakeVisible(lines[2]);  // 120 - 140 = -20, above the pinned row's bottom: its top comes under it
  // The row's unscrolled top 120 less the 60 pinned pixels; scrolling only to 120 would leave it
  // behind the pinned row.
  EXPECT_EQ(bar->Position(), 60);
  EXPECT_EQ(Top(lines[2]), 60);
  Canvas->MakeVisible(lines[0]);  // pinned: nothing
  EXPECT_EQ(bar->Position(), 60);
}

TEST_F(CanvasModelTest, SelectingAClipMakesItsLineTheActiveRow) {
  TVEKLine3* first = Line();
  TVEKLine3* second = Line();
  TVEKSelection3* clip = Clip(second, 10, 50);
  std::vector<TVEKDrawItem3*> selected;
  Canvas->OnSelectItem = [&](QObject*, TVEKDrawItem3* item) { selected.push_back(item); };
  first->SetSelected(true);
  clip->SetSelected(true);
  EXPECT_EQ(Canvas->ActivedItem, second);
  EXPECT_EQ(Canvas->SelectSelection, clip);
  EXPECT_FALSE(first->Selected);
  // Selecting the clip first selects its line and then the clip itself, and the line selected
  // earlier is dropped without an event.
  EXPECT_EQ(selected, (std::vector<TVEKDrawItem3*>{first, second, clip}));
}

TEST_F(CanvasModelTest, UpdateBracketsNestAndEndOnlyOnce) {
  Line();
  int layouts = 0;
  Canvas->OnLayoutChange = [&](QObject*) { ++layouts; };
  Canvas->BeginUpdate();
  Canvas->BeginUpdate();
  // Closes only the inner bracket: no layout is reported yet, and the rows are still held.
  Canvas->EndUpdate();
  EXPECT_EQ(layouts, 0);
  EXPECT_EQ(Canvas->GetLine(0)->Updating, 1);
  // The outer end releases the rows and reports a single layout change for the whole bracket.
  Canvas->EndUpdate();
  Canvas->EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(Canvas->GetLine(0)->Updating, 0);
  // The extra EndUpdate leaves the count at 0 and not at -1.
  EXPECT_EQ(Canvas->UpdateCount, 0);
}

}  // namespace
