/*
 * Checks how a TVEKSelection3 clip on a row treats its position, fades, envelopes, mouse drags and
 * a zoom. ClipOnRow hands the row its Param and rectangle first and then adds the clip. Calls made
 * before a change and reports made after it go into two separate vectors, so a test can compare
 * them. Mouse input is passed straight to the clip's MouseDown, MouseMove and MouseUp, without Qt
 * events, and positions equal pixels until the scale is changed.
 */
#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "controls/timeline/TVEKLine3.h"

namespace {

// One row 800 x 60 at one pixel per position unit, holding a clip at 0 .. 100 (clip pixels = positions).
struct ClipOnRow : TimelineFixture {
  ClipOnRow() {
    row.Param = &Param;
    row.SetDrawRect(TRect(0, 0, 800, 60), false);
    clip = row.AddSelection();
    clip->SetPos(0, 100);
    // Installed after the first SetPos, so the initial placement is not recorded. The lambda keeps
    // this, so the fixture must not be copied or moved.
    row.OnSelectionChange = [this](QObject*, TVEKTLSelChanging type, TVEKLine3*, TVEKSelection3*, double, double,
                                   double, double) { changes.push_back(type); };
  }
  // Recording is asked for by the test, because other tests put their own handler into the same
  // slot.
  void RecordChanging() {
    clip->OnSelectionChangeing = [this](QObject*, TVEKTLSelChanging type, TVEKLine3*, TVEKSelection3*, double&,
                                        double&, double&, double&) { changing.push_back(type); };
  }
  TVEKLine3 row;
  TVEKSelection3* clip = nullptr;
  std::vector<TVEKTLSelChanging> changes, changing;
};

// ClipOnRow stays apart from the gtest base so that a test can also create further instances
// inside a loop.
struct SelectionTest : ::testing::Test, ClipOnRow {};

}  // namespace

TEST_F(SelectionTest, TooShortForItsFadesTheClipMovesItsStart) {
  clip->SetFadeIn(4);
  clip->SetFadeOut(8);
  // The fades need 4 + 8 = 12 units but 10 .. 20 offers 10. The end is kept and the start moves
  // back to 20 - 12 = 8.
  clip->SetPos(10, 20);
  EXPECT_DOUBLE_EQ(clip->StartPos, 8);
  EXPECT_DOUBLE_EQ(clip->EndPos, 20);
  EXPECT_EQ(clip->DrawRect.Left, 8);
  EXPECT_EQ(clip->DrawRect.Right, 20);
  clip->SetFadeIn(5);  // no room: refused
  EXPECT_DOUBLE_EQ(clip->FadeIn, 4);
}

