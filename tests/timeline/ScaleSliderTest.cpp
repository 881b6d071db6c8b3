/*
 * Drives a TVEKScaleSlider3 with synthetic mouse events and direct calls, then checks its view
 * range, cursor, zoom, markers, hints and painted pixels. The tests build their own Ruler, send a
 * press, then moves, then a release, and read MouseState, SelectPos and the view in between.
 * Auto-scroll and the hint pause share one timer, which is stepped by calling TimerTick by hand,
 * so nothing waits on real time. The pixel figures rest on the 900 pixel width: a view of 0 ..
 * 1000 puts position 500 at pixel 450.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "controls/TSkinData.h"
#include "controls/timeline/TVEKScaleSlider3.h"

namespace {

// A plain ruler 900 pixels wide over the axis 0 .. 9000, so one pixel is ten units while the whole axis shows.
struct Ruler {
  TVEKScaleSlider3 ruler;

  Ruler() {
    // The width has to be set before any position is turned into a pixel; another width would put
    // the presses below on the wrong spots.
    ruler.resize(900, 30);
    ruler.show();
  }
  void View(double start, double end) { ruler.SetViewRange(start, end); }

  // sendEvent delivers at once, so the caller can check the ruler's state on the next line. As in
  // Qt, a move names no button of its own; the held buttons alone tell a drag from a hover.
  void Send(QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton, int y = 15) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), ruler.mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&ruler, &event);
  }
  void Press(int x, int y = 15) { Send(QEvent::MouseButtonPress, x, Qt::LeftButton, y); }
  void Move(int x, int y = 15) { Send(QEvent::MouseMove, x, Qt::LeftButton, y); }
  void Hover(int x, int y = 15) { Send(QEvent::MouseMove, x, Qt::NoButton, y); }
  // Qt reports the buttons still held after the release, hence none here.
  void Release(int x, int y = 15) { Send(QEvent::MouseButtonRelease, x, Qt::NoButton, y); }
  QImage Picture() { return ruler.grab().toImage(); }
};

}  // namespace

TEST(ScaleSliderTest, ViewRangeIsOrderedClampedAndAtLeastOneUnit) {
  struct Case {
    double start, end, wantStart, wantEnd;
  };
  // In order: swapped ends are sorted, an empty range opens one unit downward, and both ends are
  // cut to the axis. The width rule is applied after the cut and beats the axis start, so 0 .. 0
  // becomes -1 .. 0, and 9500 .. 9800 collapses to 9000 and opens to 8999 .. 9000.
  const Case cases[] = {
      {500, 100, 100, 500}, {100, 100, 99, 100}, {-50, 20000, 0, 9000}, {0, 0, -1, 0}, {9500, 9800, 8999, 9000},
  };
  for (const Case& c : cases) {
    Ruler r;
    int changes = 0;
    // Counts the reports for one call: sorting, cutting and widening must still reach the owner as
    // a single change.
    r.ruler.OnViewRangeChange = [&](QObject*) { ++changes; };
    r.View(c.start, c.end);
    EXPECT_DOUBLE_EQ(r.ruler.StartView(), c.wantStart) << c.start << ".." << c.end;
    EXPECT_DOUBLE_EQ(r.ruler.EndView(), c.wantEnd) << c.start << ".." << c.end;
    EXPECT_EQ(changes, 1);
  }
}

TEST(ScaleSliderTest, ZoomInOutAndFullAroundTheCursor) {
  Ruler r;
  std::vector<bool> areaChanges;
  r.ruler.OnChangeArea = [&](bool full) { areaChanges.push_back(full); };
  r.View(0, 1000);
  r.ruler.SetSelectPos(300);
  // Halves the width and centres the view on the cursor: 1000 becomes 500, so 300 - 250 = 50 up to
  // 550.
  r.ruler.ZoomIn();
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 50);
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 550);
  r.ruler.ZoomOut();  // -200 .. 800, held at the axis start
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 0);
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 800);
  // A scroll shifts both ends alike. When it meets the axis start it shortens the shift, not the
  // view, so the width of 800 survives; the zoom above lost width there instead.
  r.ruler.Scrolling(150);
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 150);
  r.ruler.Scrolling(-1000);  // no farther than the axis start
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 0);
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 800);
  r.ruler.ZoomFull();
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 9000);
  // A scroll keeps the width: the canvas need not re-lay its clips out.
  areaChanges.clear();
  r.View(100, 600);
  r.ruler.Scrolling(100);
  // The flag is true for the new width set by View and false for the scroll.
  EXPECT_EQ(areaChanges, (std::vector<bool>{true, false}));
}

TEST(ScaleSliderTest, PositionsChangeOnlyWhenTheirCeilingChanges) {
  Ruler r;
  // 10.7 and 10.2 both round up to 11, while 10.0 stays 10 and therefore counts as a change.
  r.ruler.SetSelectPos(10.7);
  r.ruler.SetSelectPos(10.2);  // same ceiling: ignored
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 10.7);
  r.ruler.SetSelectPos(10.0);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 10.0);
  r.ruler.SetSelectPos(9500);  // beyond MaxPos: refused
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 10.0);
  r.ruler.SetMaxCursorPos(5000);
  // The cursor limits pull a position in, 6000 to 5000 and 200 to 1000, whereas a position beyond
  // MaxPos is dropped and the old one kept.
  r.ruler.SetSelectPos(6000);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 5000);
  r.ruler.SetMinCursorPos(1000);
  r.ruler.SetSelectPos(200);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 1000);
  r.ruler.SetMinPos(-5);
  EXPECT_DOUBLE_EQ(r.ruler.MinPos(), 0);
  r.ruler.SetCriticalPos(3000);
  // The refusal depends on the critical position being set first; the size is not cut to 3000 but
  // stays at 0.
  r.ruler.SetSmallAreaSize(4000);  // beyond the critical position: refused
  EXPECT_DOUBLE_EQ(r.ruler.SmallAreaSize(), 0);
  r.ruler.SetSmallAreaSize(2000);
  EXPECT_DOUBLE_EQ(r.ruler.SmallAreaSize(), 2000);
}

TEST(ScaleSliderTest, ThumbDragMovesTheCursorUnlessRefusedAndReportsOnceAtRelease) {
  Ruler r;
  r.ruler.SetSelectPos(4500);  // pixel 450
  int changes = 0;
  r.ruler.OnPosChange = [&](QObject*) { ++changes; };
  r.Press(452);
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msCursor);
  EXPECT_EQ(r.ruler.CursorNumber(), TVEKScaleSlider3::crCloseHand);
  r.Move(502);  // keeps the two-pixel grab offset: pixel 500
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 5000);
  bool refuse = true;
  // The changing handler can veto a step through accept or rewrite the position through the
  // reference. A vetoed step leaves the cursor where it was, but the drag goes on.
  r.ruler.OnPosChanging = [&](QObject*, double&, bool& accept) { accept = !refuse; };
  r.Move(602);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 5000);
  refuse = false;
  r.ruler.OnPosChanging = [&](QObject*, double& pos, bool&) { pos += 5; };
  // Pixel 602 less the grab offset of 2 is 600, so the handler is given 6000 and makes it 6005.
  r.Move(602);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 6005);
  // The cursor has moved twice by now, yet OnPosChange waits for the release.
  EXPECT_EQ(changes, 0);
  r.Release(602);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msIdle);
  EXPECT_EQ(r.ruler.CursorNumber(), 0);
}

TEST(ScaleSliderTest, TheLinkedHubSnapsTheDraggedCursor) {
  Ruler r;
  // The hub receives a question code and a value. This one answers code 15 with a fixed 7000 and
  // echoes the rest, so other questions get a neutral reply.
  r.ruler.OnGetParentParametr = [](int code, double value) { return code == 15 ? 7000.0 : value; };
  r.ruler.SetSelectPos(4500);  // not dragged: no snapping
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 4500);
  r.Press(450);
  // The pointer alone would give 5200; the hub's answer replaces it.
  r.Move(520);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 7000);
  r.Release(520);
}

TEST(ScaleSliderTest, DraggingThumbPastTheEdgeScrollsFasterTheFartherOut) {
  Ruler r;
  r.View(0, 1000);
  r.ruler.SetSelectPos(500);  // pixel 450
  r.Press(450);
  // No event loop runs between these calls, so the timer cannot fire by itself and the ticks below
  // are counted exactly.
  r.Move(910);  // ten pixels beyond the right edge
  ASSERT_TRUE(r.ruler.TimerActive());
  EXPECT_EQ(r.ruler.TimerDirection(), +1);
  r.ruler.TimerTick();  // 4 % of the view (40) times 10 div 3
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 120);
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 1120);
  // While the view scrolls, the cursor is held at the edge it is pushing against, here the new
  // right end.
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 1120);
  // The pointer has not moved, so the same step of 120 is repeated.
  r.ruler.TimerTick();
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 240);
  r.Move(-4);  // four pixels beyond the left edge: one step back per tick
  EXPECT_EQ(r.ruler.TimerDirection(), -1);
  r.ruler.TimerTick();
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 200);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 200);
  r.Move(450);  // back inside: the cursor follows the pointer again
  EXPECT_FALSE(r.ruler.TimerActive());
  r.Release(450);
  EXPECT_FALSE(r.ruler.TimerActive());
}

TEST(ScaleSliderTest, ThumbHeldNextToTheEdgeScrollsTowardThatEdge) {
  Ruler r;
  r.View(1000, 2000);
  r.ruler.SetSelectPos(1995);  // pixel 896
  r.Press(897);                // within a thumb width of the right edge
  ASSERT_TRUE(r.ruler.TimerActive());
  r.ruler.TimerTick();
  // The pointer is still inside the ruler, so no distance factor applies and the step is the bare
  // 4 % of 1000, which is 40.
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 1040);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 2040);
  r.Release(897);
}

TEST(ScaleSliderTest, DraggingOnEmptySpaceZoomsAroundTheCursor) {
  Ruler r;
  r.View(0, 1000);
  r.ruler.SetSelectPos(500);  // pixel 450
  // Pixel 600 is 150 pixels away from the thumb, so the press takes hold of nothing.
  r.Press(600);
  r.Move(605);  // five pixels: not yet a zoom
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msSpace);
  r.Move(660);  // right of the press: zoom in
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msZoom);
  EXPECT_EQ(r.ruler.CursorNumber(), TVEKScaleSlider3::crZoom);
  const double s = r.ruler.StartView(), e = r.ruler.EndView();
  // The width is scaled by the press pixel over the pointer pixel: 1000 * 600 / 660 is about 909.
  EXPECT_NEAR(e - s, 1000.0 * 600 / 660, 1e-6);
  EXPECT_NEAR((500 - s) / (e - s), 0.5,
              1e-9);  // the cursor keeps its place on the screen
  // The factor is now 600 / 300 = 2. Spread evenly around 500 that would start at -500, so the
  // start is cut and only the bounds are checked.
  r.Move(300);        // far left: zoom out again, held inside the axis
  EXPECT_GT(r.ruler.EndView() - r.ruler.StartView(), 1000);
  EXPECT_GE(r.ruler.StartView(), 0);
  r.Release(300);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 500);  // a zoom never moves the cursor
}

TEST(ScaleSliderTest, ClickOnEmptySpaceMovesTheCursorThere) {
  Ruler r;
  int changes = 0;
  r.ruler.OnPosChange = [&](QObject*) { ++changes; };
  r.Press(600);
  r.Move(605);
  // The release pixel decides, not the press: 605 gives 6050.
  r.Release(605);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 6050);
  EXPECT_EQ(changes, 1);
  // Without zooming by mouse a drag is a plain click as well.
  r.ruler.SetZoomByMouse(false);
  r.Press(100);
  r.Move(200);
  r.Release(200);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 2000);
}

TEST(ScaleSliderTest, MarkersAreDraggedAndFixedOnesMoveTheCursor) {
  Ruler r;
  TVEKMarkers3& markers = *r.ruler.Markers();
  markers.AddMarker(2000);
  markers.AddMarker(5000)->Fixed = true;
  std::vector<int> moved;
  r.ruler.OnMarkerPosChanging = [](QObject*, int index, double& value) {
    // The handler limits marker 0 by writing through the reference; the limit works during the
    // drag, not just at its end.
    if (index == 0) value = std::min(value, 3500.0);
  };
  r.ruler.OnMarkerPosChange = [&](QObject*, int index) { moved.push_back(index); };
  // The hit area of a marker is lopsided: four pixels to the right of pixel 200 still count.
  EXPECT_EQ(r.ruler.HitTest(204, 15), 2);
  EXPECT_EQ(r.ruler.HitTest(196, 15), 0);  // four pixels left is already outside
  r.Press(201);
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msMarker);
  // Grabbed one pixel right of its place, the marker keeps that offset: 301 - 1 = 300, which is
  // 3000.
  r.Move(301);
  EXPECT_DOUBLE_EQ(markers.GetMarker(0)->Value, 3000);
  r.Move(601);  // the handler holds it at 3500
  EXPECT_DOUBLE_EQ(markers.GetMarker(0)->Value, 3500);
  r.Release(601);
  // Two moves, one report, again at the release.
  EXPECT_EQ(moved, std::vector<int>{0});
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 0);
  // A fixed marker takes the press but keeps its value; the cursor goes to it instead.
  r.Press(500);
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msFixedMarker);
  r.Release(500);
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 5000);
  EXPECT_DOUBLE_EQ(markers.GetMarker(1)->Value, 5000);
}

// A marker dragged past either end of the axis would lie where no view ever shows it, out of reach for good: it
// stops at the end.
TEST(ScaleSliderTest, ADraggedMarkerStopsAtTheEndsOfTheAxis) {
  Ruler r;
  r.ruler.SetMinPos(1000);
  r.ruler.SetViewRange(1000, 9000);  // 900 pixels over 8000 units
  TVEKMarker3* marker = r.ruler.Markers()->AddMarker(2000);
  // The ruler is asked for the pixel because it is not a whole number here: 1000 * 900 / 8000 =
  // 112.5.
  const int at = r.ruler.PosToPixel(false, 2000);
  r.Press(at);
  ASSERT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msMarker);
  // Some 3500 units to the left, far below the axis start at 1000.
  r.Move(at - 400);
  EXPECT_DOUBLE_EQ(marker->Value, 1000);
  r.Move(1500);
  EXPECT_DOUBLE_EQ(marker->Value, 9000);
  r.Release(1500);
  EXPECT_DOUBLE_EQ(marker->Value, 9000);
}

TEST(ScaleSliderTest, MarkerHintsShowAfterTheHintPause) {
  Ruler r;
  r.ruler.setToolTip("ruler");
  r.ruler.Markers()->ShowHint = true;
  r.ruler.Markers()->AddMarker(2000)->Hint = "Intro";
  r.ruler.Markers()->AddMarker(2100)->Hint = "Verse";
  r.Hover(200);
  EXPECT_EQ(r.ruler.CursorNumber(), TVEKScaleSlider3::crHand);
  ASSERT_TRUE(r.ruler.TimerActive());
  // Direction 0 tells the hint pause from auto-scrolling, which uses +1 or -1 on the same timer.
  EXPECT_EQ(r.ruler.TimerDirection(), 0);
  EXPECT_TRUE(r.ruler.ShownHint().isEmpty());
  r.ruler.TimerTick();
  EXPECT_EQ(r.ruler.ShownHint(), "Intro");
  EXPECT_FALSE(r.ruler.TimerActive());
  r.Hover(210);  // straight onto the next marker
  // No tick was needed: once a hint is showing, the neighbour's hint replaces it without a new
  // pause.
  EXPECT_EQ(r.ruler.toolTip(), "Verse");
  r.Hover(600);
  EXPECT_EQ(r.ruler.toolTip(),
            "ruler");  // the ruler's own hint, not the first marker's
  EXPECT_FALSE(r.ruler.TimerActive());
}

TEST(ScaleSliderTest, DoubleClickRaisesOnlyTheDoubleClick) {
  Ruler r;
  QObject sender;
  // Callbacks name this object as their sender in place of the ruler.
  r.ruler.EventSender = &sender;
  QObject* from = nullptr;
  r.ruler.OnDblClick = [&](QObject* s) { from = s; };
  r.Send(QEvent::MouseButtonDblClick, 700);
  EXPECT_EQ(from, &sender);
  EXPECT_EQ(r.ruler.MouseState, TVEKScaleSlider3::msIdle);
  // Taken as a click, pixel 700 would have moved the cursor to 7000.
  EXPECT_DOUBLE_EQ(r.ruler.SelectPos(), 0);
}

TEST(ScaleSliderTest, MoveCursorPagesTheViewForward) {
  Ruler r;
  r.View(0, 1000);
  int hubCalls = 0;
  r.ruler.OnGetParentParametr = [&](int code, double value) {
    if (code == 11 && value == 6) ++hubCalls;
    return value;
  };
  r.ruler.DrawMoveCursor(800);
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 0);
  // 1500 lies past the end of 0 .. 1000, so the view moves on by its whole width and starts at its
  // old end.
  r.ruler.DrawMoveCursor(1500);
  EXPECT_DOUBLE_EQ(r.ruler.StartView(), 1000);
  EXPECT_DOUBLE_EQ(r.ruler.EndView(), 2000);
  EXPECT_DOUBLE_EQ(r.ruler.MoveCursorPos(), 1500);
  // The hub is told on both calls, whether or not the view has to page.
  EXPECT_EQ(hubCalls, 2);
}

TEST(ScaleSliderTest, UpdateBracketShowsAFrozenPicture) {
  Ruler r;
  const QImage before = r.Picture();
  r.ruler.BeginUpdate();
  // Brackets nest: the picture stays frozen until the second EndUpdate brings the count back to 0,
  // although the new position is stored at once.
  r.ruler.BeginUpdate();
  r.ruler.SetSelectPos(6000);
  EXPECT_EQ(r.Picture(), before);
  r.ruler.EndUpdate();
  EXPECT_EQ(r.Picture(), before);
  r.ruler.EndUpdate();
  EXPECT_NE(r.Picture(), before);
  r.ruler.EndUpdate();  // an unmatched end does nothing
  EXPECT_EQ(r.ruler.UpdateCount, 0);
}

TEST(ScaleSliderTest, PlainAreasAndCriticalLine) {
  Ruler r;
  // Keeps the thumb out of the picture, so the probes meet plain area colours.
  r.ruler.SetShowThumb(false);
  r.ruler.SetSmallAreaSize(1000);  // pixel 100
  r.ruler.SetBigAreaSize(6000);    // pixel 600
  r.ruler.SetCriticalPos(4000);    // pixel 400
  const QImage picture = r.Picture();
  struct Probe {
    int x;
    TColor color;
  };
  // Yellow runs to pixel 100, green to the critical position, red to 600 and the plain face
  // beyond. Pixel 399 is expected red already, so red starts slightly before 400.
  const Probe probes[] = {{50, clYellow}, {150, clGreen}, {390, clGreen},  {399, clRed},
                          {450, clRed},   {595, clRed},   {650, clBtnFace}};
  for (const Probe& probe : probes)
    EXPECT_EQ(picture.pixelColor(probe.x, 26), ToQColor(probe.color)) << "at " << probe.x;
}

TEST(ScaleSliderTest, NoSmallAreaAtTheAxisStart) {
  Ruler r;
  r.ruler.SetShowThumb(false);
  r.ruler.SetBigAreaSize(1000);
  r.ruler.SetSmallAreaSize(0);
  // Pixel 50 is green, not yellow: a small area of size 0 paints nothing, and the big one starts
  // at the axis start.
  EXPECT_EQ(r.Picture().pixelColor(50, 26), ToQColor(clGreen));
  r.ruler.SetBigAreaSize(0);
  EXPECT_EQ(r.Picture().pixelColor(50, 26), ToQColor(clBtnFace));
}

TEST(ScaleSliderTest, SkinnedThumbIsHitByItsPictureWidth) {
  TSkinData skin;
  Ruler r;
  r.ruler.SetSkinData(skin.GlobalSkinData);
  const int thumb = r.ruler.GetThumbWidth();
  ASSERT_GT(thumb, 0);
  r.ruler.SetSelectPos(4500);
  // The hit range is half open: the left edge of the thumb belongs to it, the right edge does not.
  EXPECT_EQ(r.ruler.HitTest(450 - thumb / 2, 10), 1);
  EXPECT_EQ(r.ruler.HitTest(450 + thumb / 2, 10), 0);
  // The skinned picture differs from the plain one.
  Ruler plain;
  // With the same cursor position in both rulers, any difference comes from the skin.
  plain.ruler.SetSelectPos(4500);
  EXPECT_NE(r.Picture(), plain.Picture());
}

TEST(ScaleSliderTest, SampleCaptionIsAsWideAsTheWidestCaption) {
  Ruler r;
  EXPECT_EQ(r.ruler.SampleCaption(), "00:00:00.0");
  r.ruler.SetStringAddition(" s");
  EXPECT_EQ(r.ruler.SampleCaption(), "00:00:00.0 s");
  r.ruler.SetScaleType(0);
  // Type 0 captions are numbers, so the sample follows the end of the view, 9000 and later 50,
  // plus the addition.
  EXPECT_EQ(r.ruler.SampleCaption(), "9000 s");
  r.View(0, 50);
  EXPECT_EQ(r.ruler.SampleCaption(), "50 s");
  r.ruler.SetStringAddition({});
  r.ruler.SetScaleType(-3);  // negative types count as numbers
  EXPECT_EQ(r.ruler.SampleCaption(), "50");
}
