/*
 * Checks one timeline row and its clips: edge drags, moves with correction, hit codes, insertion
 * and deletion, drawing and embedded controls. Mouse calls take canvas pixels, which the row turns
 * into clip positions, while CorrectSuperPos and the clip setters work in position units. Row and
 * clips read the fixture's Hub and Param, so a test sets bounds, scale or view there before it
 * drags or places a clip. Drawing tests paint into an image and compare single pixels with the
 * expected colours.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "TimelineFixture.h"
#include "controls/TSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKLine3.h"
#include "shell/VEKGraphics.h"

namespace {

// Example: position 20 at one pixel per unit lies at canvas x 81 + 20 = 101.
constexpr int kHead = 81;  // the parameter block's head width: clip pixel p is canvas x kHead + p

// A row 800 x 60 with clips A (0 .. 10) and B (20 .. 30), one pixel per position unit.
struct LineTest : ::testing::Test, TimelineFixture {
  LineTest() {
    row.Param = &Param;
    row.SetDrawRect(TRect(0, 0, 800, 60), false);
    a = Add(0, 10);
    b = Add(20, 30);
  }
  TVEKSelection3* Add(double s, double e) {
    TVEKSelection3* clip = row.AddSelection();
    clip->SetPos(s, e);
    return clip;
  }
  // Presses at canvas x, moves to canvas x, releases there.
  void DragEdge(int fromX, int toX) {
    // A variable rather than a literal, because MouseMove takes it as an argument it may write to.
    bool accept = true;
    row.MouseDown(TMouseButton::mbLeft, 0, fromX, 30);
    row.MouseMove(0, toX, 30, nullptr, accept);
    row.MouseUp(TMouseButton::mbLeft, 0, toX, 30);
  }
  TVEKLine3 row;
  TVEKSelection3* a = nullptr;
  TVEKSelection3* b = nullptr;
};

}  // namespace

TEST_F(LineTest, EdgeDragsStopAtNeighboursUnlessClipsMayOverlap) {
  struct Case {
    TVEKTLSuperposition rule;
    double bStart, aEnd;
  };
  // A covers 0 to 10 and B 20 to 30. Under the first two rules B's start, dragged to 5, stops at
  // A's end, 10, and A's end, dragged to 25, stops at B's start, 20. Under spInsertIn both edges
  // go where the pointer goes.
  for (const Case& c : {Case{spNone, 10, 20}, Case{spBetween, 10, 20}, Case{spInsertIn, 5, 25}}) {
    SCOPED_TRACE(int(c.rule));
    TimelineFixture fixture;
    TVEKLine3 line;
    line.Param = &fixture.Param;
    line.SetDrawRect(TRect(0, 0, 800, 60), false);
    line.Superposition = c.rule;
    TVEKSelection3* first = line.AddSelection();
    first->SetPos(0, 10);
    TVEKSelection3* second = line.AddSelection();
    second->SetPos(20, 30);
    bool accept = true;
    line.MouseDown(TMouseButton::mbLeft, 0, kHead + 20, 30);  // B's left edge
    line.MouseMove(0, kHead + 5, 30, nullptr, accept);
    line.MouseUp(TMouseButton::mbLeft, 0, kHead + 5, 30);
    EXPECT_DOUBLE_EQ(second->StartPos, c.bStart);
    // Puts B back, so that the second drag meets a neighbour at 20 again whatever the first drag
    // did.
    second->SetPos(20, 30);
    // Pressed one pixel inside the edge, yet the free drag ends at 25 and not 26: the edge goes to
    // the pointer and does not keep the grab distance.
    line.MouseDown(TMouseButton::mbLeft, 0, kHead + 9, 30);  // A's right edge
    line.MouseMove(0, kHead + 25, 30, nullptr, accept);
    line.MouseUp(TMouseButton::mbLeft, 0, kHead + 25, 30);
    EXPECT_DOUBLE_EQ(first->EndPos, c.aEnd);
  }
}

TEST_F(LineTest, MovedClipIsPushedIntoTheGapOrRefused) {
  TVEKSelection3* moved = Add(100, 105);
  struct Case {
    double s, e;
    bool fits;
    double placedStart;
  };
  // The clip is 5 long. From 8 it overlaps A and is pushed right to A's end, 10; from 18 its end
  // at 23 overlaps B, so it is pushed left until it ends at 20 and starts at 15. The last two
  // already lie in free space and stay as they are.
  const Case cases[] = {{8, 13, true, 10}, {18, 23, true, 15}, {40, 45, true, 40}, {12, 17, true, 12}};
  for (const Case& c : cases) {
    // CorrectSuperPos writes the corrected span back into these variables, so each case needs its
    // own copies.
    double s = c.s, e = c.e;
    EXPECT_EQ(row.CorrectSuperPos(s, e, moved, 3, -1, true), c.fits) << c.s;
    EXPECT_DOUBLE_EQ(s, c.placedStart) << c.s;
    EXPECT_DOUBLE_EQ(e - s, 5) << c.s;
  }
  // The gap between A and B is 10 units. Starting at 10, the clip would end at 22, past B's start
  // at 20.
  double s = 8, e = 20;  // 12 units long: pushed behind A, it runs into B
  EXPECT_FALSE(row.CorrectSuperPos(s, e, moved, 3, -1, true));
}

TEST_F(LineTest, LeftBoundStopsEdgesAndPushesMovedClipsKeepingTheirLength) {
  Hub.MinPos = 40;
  TVEKSelection3* clip = Add(60, 80);
  // The bound at 40 shifts the whole span by 5, giving 40 to 50. An edge drag differs: it stops at
  // the bound and changes the clip's length.
  double s = 35, e = 45;
  EXPECT_TRUE(row.CorrectSuperPos(s, e, clip, 3, -1, true));
  EXPECT_DOUBLE_EQ(s, 40);
  EXPECT_DOUBLE_EQ(e, 50);
  DragEdge(kHead + 60, kHead + 30);
  EXPECT_DOUBLE_EQ(clip->StartPos, 40);
}

TEST_F(LineTest, RightBoundStopsADraggedEndEdge) {
  Hub.MaxPos = 100;
  for (TVEKTLSuperposition rule : {spNone, spInsertIn}) {
    SCOPED_TRACE(int(rule));
    row.Superposition = rule;
    TVEKSelection3* clip = Add(60, 80);
    DragEdge(kHead + 80, kHead + 150);
    EXPECT_DOUBLE_EQ(clip->StartPos, 60);
    EXPECT_DOUBLE_EQ(clip->EndPos, 100);
    // Removes the clip so that the next rule can place its own at 60 to 80 without meeting this
    // one.
    row.DeleteSelection(clip->Index);
  }
  // With the flag off the same drag passes MaxPos, 100, and the end follows the pointer to 150.
  Param.UseRBoundWhenMoveSelection = false;
  TVEKSelection3* free = Add(60, 80);
  DragEdge(kHead + 80, kHead + 150);
  EXPECT_DOUBLE_EQ(free->EndPos, 150);
}

// Snapping moves a whole clip by the snapped edge; a snap that carries it past the axis end is refused on every
// kind of row, overlapping rows too.
TEST_F(LineTest, ASnapNeverCarriesAMovedClipPastTheAxisEnd) {
  Hub.MaxPos = 100;
  Hub.AlignInterval = 8;
  Param.OnCheckAlign = [](double& first, double& second, int, short, bool, TVEKSelection3*) {
    const double length = second - first;
    first = 75;  // the edge of some clip or marker the start caught
    second = first + length;
    return true;
  };
  TVEKSelection3* clip = Add(40, 70);
  for (TVEKTLSuperposition rule : {spNone, spInsertIn}) {
    SCOPED_TRACE(int(rule));
    row.Superposition = rule;
    // This span fits below 100 as it stands. The snap moves its start to 75 and, with the length
    // of 30 kept, its end to 105, so the refusal can come only from checking the bound against the
    // snapped span.
    double s = 65, e = 95;
    EXPECT_FALSE(row.CorrectSuperPos(s, e, clip, 3, 0, true));
  }
}

TEST_F(LineTest, EdgeDragKeepsRoomForTheFades) {
  b->SetFadeIn(2);
  b->SetFadeOut(3);
  // The fades need 2 + 3 = 5 units, so the start can go no further than 30 - 5 = 25, although the
  // pointer reaches 29.
  DragEdge(kHead + 20, kHead + 29);
  EXPECT_DOUBLE_EQ(b->StartPos, 25);
  a->SetPos(0, 10);
  // Without fades one unit remains: the end is dragged to 0 but stops at 1.
  DragEdge(kHead + 10 + 1, kHead + 0);
  EXPECT_DOUBLE_EQ(a->EndPos, 1);
}

TEST_F(LineTest, ReleasedEdgeRestsOnTheWholeUnitBelow) {
  Hub.Scale = 2;
  // Hub.Scale was written directly, so the row has to recompute its clip rectangles before a press
  // can find B at pixel 40.
  row.Zoom();
  ASSERT_EQ(b->DrawRect.Left, 40);
  std::vector<TVEKTLSelChanging> reported;
  row.OnSelectionChange = [&](QObject*, TVEKTLSelChanging type, TVEKLine3*, TVEKSelection3*, double, double, double,
                              double) { reported.push_back(type); };
  bool accept = true;
  row.MouseDown(TMouseButton::mbLeft, 0, kHead + 40, 30);
  // Pixel 45 at two pixels per unit is position 22.5. The fraction stays while the drag runs and
  // is dropped on release.
  row.MouseMove(0, kHead + 45, 30, nullptr, accept);
  EXPECT_DOUBLE_EQ(b->StartPos, 22.5);
  row.MouseUp(TMouseButton::mbLeft, 0, kHead + 45, 30);
  EXPECT_DOUBLE_EQ(b->StartPos, 22);
  EXPECT_FALSE(reported.empty());
  // Only the first report is checked; the test leaves open how many follow.
  EXPECT_EQ(reported.front(), scStartPos);
}

TEST_F(LineTest, WithAMoveRectangleTheClipKeepsItsSizeUntilRelease) {
  Param.DrawMoveRectIfSelectChange = true;
  bool accept = true;
  row.MouseDown(TMouseButton::mbLeft, 0, kHead + 30 + 1, 30);  // B's right edge
  row.MouseMove(0, kHead + 50, 30, nullptr, accept);
  // During the drag the new end is kept in Param.MoveEnd alone. The release writes it to the clip,
  // so code that reads EndPos before then still sees 30.
  EXPECT_DOUBLE_EQ(b->EndPos, 30);
  EXPECT_DOUBLE_EQ(Param.MoveEnd, 50);
  row.MouseUp(TMouseButton::mbLeft, 0, kHead + 50, 30);
  EXPECT_DOUBLE_EQ(b->EndPos, 50);
  EXPECT_EQ(b->MouseOperation, 0);
}

TEST_F(LineTest, HitCodesAtTheEdges) {
  // Leaves a gap of two pixels between A and B, so that their edge zones come close to each other.
  b->SetPos(12, 30);
  struct Case {
    int x;
    TVEKSelection3* clip;
    int code;
  };
  // HitTest judges the point against the given clip alone: x 8 is outside for B, code 1000, though
  // FullHitTest finds A's edge there. B's left edge at 12 already answers at 11, and its right
  // edge at 30 still answers at 32 but no longer at 36.
  const Case cases[] = {
      {50, b, 2},              {kHead, a, 1002},        {kHead + 2, a, 1002},   {kHead + 4, a, 1004},
      {kHead + 20, b, 1001},   {kHead + 8, b, 1000},    {kHead + 11, b, 1002},  {kHead + 29, b, 1003},
      {kHead + 32, b, 1003},   {kHead + 36, b, 1000},   {kHead + 100, b, 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(row.HitTest({c.x, 30}, c.clip), c.code) << "x " << c.x;
  int index = -1;
  EXPECT_EQ(row.FullHitTest({kHead + 8, 30}, index), 1003);  // A's outer zone wins where A covers B's
  EXPECT_EQ(index, 0);
  EXPECT_EQ(row.FullHitTest({kHead + 20, 30}, index), 1001);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(row.FullHitTest({kHead + 200, 30}, index), 1000);
  // A miss writes -1, so the index of an earlier hit doesn't linger.
  EXPECT_EQ(index, -1);
}

TEST_F(LineTest, InsertingBeyondTheEndAppendsAndTheFirstClipStaysCurrent) {
  auto* extra = new TVEKSelection3;
  // Place 100 is far past the two clips, so the new one lands at index 2, with Index and Parent
  // filled in by the row.
  row.InsertSelection(100, extra);
  ASSERT_EQ(row.GetSelectionCount(), 3);
  EXPECT_EQ(row.GetSelection(2), extra);
  EXPECT_EQ(extra->Index, 2);
  EXPECT_EQ(extra->Parent, &row);
  EXPECT_EQ(row.SelectSelection, a);
  std::vector<TVEKSelection3*> leaving;
  row.OnDeleteSelection = [&](TVEKSelection3* clip) { leaving.push_back(clip); };
  row.DeleteSelection(0);
  // The callback ran once, for A. Only addresses are compared here, so the deleted clip itself
  // isn't read.
  EXPECT_EQ(leaving, std::vector<TVEKSelection3*>{a});
  EXPECT_EQ(row.SelectSelection, b);
  EXPECT_EQ(b->Index, 0);
  EXPECT_EQ(row.GetSelection(5), nullptr);
}

TEST_F(LineTest, InsertAndMovePlacesTheClipBeforeItsTargetAndShiftsTheRest) {
  TVEKSelection3* c = Add(40, 50);
  // B now touches A, so making room of 10 units before A has to move both clips.
  b->SetPos(10, 20);
  // C takes 0 to 10, which sends A from 0 to 10 and B from 10 to 20.
  row.SeparateContinualSelection(-1, c, 0, 10);  // before A
  EXPECT_DOUBLE_EQ(c->StartPos, 0);
  EXPECT_DOUBLE_EQ(a->StartPos, 10);
  EXPECT_DOUBLE_EQ(b->StartPos, 20);
}

TEST_F(LineTest, PlainRowIsDrawnWithHeadBodyClipsAndFadeLines) {
  b->SetPos(100, 300);
  b->SetFadeIn(50);
  a->SetSelected(true);
  QImage canvas(800, 60, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  row.Draw(&canvas, &painter);
  // Ends painting before the pixels are read from the image.
  painter.end();
  const QColor face = ToQColor(clBtnFace), shadow = ToQColor(clBtnShadow);
  const QColor body = ToQColor(VEKUTILS::ColorChannelsChange(clBtnFace, 30));
  EXPECT_EQ(canvas.pixelColor(40, 30), face);                  // head
  EXPECT_EQ(canvas.pixelColor(0, 30), shadow);                 // head frame
  EXPECT_EQ(canvas.pixelColor(600, 30), body);                 // row body
  EXPECT_EQ(canvas.pixelColor(kHead + 100, 30), shadow);       // clip frame
  EXPECT_EQ(canvas.pixelColor(kHead + 120, 30), face);         // clip face
  // The clip starts at 100 and its fade is 50 long, so the line stands at 150.
  EXPECT_EQ(canvas.pixelColor(kHead + 150, 30), shadow);       // fade-in line
  EXPECT_EQ(canvas.pixelColor(kHead + 5, 30), body);           // selected clip A is brighter
  EXPECT_EQ(canvas.pixelColor(kHead + 120, 1), body);          // above the clip's inset
}

TEST_F(LineTest, RowAndClipsDrawFromTheirSkinEntries) {
  TSkinData skinModule;
  TspSkinData* skin = skinModule.GlobalSkinData;
  const auto* lineEntry = skin->FindControl<TVEKLineSkinData>(QStringLiteral("VEKLine"));
  const auto* clipEntry = skin->FindControl<TVEKSelectionSkinData>(QStringLiteral("VEKSelection"));
  ASSERT_TRUE(lineEntry && clipEntry);
  Owner->SetSkinData(skin);
  b->SetPos(100, 300);
  QImage canvas(800, 60, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  row.Draw(&canvas, &painter);
  painter.end();
  // Reads the centre pixel of the entry's part of the skin picture, which serves as the expected
  // colour in the checks below.
  auto middle = [&](const TspDataSkinCustomControl* entry) {
    const TRect& r = entry->SkinRect;
    return skin->Picture(entry->PictureIndex).pixelColor(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  };
  EXPECT_EQ(canvas.pixelColor(40, 30), middle(lineEntry));  // a skin without head pictures: the body's look
  EXPECT_EQ(canvas.pixelColor(600, 30), middle(lineEntry));
  EXPECT_EQ(canvas.pixelColor(kHead + 200, 30), middle(clipEntry));
  // The skin's colour has to differ from the plain body colour; otherwise the checks above would
  // also pass for a row that ignored its skin.
  EXPECT_NE(middle(lineEntry), ToQColor(VEKUTILS::ColorChannelsChange(clBtnFace, 30)));
}

TEST_F(LineTest, PixelPushMoveShiftsTheClipsInTheWayOrRefuses) {
  TVEKSelection3* moved = Add(100, 110);
  // MoveSelection takes canvas pixels with the head included, so 81 + 15 means position 15. The
  // two calls differ in both the third argument and the last pixel. The refused one leaves B where
  // it was.
  EXPECT_FALSE(row.MoveSelection(kHead + 15, kHead + 25, true, true, moved, kHead, kHead + 30));
  EXPECT_DOUBLE_EQ(b->StartPos, 20);
  EXPECT_TRUE(row.MoveSelection(kHead + 15, kHead + 25, false, true, moved, kHead, kHead + 800));
  EXPECT_DOUBLE_EQ(moved->StartPos, 15);
  EXPECT_DOUBLE_EQ(moved->EndPos, 25);
  // The moved clip ends at 25, five units into B, so B shifts by 5 and keeps its length. A ends at
  // 10, out of the way, and stays.
  EXPECT_DOUBLE_EQ(b->StartPos, 25);
  EXPECT_DOUBLE_EQ(b->EndPos, 35);
  EXPECT_DOUBLE_EQ(a->StartPos, 0);
}

TEST_F(LineTest, EmbeddedControlIsCutAtTheHeadAndUnderTheFixedBand) {
  QWidget control;
  control.setGeometry(10, 5, 100, 20);
  EXPECT_EQ(row.AddControl(&control), 0);
  EXPECT_EQ(control.parentWidget(), Owner.get());
  // The head is 81 wide and the control starts at 10, so 71 of its 100 pixels remain.
  EXPECT_EQ(control.geometry(), QRect(10, 5, 71, 20));
  EXPECT_EQ(control.property("jixRow").value<void*>(), static_cast<void*>(&row));
  EXPECT_FALSE(control.isHidden());
  row.FixedHeight = 15;
  row.SetControlPos(0, 10, 5, -1, -1);
  // The mask is in the control's own coordinates: the band ends at 15 and the control starts at 5,
  // so its top 10 pixels are hidden and the lower 10 stay visible. The two -1 arguments left its
  // size alone.
  EXPECT_EQ(control.mask().boundingRect(), QRect(0, 10, 71, 10));
  int widened = 0;
  row.OnHeadWidthChange = [&](int width) { widened = width; };
  row.ControlOptions = 2;
  row.FixedHeight = 0;
  row.SetControlPos(0, 10, 5, 100, -1);
  // The control needs 10 + 100 pixels, so the row reports a head width of 110 instead of cutting
  // the control.
  EXPECT_EQ(widened, 110);
  EXPECT_EQ(control.width(), 100);
  // The control is a local variable, so the row must let go of it without deleting it; the next
  // line still uses it.
  row.DeleteControl(0, false);
  control.setParent(nullptr);
}

TEST_F(LineTest, ClipStartingLeftOfTheViewDrawsItsFadeLineOnlyInsideIt) {
  Hub.ViewStart = 50;
  a->SetPos(0, 100);
  // Moves B away, because A now covers B's old place.
  b->SetPos(200, 210);
  ASSERT_EQ(a->DrawRect.Left, -50);
  ASSERT_EQ(a->ViewRect.Left, 0);
  const QColor shadow = ToQColor(clBtnShadow);
  // The view starts at 50, so a fade of 20 ends at pixel -30 and one of 70 at pixel 20. Measured
  // from the visible left edge instead, the fade of 20 would also land on pixel 20, the one
  // checked.
  for (double fadeIn : {20.0, 70.0}) {
    // Clears the previous round's fade before the new one is set.
    a->FadeIn = 0;
    a->SetFadeIn(fadeIn);
    QImage canvas(800, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    row.NeedRedraw = true;
    row.Draw(&canvas, &painter);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(kHead + 20, 30) == shadow, fadeIn == 70.0) << fadeIn;
  }
}