TEST_F(SelectionTest, LinkedFadesFollowTheFadeBeingDragged) {
  struct Case {
    const char* name;
    double handlerFadeIn, handlerFadeOut;  // -1: left as handed in
    double fadeIn, fadeOut;
  };
  const Case cases[] = {
      {"handler quiet: the drag sets both", -1, -1, 30, 30},
      {"handler rewrites both: only its fade-out counts, for both", 40, 20, 20, 20},
      {"handler rewrites the fade-in alone: it wins over the drag", 25, -1, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clip for each case, since fades and handlers would carry over from the previous one.
    ClipOnRow fixture;
    TVEKSelection3* s = fixture.clip;
    s->FadesLinked = true;
    s->SetFadeIn(10);
    EXPECT_DOUBLE_EQ(s->FadeOut, 10);
    s->OnSelectionChangeing = [&](QObject*, TVEKTLSelChanging, TVEKLine3*, TVEKSelection3*, double&, double&,
                                  double& fadeIn, double& fadeOut) {
      if (c.handlerFadeIn >= 0) fadeIn = c.handlerFadeIn;
      if (c.handlerFadeOut >= 0) fadeOut = c.handlerFadeOut;
    };
    // This is the path of a dragged handle, which takes pixels and asks the handler; 30 pixels are
    // 30 units here.
    s->SetFadeOutFromScr(30);
    EXPECT_DOUBLE_EQ(s->FadeIn, c.fadeIn);
    EXPECT_DOUBLE_EQ(s->FadeOut, c.fadeOut);
  }
}

TEST_F(SelectionTest, HandlerMovingTheStartDuringAFadeChangeMovesTheClipAtOnce) {
  int calls = 0;
  clip->OnSelectionChangeing = [&](QObject*, TVEKTLSelChanging type, TVEKLine3*, TVEKSelection3*, double& s,
                                   double&, double&, double&) {
    ++calls;
    // The start is shifted through the reference, although the change being announced is a fade.
    if (type == scFadeIn || type == scStartPos) s += 5;
  };
  clip->SetFadeInFromScr(10);
  // Applying the shifted start must not ask the handler again; a second call would add another 5.
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(clip->StartPos, 5);
  EXPECT_EQ(clip->DrawRect.Left, 5);

  double s = 40, e = 100, fi = clip->FadeIn, fo = clip->FadeOut;
  // Called directly, the method only asks. Bit 4 of the result says that the start was rewritten,
  // and the clip itself stays at 5.
  EXPECT_EQ(clip->SendSelectionChanging(scStartPos, s, e, fi, fo, 1) & 4, 4);
  EXPECT_DOUBLE_EQ(s, 45);  // written back for the caller to apply
  EXPECT_DOUBLE_EQ(clip->StartPos, 5);
}

TEST_F(SelectionTest, FadeInHandleStopsAtTheFadeOut) {
  clip->SetFadeOut(30);
  // The drag is cut to the room left, 100 - 30 = 70, whereas SetFadeIn refuses a value that does
  // not fit.
  clip->SetFadeInFromScr(90);
  EXPECT_DOUBLE_EQ(clip->FadeIn, 70);
  EXPECT_EQ(clip->FadeInPixels, 70);
}

TEST_F(SelectionTest, BodyPressIsLeftToTheCanvasAndRightPressOnlyRecorded) {
  EXPECT_EQ(clip->MouseDown(TMouseButton::mbLeft, 0, 50, 30), 0);
  EXPECT_EQ(clip->MouseOperation, 0);
  // Pixel 2 is on the fade-in handle, yet a right press starts no fade drag.
  EXPECT_EQ(clip->MouseDown(TMouseButton::mbRight, 0, 2, 30), 5);
  EXPECT_EQ(clip->MouseOperation, 5);
  EXPECT_DOUBLE_EQ(clip->FadeIn, 0);
}

TEST_F(SelectionTest, FadeDragReportsItsChangeOnceAtRelease) {
  RecordChanging();
  bool accept = true;
  ASSERT_EQ(clip->MouseDown(TMouseButton::mbLeft, 0, 2, 30), 1);
  clip->MouseMove(0, 20, 30, nullptr, accept);
  clip->MouseMove(0, 25, 30, nullptr, accept);
  EXPECT_TRUE(changes.empty());
  clip->MouseUp(TMouseButton::mbLeft, 0, 25, 30);
  EXPECT_DOUBLE_EQ(clip->FadeIn, 25);
  EXPECT_EQ(changes, std::vector<TVEKTLSelChanging>{scFadeIn});
  // The clip's handler sees every step, framed by begin and end; the row hears of a single fade-in
  // change.
  EXPECT_EQ(changing, (std::vector<TVEKTLSelChanging>{scBeginChange, scFadeIn, scFadeIn, scFadeIn, scEndChange}));
  // A second release without a press finds no operation to finish and reports nothing.
  clip->MouseUp(TMouseButton::mbLeft, 0, 25, 30);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SelectionTest, RefusedHoverKeepsTheDefaultCursorAndForbidsTheNextFadeDrag) {
  // Builds a cursor handler with a fixed answer, which also checks that it is asked about nothing
  // but the body and the fade-in.
  auto answer = [](bool value) {
    return [value](QObject*, TVEKTLCursorItem, TVEKTLTryChangeCursor kind, bool& accept) {
      EXPECT_TRUE(kind == tcSelectionBody || kind == tcFadeIn);
      accept = value;
    };
  };
  bool accept = true;
  clip->MouseMove(0, 2, 30, answer(true), accept);
  EXPECT_EQ(clip->OwnerCursor(), 23);
  accept = true;
  // The refusal is remembered in EditPermission and affects the next press, even one at another
  // place.
  clip->MouseMove(0, 50, 30, answer(false), accept);
  EXPECT_EQ(clip->OwnerCursor(), 0);
  EXPECT_FALSE(clip->EditPermission);
  // The handle is still recognised, hence 1, but no operation starts, so the move that follows
  // changes no fade.
  EXPECT_EQ(clip->MouseDown(TMouseButton::mbLeft, 0, 2, 30), 1);
  EXPECT_EQ(clip->MouseOperation, 0);
  bool moved = true;
  clip->MouseMove(0, 40, 30, nullptr, moved);
  EXPECT_DOUBLE_EQ(clip->FadeIn, 0);
}

TEST_F(SelectionTest, NewEnvelopeSpansTheClipAndCtrlClickAddsPointsOnlyToFreeCurves) {
  TVEKEnvelope3* line = clip->AddEnvelope(etLine, 0.5, 0.5);
  ASSERT_EQ(line->GetCountNew(), 2);
  EXPECT_DOUBLE_EQ(line->GetValueX(1), 100);
  EXPECT_EQ(clip->ActiveEnvelope, line);
  const int curveY = clip->ViewRect.Top + 27;  // value 0.5 on a 55 pixel clip
  // A line envelope has just its two end points, so the click is answered with 4 and adds none.
  EXPECT_EQ(clip->MouseDown(TMouseButton::mbLeft, ssCtrl, 50, curveY), 4);
  clip->MouseUp(TMouseButton::mbLeft, 0, 50, curveY);
  EXPECT_EQ(line->GetCountNew(), 2);

  // With the line envelope gone, the same pixel can only hit the polyline.
  clip->DeleteEnvelope(0);
  TVEKEnvelope3* free = clip->AddEnvelope(etPolyline, 0.5, 0.5);
  std::vector<int> added;
  clip->OnAddEnvelopePoint = [&](QObject*, TVEKLine3* l, TVEKSelection3* s, TVEKEnvelope3* e, int i) {
    EXPECT_EQ(l, &row);
    EXPECT_EQ(s, clip);
    EXPECT_EQ(e, free);
    added.push_back(i);
  };
  clip->MouseDown(TMouseButton::mbLeft, ssCtrl, 50, curveY);
  EXPECT_EQ(clip->MouseOperation, 3);
  EXPECT_EQ(free->GetCountNew(), 3);
  // The point at 50 is inserted between the ends at 0 and 100, so its index is 1.
  EXPECT_EQ(added, std::vector<int>{1});
  EXPECT_NEAR(free->GetValueX(1), 50, 1e-9);
}

TEST_F(SelectionTest, DoubleClickOnACurveAddsAPointInsteadOfReportingIt) {
  int doubleClicks = 0;
  Param.OnDblClick = [&](QObject*, TVEKDrawItem3*, int) { ++doubleClicks; };
  TVEKEnvelope3* envelope = clip->AddEnvelope(etPolyline, 0.5, 0.5);
  const int curveY = clip->ViewRect.Top + 27;
  EXPECT_TRUE(clip->DblClick({30, curveY}));
  EXPECT_EQ(envelope->GetCountNew(), 3);
  EXPECT_EQ(doubleClicks, 0);
  // Fifteen pixels below the curve the double click belongs to the clip and is reported; at x 300
  // it misses the clip altogether.
  EXPECT_TRUE(clip->DblClick({30, curveY + 15}));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_FALSE(clip->DblClick({300, curveY}));
}

TEST_F(SelectionTest, ProgrammaticResizeTrimsTheEnvelopesAtOnce) {
  TVEKEnvelope3* envelope = clip->AddEnvelope(etPolyline, 0, 1);
  envelope->AddPoint(50, 1);
  // The points were (0, 0), (50, 1) and (100, 1). The cut at 80 falls where the curve is 1, so the
  // last point becomes (80, 1) and the middle one stays.
  clip->SetEndPos(80);
  ASSERT_EQ(envelope->GetCountNew(), 3);
  EXPECT_DOUBLE_EQ(envelope->GetValueX(2), 80);
  EXPECT_DOUBLE_EQ(envelope->GetValueY(2), 1);
  EXPECT_DOUBLE_EQ(envelope->GetValueX(1), 50);
}

TEST_F(SelectionTest, ZoomRescalesPixelsAndKeepsPositionsFadesAndEnvelopes) {
  clip->SetPos(10, 50);
  clip->SetFadeIn(8);
  clip->SetFadeOut(4);
  TVEKEnvelope3* envelope = clip->AddEnvelope(etPolyline, 0, 1);
  envelope->AddPoint(20, 0.5);
  // Two pixels per unit from here on; the pixel values follow only once row.Zoom() is called.
  Hub.Scale = 2;
  row.Zoom();
  EXPECT_EQ(clip->DrawRect.Left, 20);
  EXPECT_EQ(clip->DrawRect.Right, 100);
  EXPECT_DOUBLE_EQ(clip->StartPos, 10);
  EXPECT_DOUBLE_EQ(clip->EndPos, 50);
  EXPECT_EQ(clip->FadeInPixels, 16);
  EXPECT_EQ(clip->FadeOutPixels, 8);
  ASSERT_EQ(envelope->GetCountNew(), 3);
  EXPECT_DOUBLE_EQ(envelope->GetValueX(1), 20);
  // Envelope positions count from the clip's start: 50 - 10 = 40, untouched by the scale.
  EXPECT_DOUBLE_EQ(envelope->GetValueX(2), 40);
  // The fade handles move with the scale, 16 pixels in from the left edge and 8 from the right.
  EXPECT_EQ(clip->HitTest({20 + 16, 50}), 2001);
  EXPECT_EQ(clip->HitTest({100 - 8, 50}), 2002);
}
