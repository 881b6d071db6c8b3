/*
 * Feeds mouse, key and timer input to a track canvas and checks the modes, hit codes, row layout,
 * clip positions and events that come out. A gesture runs from a press, which sets a pressed mode,
 * through moves that turn it into a drag, to the release that applies it. Handlers assigned on the
 * canvas record into locals of the test, and some alter or refuse a step through their reference
 * arguments. Timer ticks are called by hand, so nothing waits for real time. With the 81 pixel
 * head and one pixel per unit, position p lies at x = 81 + p.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "CanvasFixture.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

class CanvasEditingTest : public ::testing::Test, public CanvasFixture {};

// The cursor number is read through the dynamic property "Cursor"; QVariant gives 0 when there is
// nothing to convert.
int CursorOf(QWidget* w) { return w->property("Cursor").toInt(); }

TEST_F(CanvasEditingTest, HitCodesFollowTheOrderBorderRowEdgeGroupHeadTrack) {
  TVEKLineGroup3* group = Canvas->AddGroup();  // 0 .. 20
  Line(group);                                 // 20 .. 80
  Canvas->SetHeadStyle(lhtMouse);
  Canvas->RedrawContainer(true);  // lays out the expand button
  struct Case {
    int x, y, index, code;
  };
  // The index names the row tested: 0 is the group header (0 .. 20), 1 the line (20 .. 80). So y
  // 40 tested against index 0 is htNone, as it lies below the header. The head's edge answers at
  // 78 and 84 but no longer at 85, and a row's bottom edge answers two pixels above its end, at 78
  // for the line and 18 for the group.
  for (const Case& c : {Case{1, 40, 1, htOutside}, Case{400, 399, 1, htOutside}, Case{400, 40, 0, htNone},
                        Case{40, 40, 1, htHead}, Case{400, 40, 1, htTrack}, Case{400, 78, 1, htBottomEdge},
                        Case{78, 40, 1, htHeadEdge}, Case{84, 40, 1, htHeadEdge}, Case{85, 40, 1, htTrack},
                        Case{8, 10, 0, htGroupButton}, Case{20, 4, 0, htGroupGrip}, Case{300, 10, 0, htGroupHeader},
                        Case{300, 18, 0, htBottomEdge}})
    EXPECT_EQ(Canvas->HitTest(c.x, c.y, c.index), c.code) << c.x << "," << c.y;
  // With row resizing off, the same point near the bottom falls through to the track.
  Canvas->ResizeLine = false;
  EXPECT_EQ(Canvas->HitTest(400, 78, 1), htTrack);
}

// The head's edge dragged out of the canvas would take the edge out of reach for good; it stops at the canvas's
// sides, where it can be grabbed again.
TEST_F(CanvasEditingTest, TheHeadEdgeStaysWithinTheCanvas) {
  Line();
  Canvas->SetHeadStyle(lhtMouse);
  // The press at 80 is in the edge's grab zone; the last move to -60 would give a negative width,
  // which is held at 0.
  Drag({80, 30}, {{40, 30}, {-60, 30}});
  EXPECT_EQ(Canvas->Param->HeadWidth, 0);
  // With the width at 0 the edge is still found at x 2, just inside the border strip where x 1
  // counts as outside.
  EXPECT_EQ(Canvas->HitTest(2, 30, 0), htHeadEdge);
  Drag({2, 30}, {{400, 30}, {5000, 30}});
  EXPECT_EQ(Canvas->Param->HeadWidth, 800);
  EXPECT_EQ(Canvas->HitTest(795, 30, 0), htHeadEdge);
  // The press is five pixels left of the edge at 800, yet the width becomes exactly 120. It
  // follows the pointer's x, since adding the distance moved would give 125.
  Drag({795, 30}, {{120, 30}});
  EXPECT_EQ(Canvas->Param->HeadWidth, 120);
}

TEST_F(CanvasEditingTest, RefusedCursorOverAnEdgeKeepsTheDefaultAndStartsNoResize) {
  TVEKLine3* line = Line();
  Line();
  std::vector<TVEKTLTryChangeCursor> asked;
  bool accept = true;
  // The handler answers through its last argument, so flipping the local accept changes the
  // verdict between two moves.
  Canvas->OnTryChangeCursor = [&](QObject*, TVEKTLCursorItem, TVEKTLTryChangeCursor kind, bool& a) {
    asked.push_back(kind);
    a = accept;
  };
  Canvas->MouseMove(0, 300, 58);
  EXPECT_EQ(CursorOf(Canvas.get()), 22);
  accept = false;
  // y 57 is still on the edge of the row 0 .. 60. The question is put again on this move, and the
  // refusal takes back the cursor 22 set by the move before.
  Canvas->MouseMove(0, 300, 57);
  EXPECT_EQ(CursorOf(Canvas.get()), 0);
  EXPECT_EQ(asked, (std::vector<TVEKTLTryChangeCursor>{tcLineHeight, tcLineHeight}));
  // The press lands where the cursor was refused, so no resize mode starts, and the move to 90
  // leaves the height at 60.
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 300, 57);
  EXPECT_EQ(Canvas->Mode, mmNone);
  Canvas->MouseMove(ssLeft, 300, 90);
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 300, 90);
  EXPECT_EQ(line->DrawRect.Height(), 60);
}

TEST_F(CanvasEditingTest, AMousePressNearTheBorderHitsNothing) {
  Line();
  // x 1 lies in the border strip that HitTest reports as outside, although y 30 is in the middle
  // of the row.
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 30);
  EXPECT_EQ(Canvas->Mode, mmNone);
  EXPECT_EQ(Canvas->PressedItem, nullptr);
}

TEST_F(CanvasEditingTest, RowResizeReportsOnceAtTheReleaseAndKeepsTheMinimum) {
  TVEKLine3* line = Line();
  TVEKLine3* below = Line();
  std::vector<int> resized;
  int extra = 0;
  // The proposed height comes by reference, so the handler can change it before it is applied.
  Canvas->OnLineResizeing = [&](QObject*, TVEKBaseLine3*, int& h) { h += extra; };
  Canvas->OnLineResize = [&](QObject*, TVEKBaseLine3*, int h) { resized.push_back(h); };
  // The row starts at 0, so its height is the pointer's y: 120 and not 60 + 62. Two moves still
  // give a single OnLineResize.
  Drag({300, 58}, {{300, 100}, {300, 120}});
  EXPECT_EQ(line->DrawRect.Height(), 120);
  EXPECT_EQ(Top(below), 120);
  EXPECT_EQ(resized, std::vector<int>{120});
  extra = -500;  // a handler cannot go below the line height
  // The proposal 130 - 500 = -370 is raised to the line height of 60.
  Drag({300, 118}, {{300, 130}});
  EXPECT_EQ(line->DrawRect.Height(), 60);
  extra = 15;
  // Pointer y 10 is raised to 60 before the handler adds 15, which gives 75. A limit applied only
  // after the handler would turn 10 + 15 = 25 into 60.
  Drag({300, 58}, {{300, 10}});
  EXPECT_EQ(line->DrawRect.Height(), 75);
}

TEST_F(CanvasEditingTest, LineDraggedPastTheLastRowLandsAfterIt) {
  TVEKLine3* a = Line();
  TVEKLine3* b = Line();
  TVEKLine3* c = Line();
  std::vector<int> ends;
  int groupEnds = 0;
  Canvas->OnEndLineDrag = [&](QObject*, TVEKLine3* line, TVEKLineGroup3*, int old) { ends.push_back(old); };
  Canvas->OnEndGroupDrag = [&](QObject*, TVEKLineGroup3*, int, int) { ++groupEnds; };
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 30, 30);
  // Ten pixels of travel are enough to turn the pressed row into a dragged one.
  Canvas->MouseMove(ssLeft, 30, 40);
  ASSERT_EQ(Canvas->Mode, mmRowDrag);
  // The rows end at 180, so y 190 is past them and the target is 3, one after the last index.
  Canvas->MouseMove(ssLeft, 30, 190);
  EXPECT_EQ(Canvas->TargetIndex, 3);
  Canvas->RedrawContainer(false);
  const QColor bar = Canvas->ScreenBitmap.pixelColor(300, 179);
  EXPECT_EQ(bar, ToQColor(clBtnFace));  // the insertion bar over the last row's bottom
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 30, 190);
  // Target 3 was counted with the dragged line still in its place; once it is taken out of index
  // 0, it lands at 2.
  EXPECT_EQ(Canvas->GetLine(2), a);
  EXPECT_EQ(Top(b), 0);
  EXPECT_EQ(Top(c), 60);
  EXPECT_EQ(Top(a), 120);
  // The handler receives the index the line had before the move.
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_EQ(groupEnds, 0);
}

TEST_F(CanvasEditingTest, RefusingTheLastMoveStepMovesNothing) {
  TVEKLine3* a = Line();
  Line();
  Line();
  int step = 0;
  Canvas->OnMoveLineDrag = [&](QObject*, TVEKLine3*, TVEKLineGroup3*, int, int, int, bool& accept) {
    // Accepts the first report and refuses the second.
    accept = ++step < 2;
  };
  // Three moves give two reports. The accepted one does not count any more at the release: the
  // latest verdict decides, and the line stays at index 0.
  Drag({30, 30}, {{30, 40}, {30, 100}, {30, 150}});
  EXPECT_EQ(step, 2);
  EXPECT_EQ(Canvas->GetLine(0), a);
}

TEST_F(CanvasEditingTest, LineOnTheGripOfAGroupIsReportedAsItsFirstLine) {
  TVEKLine3* loose = Line();                   // 0 .. 60
  TVEKLineGroup3* group = Canvas->AddGroup();  // 60 .. 80
  TVEKLine3* member = Line(group);             // 80 .. 140
  std::vector<int> inGroup;
  Canvas->OnMoveLineDrag = [&](QObject*, TVEKLine3*, TVEKLineGroup3* g, int, int index, int, bool&) {
    // Only reports naming the group are kept, so steps over the top level do not disturb the
    // expected list.
    if (g == group) inGroup.push_back(index);
  };
  // The group's header is at 60 .. 80, so (20, 70) falls on its grip, which means inside the group
  // at index 0 and not before the group.
  Drag({30, 30}, {{30, 40}, {20, 70}});
  EXPECT_EQ(inGroup, std::vector<int>{0});
  EXPECT_EQ(loose->Group, group);
  EXPECT_EQ(group->GetLine(0), loose);
  EXPECT_EQ(group->GetLine(1), member);
  // The line has left the top level, so the header moves up to 0 and the line follows directly
  // below its 20 pixels.
  EXPECT_EQ(Top(loose), 20);
  EXPECT_FALSE(group->HeaderSelected);
}

TEST_F(CanvasEditingTest, ClipDraggedOntoAnotherLineMovesThereAtThePointerOffset) {
  TVEKLine3* from = Line();
  TVEKLine3* to = Line();
  TVEKSelection3* clip = Clip(from, 100, 200);
  std::vector<TVEKLine3*> ends;
  Canvas->OnEndSelDrag = [&](QObject*, TVEKLine3* line, TVEKSelection3*, TVEKLine3* old) {
    ends.push_back(line);
    ends.push_back(old);
  };
  // The clip covers x 181 .. 281, so 231 is position 150, well away from both edges; a press near
  // an edge would start an edge drag.
  const int x = 81 + 150;  // the middle of the clip
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, x, 30);
  ASSERT_EQ(Canvas->Mode, mmSelectionPressed);
  Canvas->MouseMove(ssLeft, x + 5, 35);  // grabbed 55 units after the clip's start
  ASSERT_EQ(Canvas->Mode, mmSelectionDrag);
  // Qt does not paint a hidden widget, so the canvas has to be shown before repaint can have an
  // effect.
  Canvas->show();
  Canvas->repaint();
  // Read after the drag has begun and been painted once, so that only the following step is
  // measured.
  const int rebuilds = Canvas->ItemsRebuildCount;
  Canvas->MouseMove(ssLeft, x + 50, 90);
  Canvas->repaint();
  EXPECT_EQ(Canvas->ItemsRebuildCount, rebuilds);  // a drag step redraws the overlay only
  EXPECT_EQ(Canvas->DropVerdict, 1);
  Canvas->MouseUp(TMouseButton::mbLeft, 0, x + 50, 90);
  EXPECT_EQ(from->GetSelectionCount(), 0);
  ASSERT_EQ(to->GetSelectionCount(), 1);
  EXPECT_EQ(to->GetSelection(0), clip);
  // x 281 is position 200; less the grab offset of 55 that is 145, and the length of 100 puts the
  // end at 245. The offset comes from the move that started the drag, as the press itself would
  // have given 50.
  EXPECT_DOUBLE_EQ(clip->StartPos, 145);
  EXPECT_DOUBLE_EQ(clip->EndPos, 245);
  EXPECT_EQ(ends, (std::vector<TVEKLine3*>{to, from}));
  EXPECT_EQ(Canvas->SelectSelection, clip);
  // The release puts the proposed position back to -1, so no move rectangle is left over.
  EXPECT_DOUBLE_EQ(Canvas->Param->MoveStart, -1);
}

TEST_F(CanvasEditingTest, ClipEdgeDragShowsTheMoveRectangleAndAppliesAtTheRelease) {
  TVEKLine3* line = Line();
  TVEKSelection3* clip = Clip(line, 100, 200);
  // Position 198 is two units inside the end, so the press takes the edge (mmTrackPressed) instead
  // of the whole clip (mmSelectionPressed), and it already selects the clip.
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 81 + 198, 30);  // just inside the right edge
  ASSERT_EQ(Canvas->Mode, mmTrackPressed);
  EXPECT_EQ(Canvas->SelectSelection, clip);
  Canvas->MouseMove(ssLeft, 81 + 219, 30);
  EXPECT_DOUBLE_EQ(clip->EndPos, 200);  // only proposed while the edge moves
  Canvas->RedrawContainer(true);
  EXPECT_EQ(Canvas->ScreenBitmap.pixelColor(81 + 218, 30), ToQColor(clBtnFace));  // the rectangle's right edge
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 81 + 219, 30);
  EXPECT_DOUBLE_EQ(clip->StartPos, 100);
  // The end takes the pointer's position 219; keeping the two units between the press and the edge
  // would give 221.
  EXPECT_DOUBLE_EQ(clip->EndPos, 219);
  EXPECT_EQ(Canvas->Mode, mmNone);
}

TEST_F(CanvasEditingTest, ClipPushedLeftOfTheStartKeepsItsLength) {
  TVEKLine3* line = Line();
  TVEKSelection3* clip = Clip(line, 20, 80);
  // The first move, to position 45, grabs the clip 25 units after its start. The second, to 5,
  // proposes a start of -20, which becomes 0 while the length of 60 is kept.
  Drag({81 + 50, 30}, {{81 + 45, 30}, {81 + 5, 30}});
  EXPECT_DOUBLE_EQ(clip->StartPos, 0);
  EXPECT_DOUBLE_EQ(clip->EndPos, 60);
}

TEST_F(CanvasEditingTest, RefusedStartMeansNoDragEventsNorAutoscroll) {
  QWidget host;
  // The host owns the bar as its Qt parent, so the test does not delete it.
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  Canvas->SetVScrollBar(bar);
  TVEKLine3* line = Line();
  Clip(line, 100, 200);
  int moves = 0;
  // The refusal comes at the start of the drag, before any step could be reported.
  Canvas->OnStartSelDrag = [](QObject*, TVEKLine3*, TVEKSelection3*, bool& accept) { accept = false; };
  Canvas->OnMoveSelDrag = [&](QObject*, TVEKSelection3*, TVEKBaseLine3*, double&, double&, bool&) { ++moves; };
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 231, 30);
  // The timer already runs from the press, before it is known whether a drag will follow.
  EXPECT_TRUE(Canvas->TimerActive());
  EXPECT_EQ(Canvas->TimerInterval(), 50);
  Canvas->MouseMove(ssLeft, 240, 30);
  EXPECT_EQ(Canvas->Mode, mmRefused);
  // y 450 is below the 400 pixel canvas, where an accepted drag would scroll on each tick.
  Canvas->MouseMove(ssLeft, 240, 450);
  Canvas->TimerTick();
  Canvas->TimerTick();
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(moves, 0);
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 240, 450);
  EXPECT_FALSE(Canvas->TimerActive());
}

TEST_F(CanvasEditingTest, AutoscrollStepsTheBarAndTheTargetWhileThePointerIsBelow) {
  QWidget host;
  auto* bar = new TspSkinScrollBar(&host);
  bar->SetMax(1000);
  bar->SetSmallChange(20);
  Canvas->SetVScrollBar(bar);
  for (int i = 0; i < 10; ++i) Line();
  std::vector<int> targets;
  Canvas->OnMoveLineDrag = [&](QObject*, TVEKLine3*, TVEKLineGroup3*, int, int, int global, bool&) {
    targets.push_back(global);
  };
  Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, 30, 30);
  Canvas->MouseMove(ssLeft, 30, 40);
  Canvas->MouseMove(ssLeft, 30, 395);
  // Counted while the pointer is still inside the canvas, so the later comparison sees only
  // reports from the move outside and the ticks.
  const std::size_t before = targets.size();
  Canvas->MouseMove(ssLeft, 30, 430);
  Canvas->TimerTick();
  Canvas->TimerTick();
  Canvas->TimerTick();
  // Three ticks of the small change 20 make 60; the move to 430 adds no step of its own.
  EXPECT_EQ(bar->Position(), 60);
  EXPECT_GT(targets.size(), before);
  Canvas->MouseUp(TMouseButton::mbLeft, 0, 30, 430);
}

// One row of the snapping table. The dragged clip is 50 units long, so its end is proposed at
// pointerStart + 50.
struct SnapCase {
  const char* name;
  // The catching distance in position units; 0 turns snapping off.
  double interval;
  bool alt;
  double pointerStart;  // where the dragged clip's start is proposed
  double expectedStart;
};

TEST_F(CanvasEditingTest, SnappingIsStrictAndSwitchedOffByAltOrAZeroInterval) {
  TVEKLine3* line = Line();
  Clip(line, 300, 400);
  TVEKSelection3* moving = Clip(line, 0, 50);
  bool alt = false;
  // Stands in for the keyboard, so each table row can set the state of the Alt key.
  Canvas->AltKeyDown = [&] { return alt; };
  // The resting clip is 300 .. 400. A start of 245 puts the end at 295, five from 300, so the clip
  // shifts to 250. A start of 240 puts it at 290, exactly 10 away, which is not enough. A start of
  // 405 is five past 400 and goes back to it.
  for (const SnapCase& c : {SnapCase{"end catches a start", 10, false, 245, 250},
                            SnapCase{"exactly d away stays", 10, false, 240, 240},
                            SnapCase{"start catches an end", 10, false, 405, 400},
                            SnapCase{"alt held", 10, true, 245, 245},
                            SnapCase{"no interval", 0, false, 245, 245}}) {
    // The canvas asks the hub for this value through GetParentParametr, so it is set there and not
    // on the canvas.
    Hub.AlignInterval = c.interval;
    alt = c.alt;
    double start = c.pointerStart, end = c.pointerStart + 50;
    // Both ends are passed by reference and shift together, which keeps the length at 50.
    Canvas->CheckAlign(start, end, 0, 3, true, moving);
    EXPECT_DOUBLE_EQ(start, c.expectedStart) << c.name;
    EXPECT_DOUBLE_EQ(end - start, 50) << c.name;
  }
}

TEST_F(CanvasEditingTest, AMovingEndSnapsToAStartBeforeAnEnd) {
  TVEKLine3* line = Line();
  Clip(line, 100, 104);
  TVEKSelection3* moving = Clip(line, 0, 50);
  Hub.AlignInterval = 10;
  double end = 103, start = 0;
  // The end at 103 is one unit from the resting clip's end at 104 and three from its start at 100,
  // but the start wins: the kind of edge comes before the distance. For a moving start below, the
  // same 103 goes to 104.
  EXPECT_TRUE(Canvas->FindAlign(moving, end, true, 0));
  EXPECT_DOUBLE_EQ(end, 100);
  double otherStart = 103;
  EXPECT_TRUE(Canvas->FindAlign(moving, otherStart, false, 0));
  EXPECT_DOUBLE_EQ(otherStart, 104);
  (void)start;
}

TEST_F(CanvasEditingTest, DoubleClicksOnTheButtonAndOnEmptySpace) {
  TVEKLineGroup3* group = Canvas->AddGroup();
  Line(group);
  Canvas->RedrawContainer(true);
  std::vector<std::pair<TVEKDrawItem3*, int>> clicks;
  Canvas->Param->OnDblClick = [&](QObject*, TVEKDrawItem3* item, int param) { clicks.push_back({item, param}); };
  // The expand button takes the double click for itself: it is not reported, and the group is not
  // selected.
  Canvas->DblClick(8, 10);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(group->Selected);
  // The rows end at 80, so this hits nothing and reports a null item with 0; the click on the
  // line's head reports the line with 1.
  Canvas->DblClick(300, 300);
  Canvas->DblClick(30, 40);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], (std::pair<TVEKDrawItem3*, int>{nullptr, 0}));
  EXPECT_EQ(clicks[1], (std::pair<TVEKDrawItem3*, int>{Canvas->GetLine(0), 1}));
}

TEST_F(CanvasEditingTest, KeyboardContextMenuReportsNoPoint) {
  // Starts at a value other than the expected (-1, -1), so the check can only pass through the
  // handler.
  TPoint reported(5, 5);
  QObject* sender = nullptr;
  Canvas->OnContextPopup = [&](QObject* s, TPoint p) {
    sender = s;
    reported = p;
  };
  // The second argument marks the keyboard as the source, and the point (100, 100) is then
  // dropped.
  Canvas->ContextMenu(TPoint(100, 100), true);
  EXPECT_EQ(reported, TPoint(-1, -1));
  EXPECT_EQ(sender, Canvas.get());
}

TEST_F(CanvasEditingTest, KeyMessageHandlerCanKeepAKeyFromTheCanvas) {
  std::vector<int> messages, keyDowns;
  int result = 0;
  Canvas->OnWMChar = [&](QObject*, TVEKTLKeyMessage& message) {
    messages.push_back(message.CharCode);
    message.Result = result;
  };
  Canvas->TspSkinnable::OnKeyDown = [&](QObject*, int& key, TShiftState) { keyDowns.push_back(key); };
  // With result 0 the key goes on to OnKeyDown; with 1 it stops at the message handler. Two
  // messages therefore stand against one key down.
  for (int r : {0, 1}) {
    result = r;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Canvas.get(), &key);
  }
  EXPECT_EQ(messages, (std::vector<int>{VK_DELETE, VK_DELETE}));
  EXPECT_EQ(keyDowns, std::vector<int>{VK_DELETE});
}

TEST_F(CanvasEditingTest, OutsideDropIsPlacedCentredOnThePointerOrRefused) {
  TVEKLine3* free = Line();
  TVEKLine3* full = Line();
  // The clip fills the row over the whole view 0 .. 1000, leaving no room for a drop.
  Clip(full, 0, 1000);
  TVEKDragDrop3 drop;
  drop.X = 81 + 300;
  drop.Y = 30;
  drop.Length = 100;
  // Filled in beforehand to show that DragSelection clears an old alternative when the row under
  // the pointer has room.
  drop.AltLine = full;
  Canvas->DragSelection(drop);
  EXPECT_EQ(drop.Target, free);
  // x 381 is position 300, and half the length of 100 on each side gives 250 .. 350.
  EXPECT_DOUBLE_EQ(drop.TargetStart, 250);
  EXPECT_DOUBLE_EQ(drop.TargetEnd, 350);
  EXPECT_EQ(drop.AltLine, nullptr);
  EXPECT_DOUBLE_EQ(drop.AltStart, -1);
  TVEKDragDrop3 refused;
  refused.X = 81 + 300;
  // y 90 is in the full second row, so the target stays null and the start is -1.
  refused.Y = 90;
  refused.Length = 100;
  Canvas->DragSelection(refused);
  EXPECT_EQ(refused.Target, nullptr);
  EXPECT_DOUBLE_EQ(refused.TargetStart, -1);
}

TEST_F(CanvasEditingTest, HintShowsAfterThePauseTheTestSteps) {
  TVEKLine3* line = Line();
  TVEKSelection3* clip = Clip(line, 100, 200);
  clip->SetHint(QStringLiteral("Clip one"));
  line->SetHint(QStringLiteral("Track one"));
  Canvas->MouseMove(0, 231, 30);
  EXPECT_EQ(Canvas->HintItem, clip);
  EXPECT_TRUE(Canvas->TimerActive());
  // The item is known at once, but its text appears only with the tick, which also stops the
  // timer.
  EXPECT_EQ(Canvas->ShownHint, QString());
  Canvas->TimerTick();
  EXPECT_EQ(Canvas->ShownHint, QStringLiteral("Clip one"));
  EXPECT_FALSE(Canvas->TimerActive());
  // Position 519 is past the clip's end at 200, so the line's own hint takes over.
  Canvas->MouseMove(0, 600, 30);
  EXPECT_EQ(Canvas->HintItem, line);
  Canvas->TimerTick();
  EXPECT_EQ(Canvas->ShownHint, QStringLiteral("Track one"));
}

TEST_F(CanvasEditingTest, QtMouseEventsReachTheCanvasWithTimelineCoordinates) {
  QWidget timeline;
  Canvas->setParent(&timeline);
  Canvas->move(10, 30);
  TVEKLine3* line = Line();
  TPoint reported;
  TVEKDrawItem3* item = nullptr;
  Canvas->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int x, int y, TVEKDrawItem3* i) {
    reported = TPoint(x, y);
    item = i;
  };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 20), QPointF(40, 20), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // The canvas sits at (10, 30) in its parent, so the local point (40, 20) is reported as (50,
  // 50).
  QApplication::sendEvent(Canvas.get(), &press);
  EXPECT_EQ(reported, TPoint(50, 50));
  EXPECT_EQ(item, line);
  EXPECT_EQ(Canvas->Mode, mmRowPressed);
  // Taken back before the local parent is destroyed; a QWidget deletes its children, and the
  // fixture's unique_ptr would then delete the canvas again.
  Canvas->setParent(nullptr);
}

}  // namespace
