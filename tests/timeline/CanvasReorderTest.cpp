#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

class CanvasReorderTest : public ::testing::Test, public CanvasFixture {
 protected:
  // [x, G(a, b), y] with G at 60 .. 80, a 80 .. 140, b 140 .. 200, y 200 .. 260
  void Build() {
    X = Line();
    G = Canvas->AddGroup();
    A = Line(G);
    B = Line(G);
    Y = Line();
  }
  // Returns a copy, so an order saved before a move can be compared with the order after it.
  std::vector<TVEKBaseLine3*> Order() const { return Canvas->Param->Items; }
  // Every shown row starts where the one before it ends.
  void ExpectStacked() const {
    // Stacking is measured from pixel 0, so this holds only while the canvas is not scrolled.
    // Hidden rows are skipped because a line in a collapsed group shares its header's rectangle
    // and would break the chain.
    int bottom = 0;
    for (TVEKBaseLine3* row : Order()) {
      if (!Canvas->ItemIsVisible(row)) continue;
      EXPECT_EQ(row->DrawRect.Top, bottom) << row->GlobalIndex;
      bottom = row->DrawRect.Bottom;
    }
  }
  TVEKLine3 *X = nullptr, *A = nullptr, *B = nullptr, *Y = nullptr;
  TVEKLineGroup3* G = nullptr;
};

TEST_F(CanvasReorderTest, LineMovedBeyondTheGroupsEndBecomesItsLastLine) {
  Build();
  Canvas->MoveLine(X, G, 99);  // from outside, above
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{G, A, B, X, Y}));
  EXPECT_EQ(X->Group, G);
  EXPECT_EQ(G->LineCount, 3);
  ExpectStacked();
  Canvas->MoveLine(A, G, 99);  // from inside
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{G, B, X, A, Y}));
  ExpectStacked();
}

TEST_F(CanvasReorderTest, NegativeTopLevelPositionMeansTheTop) {
  Build();
  Canvas->MoveLine(Y, nullptr, -3);
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{Y, X, G, A, B}));
  ExpectStacked();
}

TEST_F(CanvasReorderTest, LineMovedDownOntoAHeaderLandsAfterTheGroupsLinesOutsideIt) {
  Build();
  Canvas->MoveLine(X, nullptr, 1);  // top-level position 1 is the group
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{G, A, B, X, Y}));
  EXPECT_EQ(X->Group, nullptr);
  EXPECT_EQ(G->LineCount, 2);
  ExpectStacked();
}

TEST_F(CanvasReorderTest, LineMovedIntoACollapsedGroupIsHiddenAndTheRowsAfterMoveUp) {
  Build();
  Canvas->CollapseExpand(1, false);
  // With both group lines hidden, Y follows the header directly: 60 for X plus 20 for the header.
  ASSERT_EQ(Top(Y), 80);
  Canvas->MoveLine(Y, G, 0);
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{X, G, Y, A, B}));
  EXPECT_FALSE(Canvas->ItemIsVisible(Y));
  EXPECT_EQ(Y->DrawRect, G->DrawRect);
  Canvas->MoveLine(X, G, 0);
  EXPECT_EQ(Top(G), 0);
  ExpectStacked();
}

TEST_F(CanvasReorderTest, GroupDraggedOntoItsOwnLineOrTheNextGroupsLineMovesNothing) {
  Build();
  TVEKLineGroup3* next = Canvas->AddGroup();  // 260 .. 280
  TVEKLine3* c = Line(next);                  // 280 .. 340
  int ends = 0;
  Canvas->OnEndGroupDrag = [&](QObject*, TVEKLineGroup3*, int, int) { ++ends; };
  const auto before = Order();
  Drag({20, 65}, {{20, 70}, {20, 110}});  // onto a
  Drag({20, 65}, {{20, 70}, {20, 300}});  // onto c
  EXPECT_EQ(Order(), before);
  EXPECT_EQ(ends, 0);
  (void)c;
}

TEST_F(CanvasReorderTest, GroupMovedDownOverAnotherGroupLandsAfterItsLines) {
  Build();
  TVEKLineGroup3* next = Canvas->AddGroup();
  TVEKLine3* c = Line(next);
  // Position 3 counts top-level entries, not rows, and is the place G has after the move.
  Canvas->MoveGroup(G, 3);  // top-level: x, G, y, next
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{X, Y, next, c, G, A, B}));
  EXPECT_EQ(A->Group, G);
  EXPECT_EQ(c->Group, next);
  ExpectStacked();
  Canvas->MoveGroup(G, 3);  // G is the top-level entry 3 now: nothing moves
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{X, Y, next, c, G, A, B}));
}

TEST_F(CanvasReorderTest, GroupDraggedUpLandsBeforeTheTargetRow) {
  Build();
  std::vector<std::pair<int, int>> ends;
  Canvas->OnEndGroupDrag = [&](QObject*, TVEKLineGroup3*, int oldIndex, int oldGlobal) {
    ends.push_back({oldIndex, oldGlobal});
  };
  Drag({20, 65}, {{20, 70}, {20, 30}});
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{G, A, B, X, Y}));
  // The event reports where G stood before the move: 0 among the groups and 1 among all rows.
  EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{0, 1}}));
  ExpectStacked();
}

TEST_F(CanvasReorderTest, LineDroppedOnAHighlightedHeaderBecomesTheGroupsFirstLine) {
  Build();
  std::vector<int> oldInGroup;
  Canvas->OnEndLineDrag = [&](QObject*, TVEKLine3*, TVEKLineGroup3* oldGroup, int old) {
    EXPECT_EQ(oldGroup, nullptr);
    oldInGroup.push_back(old);
  };
  Drag({30, 230}, {{30, 225}, {20, 70}});
  EXPECT_EQ(Order(), (std::vector<TVEKBaseLine3*>{X, G, Y, A, B}));
  EXPECT_EQ(Y->Group, G);
  EXPECT_EQ(oldInGroup, std::vector<int>{3});  // an ungrouped line reports its line index
  ExpectStacked();
}

TEST_F(CanvasReorderTest, LineJoiningAPinnedGroupInPlaceGoesUnderThePinnedArea) {
  QWidget host;
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  Canvas->SetVScrollBar(bar);
  TVEKLineGroup3* group = Canvas->AddGroup();  // pinned, 0 .. 20
  TVEKLine3* member = Line(group);              // pinned, 20 .. 80
  TVEKLine3* joining = Line();
  TVEKLine3* after = Line();
  Canvas->SetFixedLines(1);
  bar->SetPosition(100);
  // The pinned rows cover 0 .. 80, so the first scrolling row sits at 80 - 100 = -20.
  ASSERT_EQ(Top(joining), -20);
  Canvas->MoveLine(joining, group, 1);
  EXPECT_EQ(joining->Group, group);
  EXPECT_EQ(Canvas->FixedCount, 3);
  EXPECT_EQ(Top(joining), 80);
  // The 60 pixels that left the scrolling part are taken off the scroll position: 100 - 60.
  EXPECT_EQ(bar->Position(), 40);
  EXPECT_EQ(Top(after), 140 - 40);
  EXPECT_EQ(Canvas->UpdateCount, 0);
  (void)member;
}

}  // namespace
